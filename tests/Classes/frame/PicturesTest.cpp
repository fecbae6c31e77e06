/*
 * Tests the picture helpers against real files below the writable path that the Java side reports,
 * then the date helpers against a Java clock set by the test. Captures are written by the helpers
 * and read back through stat() and the image decoder. The listing test makes its own small files
 * instead, because only their names matter there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "Utils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "support/LogCapture.h"
#include "support/jvm/JavaSide.h"

using namespace engine;
using testsupport::JavaSide;

class PicturesTest : public testsupport::JavaSideTest {
protected:
    std::string folder() { return writable.path() + "Tumbleroo"; }
    // The result of mkdir() is not looked at, since from the second file on the folder already
    // exists.
    void touch(const std::string& name) {
        ::mkdir(folder().c_str(), 0755);
        std::ofstream(folder() + "/" + name) << "x";
    }
};

TEST_F(PicturesTest, FolderFromEitherPathForm) {
    std::string base = writable.path();  // ends in "/"
    EXPECT_EQ(Utils::getPictureFolder(), base + "Tumbleroo");
    // The same path without its final slash must lead to the same folder, with exactly one
    // separator put in.
    JavaSide::setAnswer("CameraProxy.getWritablePath", base.substr(0, base.size() - 1));
    EXPECT_EQ(Utils::getPictureFolder(), base + "Tumbleroo");
    EXPECT_EQ(Utils::getFilePathForFileName("a.png"), base + "Tumbleroo/a.png");
    // A name that is empty, a dot entry or holds either kind of slash gives an empty path, so it
    // cannot point outside the folder.
    for (const char* bad : {"", ".", "..", "../x.png", "a/b.png", "a\\b.png"})
        EXPECT_EQ(Utils::getFilePathForFileName(bad), "") << bad;
}

TEST_F(PicturesTest, ScreenshotListIsNewestFirstWithoutPresentsAndFriends) {
    for (const char* n : {"visitor.cat_20140301090000.png", "visitor.cat_20140305101010.png",
                          "visitor.cat_present.png", "friend_visitor.cat.png", "visitor.dog_20140101000000.png"})
        touch(n);
    // Of the five files only the two dated ones of this visitor remain; the later stamp, 20140305,
    // comes before 20140301.
    EXPECT_EQ(Utils::getScreenshotFileList("visitor.cat"),
              (std::vector<std::string>{"visitor.cat_20140305101010.png", "visitor.cat_20140301090000.png"}));
    // An empty visitor name turns the filter off, presents and friends included. The dog file
    // leads although its stamp is the oldest, so the stamp alone does not decide the order.
    std::vector<std::string> all = Utils::getScreenshotFileList("");
    EXPECT_EQ(all.size(), 5u) << "no '.' or '..'";
    EXPECT_EQ(all.front(), "visitor.dog_20140101000000.png");

    Utils::deleteScreenshot("visitor.cat_present.png");
    EXPECT_EQ(Utils::getScreenshotFileList("").size(), 4u);
}

TEST_F(PicturesTest, CapturesWriteReplaceAndPutTheSceneBack) {
    ReleasePool pool;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    Director::getInstance()->runWithScene(scene);
    testsupport::FrameDriver::frame();

    LogCapture log;
    // The mask decides the mode of a new folder: 0777 or 0755 asked for both end as 0755 under
    // 0022. It belongs to the whole process, so it is put back right after the capture.
    mode_t oldMask = ::umask(0022);
    Sprite* shot = Utils::captureScreen(true, "shot.png");
    ::umask(oldMask);
    ASSERT_NE(shot, nullptr);
    struct stat st;
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_TRUE(log.contains("save path = " + folder() + "/shot.png"));
    Image image;
    ASSERT_TRUE(image.initWithFile(folder() + "/shot.png"));
    EXPECT_EQ(image.getWidth(), 1136);
    EXPECT_EQ(image.getHeight(), 640);

    // A part of the screen is captured under the same name. The scene must stand at (0, 0) again
    // afterwards, and the file must have the size of the part, not 1136 x 640.
    Sprite* part = Utils::captureScreen(Rect(100, 50, 200, 120), true, "shot.png");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(scene->getPosition(), Point(0, 0));
    ASSERT_TRUE(image.initWithFile(folder() + "/shot.png"));
    EXPECT_EQ(image.getWidth(), 200) << "the same name is replaced";
    EXPECT_EQ(image.getHeight(), 120);

    // If the name were simply joined to the folder, this would write escape.png one level up,
    // which is where the check looks.
    Utils::saveSpriteToFile(part, "../escape.png");
    EXPECT_NE(::stat((writable.path() + "escape.png").c_str(), &st), 0);
    // With no writable path the folder would become "/Tumbleroo" at the root of the file system.
    // Saving is given up then, but the caller still gets its sprite.
    JavaSide::setAnswer("CameraProxy.getWritablePath", std::string());
    EXPECT_NE(Utils::captureScreen(true, "x.png"), nullptr) << "the sprite still comes back";
    EXPECT_NE(::stat("/Tumbleroo", &st), 0);
}

TEST_F(PicturesTest, DatesComeFromTheJavaClock) {
    JavaSide::setClock("20141231233000", "Asia/Seoul");
    EXPECT_EQ(Utils::getCurrentDateTime(), "20141231233000");
    EXPECT_EQ(Utils::getCurrentDate(), "20141231");
    // The earlier time comes first, and the hour from 23:00 on 31 July to midnight crosses the end
    // of a month.
    EXPECT_EQ(Utils::getElapsedTimeInSec("20140731230000", "20140801000000"), 3600);
    // 31 December 2014 is a Wednesday, which is 3 when Sunday counts as 0.
    EXPECT_EQ(Utils::getCurrentWeekday(), 3) << "the weekday seam follows the Java clock";
    EXPECT_TRUE(Utils::fileExists(writable.path()));
    EXPECT_FALSE(Utils::fileExists(writable.path() + "none"));
}
