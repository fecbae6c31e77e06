// A room photo drawn with the GL renderer on the shared headless context:
// the photo holds the framed part of the room as it was drawn, without the
// take-photo menu, the flash or the camera frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/Image.h"
#include "support/GLTest.h"
#include "RoomPhotoFixture.h"

using namespace engine;

namespace {

class RoomPhotoRenderTest : public RoomPhotoTest {
protected:
    void SetUp() override {
        RoomPhotoTest::SetUp();
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
    }
    GLRenderer* renderer() const { return static_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }
};

}  // namespace

TEST_F(RoomPhotoRenderTest, ThePhotoHoldsTheFramedRoomWithoutTheMenuOrTheFlash) {
    ASSERT_NE(openWith(kTwoVisitors), nullptr);
    advance(0.5f);
    const Point at = worldOf(figure("bora"));
    const Rect rect(at.x - 110, at.y - 110, 220, 220);
    // The room as drawn, at points clear of the visitor's speech bubble.
    std::vector<Point> samples;
    for (int dx = -90; dx <= 90; dx += 30)
        for (int dy = -90; dy <= 60; dy += 30) samples.push_back(Point(110 + dx, 110 + dy));
    std::vector<Color4B> want;
    for (const Point& p : samples)
        want.push_back(renderer()->readPixel(static_cast<int>(rect.origin.x + p.x), static_cast<int>(rect.origin.y + p.y)));

    room()->onBtnCamera(nullptr);
    TakePhotoMenu* menu = photoMenu();
    ASSERT_NE(menu, nullptr);
    gl.tap(worldOf(marker("bora")));
    advance(0.2f);
    ASSERT_EQ(menu->getCurrentCaptureRect(), rect);
    // With the menu up the room is drawn darker: a photo of the screen as it
    // stands now would not match.
    int dimmed = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Color4B now = renderer()->readPixel(static_cast<int>(rect.origin.x + samples[i].x),
                                                  static_cast<int>(rect.origin.y + samples[i].y));
        if (!testsupport::colourNear(now, want[i], 6)) ++dimmed;
    }
    EXPECT_GE(dimmed, static_cast<int>(samples.size()) / 2);
    ASSERT_TRUE(testsupport::saveScreenshot("tumbleroo_room_capture_frame.png"));

    gl.tap(Point(rect.getMidX(), rect.getMidY()));
    ASSERT_TRUE(onDisk("bora_20140815143005.png"));
    Image photo;
    ASSERT_TRUE(photo.initWithFile(folder() + "/bora_20140815143005.png"));
    ASSERT_EQ(photo.getWidth(), 220);
    ASSERT_EQ(photo.getHeight(), 220);
    int matching = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = static_cast<int>(samples[i].x);
        const int y = 219 - static_cast<int>(samples[i].y);  // rows from the top
        const std::uint8_t* p = &photo.getData()[(static_cast<std::size_t>(y) * 220 + x) * 4];
        if (testsupport::colourNear(Color4B(p[0], p[1], p[2], 255), Color4B(want[i].r, want[i].g, want[i].b, 255), 6))
            ++matching;
    }
    EXPECT_GE(matching, static_cast<int>(samples.size()) - 2) << matching << " of " << samples.size();
}
