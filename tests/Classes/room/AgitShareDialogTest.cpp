// The room's share dialog: what each kind shows, the Facebook, Twitter and
// KakaoStory presses with their pictures, texts, logs and rewards, the
// missing-app offer, unsafe uids and texts, entering and leaving.
#include <gtest/gtest.h>

#include <json/json.h>

#include <filesystem>
#include <sstream>

#include "support/JsonText.h"
#include "AgitShareDialog.h"
#include "BlockLayer.h"
#include "DataManager.h"
#include "GameBuildSettings.h"
#include "Utils.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::JavaCall;
using testsupport::JavaSide;

namespace {

constexpr const char* kPhoto = "bora_20140815143005.png";

// A null argument and a missing one read differently, so a failed check shows which it was; index
// 3 of a call with two arguments gives "?".
std::string arg(const JavaCall& call, std::size_t i) { return i < call.args.size() ? call.args[i].value_or("<null>") : "?"; }

}  // namespace

// Opens share dialogs inside a running room and presses their buttons through onClick. What leaves
// the game is read from the recorded Java calls, what stays from the web log, the diamonds and the
// picture folder. These records pile up, so a test clears the calls or takes a count before the
// press it looks at.
class AgitShareDialogTest : public testsupport::RoomTest {
protected:
    // Frames such as agit_friend_bora1.png are looked up by name, so their sheets have to be
    // loaded before a test makes a sprite from one.
    void SetUp() override {
        RoomTest::SetUp();
        MyRoomLayer::loadSheets();
    }
    // Logs in, loads a save past the tutorial whose check_time lies 60 before kNow, then opens the
    // room. A null result means there is no room, which the tests rule out before going on.
    MyRoomLayer* enter() {
        logIn();
        loadSave(savePastTutorial(R"("check_time":")" + timeFrom(kNow, -60) + "\""));
        return openRoom();
    }
    // A dialog as its creators make it; the room is the delegate of the two
    // kinds that pay.
    AgitShareDialog* open(int type, const std::string& uid, const std::string& path) {
        auto* share = dynamic_cast<AgitShareDialog*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_share.ccbi", 568, 320));
        // EXPECT with an explicit return, because ASSERT returns nothing and so does not compile
        // in a function with a result. The caller gets null.
        EXPECT_NE(share, nullptr);
        if (!share) return nullptr;
        // Uid, type and path are set before addChild, so the dialog has them when it enters the
        // room.
        share->setUid(uid);
        share->setDialogType(type);
        share->setFilePath(path);
        if (type == SHARE_NEW_VISITOR || type == SHARE_NEW_GIFT) share->delegate = room();
        room()->addChild(share, MyRoomLayer::kShareDialogZOrder);
        return share;
    }
    static Node* part(AgitShareDialog* share, int tag) { return Utils::getChildByTagRecursive(share, tag); }
    static bool shown(Node* node) { return node && node->isVisible(); }
    static std::string textOf(Node* node) {
        auto* label = dynamic_cast<LabelTTF*>(node);
        return label ? label->getString() : "?";
    }
    std::string localized(const char* key) { return dm->getLocalizedString(key); }
    // Calls onClick directly instead of sending a touch, so a hidden button can be pressed too;
    // the KakaoStory test depends on that.
    static void press(AgitShareDialog* share, int tag) { share->onClick(part(share, tag)); }
    static std::vector<JavaCall> shares() { return JavaSide::calls("ShareHelper.shareImage"); }
    std::string pictures() const { return Utils::getPictureFolder(); }
    // The Java side answers with the text "true" or "false", not with a boolean. Set it before the
    // dialog opens, as the KakaoStory parts are shown or hidden by it.
    void storyInstalled(bool installed) {
        JavaSide::setAnswer("QVGameKakaoLink.getIsStoryInstalled", std::string(installed ? "true" : "false"));
    }
};

// Goes through four kinds of dialog with and without KakaoStory. Reward parts show for the kinds
// that pay; those of the KakaoStory button also need the app.
TEST_F(AgitShareDialogTest, EachKindShowsItsTitleRewardAndButtons) {
    ASSERT_NE(enter(), nullptr);
    // A photo to show.
    Sprite* photo = Sprite::createWithSpriteFrameName("agit_friend_bora1.png");
    ASSERT_NE(photo, nullptr);
    Utils::saveSpriteToFile(photo, kPhoto);
    ASSERT_TRUE(Utils::fileExists(Utils::getFilePathForFileName(kPhoto)));

    struct Case {
        int type;
        std::string path;
        const char* title;
        bool reward;
        bool subtitle;
        bool light;
        bool kakao;  // with KakaoStory installed
        Point picture;
    } cases[] = {
        {SHARE_NEW_VISITOR, "agit_friend_bora1.png", "title_agit_share_new_visitor", true, true, true, true, {-220, -60}},
        {SHARE_NEW_GIFT, "agit_gift_bora.png", "title_agit_share_new_gift", true, true, true, true, {-220, -60}},
        {SHARE_GIFT, "agit_gift_bora.png", "title_agit_share_new_gift", false, false, true, true, {-220, -60}},
        {SHARE_PHOTO, kPhoto, "title_agit_share_photo", false, false, false, false, {-216, -41}},
    };
    for (bool installed : {true, false}) {
        storyInstalled(installed);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + (installed ? " with KakaoStory" : " without"));
            AgitShareDialog* share = open(c.type, "bora", c.path);
            ASSERT_NE(share, nullptr);
            EXPECT_EQ(textOf(share->getTitleLabel()), localized(c.title));
            EXPECT_EQ(shown(share->getPhotoFrame()), c.type == SHARE_PHOTO);
            EXPECT_EQ(shown(share->getSubtitleLabel()), c.subtitle);
            if (c.subtitle) {
                // 10 is the reward for a share, the same number as in the x10 labels below and in
                // the diamonds the next test counts.
                EXPECT_EQ(textOf(share->getSubtitleLabel()),
                          Utils::formatLocalized(localized("subtitle_agit_share"), 10));
            }
            EXPECT_EQ(shown(share->getLightImage()), c.light);
            // The text is set even where the label is hidden, so it is checked for every kind.
            // 5002 is the KakaoStory one of these three.
            for (int tag : {5000, 5001, 5002}) {
                EXPECT_EQ(textOf(part(share, tag)), "x10") << tag;
                const bool kakaoPart = tag == 5002;
                EXPECT_EQ(shown(part(share, tag)), c.reward && (installed || !kakaoPart)) << tag;
            }
            // Here the KakaoStory part is the first, 5003. A new visitor without KakaoStory thus
            // shows 5000, 5001, 5004 and 5005 and hides 5002 and 5003; a collected gift hides all
            // six.
            for (int tag : {5003, 5004, 5005})
                EXPECT_EQ(shown(part(share, tag)), c.reward && (installed || tag != 5003)) << tag;
            EXPECT_EQ(shown(share->getKakaoBtn()), c.kakao && installed);
            EXPECT_EQ(shown(share->getKABtnTitle()), c.kakao && installed);
            for (LabelTTF* title : {share->getFBBtnTitle(), share->getTWBtnTitle(), share->getKABtnTitle()}) {
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(title->getString(), localized("share"));
                if (!c.reward) {
                    EXPECT_EQ(title->getPositionX(), 280.f);
                }
            }
            ASSERT_NE(share->getPicture(), nullptr);
            EXPECT_EQ(share->getPicture()->getPosition(), c.picture);
            share->removeFromParentAndCleanup(true);
        }
    }
}

// Follows one press to its end for each app: picture file, Java call, log entry, diamonds, and the
// dialog gone. Targets 1 and 2 are the numbers the Java side gets for Facebook and Twitter, and
// setShareTargets takes the same ones below.
TEST_F(AgitShareDialogTest, AFacebookOrTwitterShareWritesThePictureHandsItOverLogsAndPays) {
    ASSERT_NE(enter(), nullptr);
    RoomVisitor* bora = dm->getRoomVisitorByUid("bora");
    ASSERT_NE(bora, nullptr);
    const std::string link = std::string(GameBuildSettings::kShareLinkHost) + "/L/142";
    struct Case {
        int button;
        int target;
        const char* platform;
    } cases[] = {{100, 1, "facebook"}, {101, 2, "twitter"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        // The folder is emptied so that a picture found later was written by this press.
        std::filesystem::remove_all(pictures());
        JavaSide::clearCalls();
        const int diamonds = dm->getUserDiamond();
        const std::size_t logged = webLogOf("agit_share").size();
        AgitShareDialog* share = open(SHARE_NEW_VISITOR, "bora", "agit_friend_bora1.png");
        ASSERT_NE(share, nullptr);
        press(share, c.button);

        const std::string file = pictures() + "/agit_share_friend_bora.png";
        Image image;
        ASSERT_TRUE(image.initWithFile(file));
        EXPECT_TRUE(image.hasAlpha());
        const auto handed = shares();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(arg(handed[0], 0), std::to_string(c.target));
        EXPECT_EQ(arg(handed[0], 1), file);
        // The text is the formatted message, a blank line and the link; the friend's name fills
        // the message.
        EXPECT_EQ(arg(handed[0], 2),
                  Utils::formatLocalized(localized("msg_agit_share_friend"), bora->name) + "\n\n" + link);
        const auto events = webLogOf("agit_share");
        ASSERT_EQ(events.size(), logged + 1);
        const Json::Value pairs = testsupport::parseJson(events.back())["pairs"];
        // Index 1 of a pair is its value: first the kind of share, then the platform.
        EXPECT_EQ(pairs[0][1].asString(), "share_new_visitor");
        EXPECT_EQ(pairs[1][1].asString(), c.platform);
        EXPECT_EQ(dm->getUserDiamond(), diamonds + 10);
        EXPECT_EQ(share->getParent(), nullptr);
    }

    // A collected gift shares its present picture and pays nothing; a photo
    // shares its own file and writes nothing.
    std::filesystem::remove_all(pictures());
    Sprite* photo = Sprite::createWithSpriteFrameName("agit_friend_bora1.png");
    Utils::saveSpriteToFile(photo, kPhoto);
    const int diamonds = dm->getUserDiamond();
    JavaSide::clearCalls();
    AgitShareDialog* gift = open(SHARE_GIFT, "bora", "agit_gift_bora.png");
    press(gift, 100);
    EXPECT_TRUE(Utils::fileExists(pictures() + "/agit_share_present_bora.png"));
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(arg(shares()[0], 1), pictures() + "/agit_share_present_bora.png");
    // A gift names the present, reward_name, instead of the friend.
    EXPECT_EQ(arg(shares()[0], 2),
              Utils::formatLocalized(localized("msg_agit_share_gift"), bora->reward_name) + "\n\n" + link);
    AgitShareDialog* shot = open(SHARE_PHOTO, "bora", kPhoto);
    press(shot, 101);
    // The calls were not cleared after the gift, so the photo's share is the second, at index 1.
    ASSERT_EQ(shares().size(), 2u);
    EXPECT_EQ(arg(shares()[1], 1), pictures() + "/" + kPhoto);
    // The folder was emptied before, so this file would exist only if one of the two shares had
    // written a friend's picture.
    EXPECT_FALSE(Utils::fileExists(pictures() + "/agit_share_friend_bora.png"));
    EXPECT_EQ(dm->getUserDiamond(), diamonds);
}

TEST_F(AgitShareDialogTest, AMissingAppIsOfferedForInstallingAndNothingIsShared) {
    ASSERT_NE(enter(), nullptr);
    // Each case leaves only the other app installed: Facebook is target 1 and its case has {2},
    // Twitter is 2 and has {1}.
    struct Case {
        int button;
        std::vector<int> installed;
        const char* message;
        const char* package;
    } cases[] = {{100, {2}, "msg_facebook_not_installed", "com.facebook.katana"},
                 {101, {1}, "msg_twitter_not_installed", "com.twitter.android"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        JavaSide::setShareTargets(c.installed);
        JavaSide::clearCalls();
        const int diamonds = dm->getUserDiamond();
        const std::size_t logged = webLogOf("agit_share").size();
        AgitShareDialog* share = open(SHARE_NEW_VISITOR, "bora", "agit_friend_bora1.png");
        ASSERT_NE(share, nullptr);

        // The first answer ("ok") does nothing; the second installs.
        JavaSide::scriptMsgBoxAnswer(0);
        press(share, c.button);
        // Pumps until nothing is left to run, so the answer has come back before the checks.
        while (JavaSide::pump() > 0) {
        }
        const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(arg(boxes[0], 0), localized("notice"));
        EXPECT_EQ(arg(boxes[0], 1), localized(c.message));
        EXPECT_EQ(arg(boxes[0], 3), "5006");
        const auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
        // The answer is the index of the button: "ok" is added first and is 0, "btn_install" is 1.
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(arg(buttons[0], 0), localized("ok"));
        EXPECT_EQ(arg(buttons[1], 0), localized("btn_install"));
        EXPECT_TRUE(JavaSide::calls("QVGameAppLaunch.installApp").empty());

        // The dialog is still open, so the same one is pressed again, this time answered with the
        // install button.
        JavaSide::scriptMsgBoxAnswer(1);
        press(share, c.button);
        while (JavaSide::pump() > 0) {
        }
        const auto installs = JavaSide::calls("QVGameAppLaunch.installApp");
        ASSERT_EQ(installs.size(), 1u);
        EXPECT_EQ(arg(installs[0], 0), "googlemarket");
        EXPECT_EQ(arg(installs[0], 1), c.package);
        EXPECT_EQ(arg(installs[0], 2), "");
        EXPECT_EQ(arg(installs[0], 3), "");

        EXPECT_TRUE(shares().empty());
        EXPECT_EQ(webLogOf("agit_share").size(), logged);
        EXPECT_EQ(dm->getUserDiamond(), diamonds);
        EXPECT_EQ(share->getParent(), room()) << "the dialog stays";
        // Nothing was shared, so the dialog is still in the room and has to be taken out before
        // the next case.
        share->removeFromParentAndCleanup(true);
    }
}

TEST_F(AgitShareDialogTest, KakaoStoryPostsTheAddressAndTextOnlyWhenInstalled) {
    ASSERT_NE(enter(), nullptr);
    RoomVisitor* bora = dm->getRoomVisitorByUid("bora");
    ASSERT_NE(bora, nullptr);
    // KakaoStory gets a web address of the picture, not a local file; the name after the folder is
    // the one a Facebook share writes.
    const std::string base = std::string(GameBuildSettings::kShareContentHost) + "/appdata/tumbleroo/resources/agit/";
    const std::string link = std::string(GameBuildSettings::kShareLinkHost) + "/L/142";

    storyInstalled(false);
    const int diamonds = dm->getUserDiamond();
    const std::size_t logged = webLogOf("agit_share").size();
    AgitShareDialog* share = open(SHARE_NEW_VISITOR, "bora", "agit_friend_bora1.png");
    // With the app missing the button is hidden, and the press shows that onClick holds back by
    // itself as well.
    press(share, 102);
    EXPECT_TRUE(JavaSide::calls("QVGameKakaoLink.openStoryLink").empty());
    EXPECT_EQ(webLogOf("agit_share").size(), logged);
    EXPECT_EQ(dm->getUserDiamond(), diamonds);
    EXPECT_EQ(share->getParent(), room());
    share->removeFromParentAndCleanup(true);

    storyInstalled(true);
    JavaSide::clearCalls();
    share = open(SHARE_NEW_VISITOR, "bora", "agit_friend_bora1.png");
    press(share, 102);
    const auto info = JavaSide::calls("QVGameKakaoLink.setStoryUrlInfo");
    const auto post = JavaSide::calls("QVGameKakaoLink.openStoryLink");
    ASSERT_EQ(info.size(), 1u);
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(arg(info[0], 0), localized("appname"));
    EXPECT_EQ(arg(info[0], 1), localized("kakao_post_title"));
    EXPECT_EQ(arg(info[0], 2), base + "agit_share_friend_bora.png");
    EXPECT_EQ(arg(info[0], 3), "website");
    EXPECT_EQ(arg(post[0], 0), Utils::formatLocalized(localized("msg_agit_share_friend"), bora->name) + "\n\n" + link);
    EXPECT_EQ(arg(post[0], 1), localized("kakao_post_desc"));
    const Json::Value pairs = testsupport::parseJson(webLogOf("agit_share").back())["pairs"];
    EXPECT_EQ(pairs[1][1].asString(), "kakakostory");
    EXPECT_EQ(dm->getUserDiamond(), diamonds + 10);
    EXPECT_EQ(share->getParent(), nullptr);

    // A photo has no address; its button is hidden, a press still posts.
    JavaSide::clearCalls();
    AgitShareDialog* shot = open(SHARE_PHOTO, "bora", kPhoto);
    press(shot, 102);
    ASSERT_EQ(JavaSide::calls("QVGameKakaoLink.setStoryUrlInfo").size(), 1u);
    EXPECT_EQ(arg(JavaSide::calls("QVGameKakaoLink.setStoryUrlInfo")[0], 2), "");
}

TEST_F(AgitShareDialogTest, ADownloadedTextStaysUnformattedAndAnUnsafeUidSharesNothing) {
    Json::Value root = testsupport::parseJson(contentCatalogue());
    // %n makes a printf-style function write through an argument, so this text may only be passed
    // on as it is, never used as a format.
    root["string"]["en"]["msg_agit_share_friend"] = "%s%n";
    loadCatalogue(testsupport::writeJson(root));
    ASSERT_NE(enter(), nullptr);
    ASSERT_EQ(localized("msg_agit_share_friend"), "%s%n");
    AgitShareDialog* share = open(SHARE_NEW_VISITOR, "bora", "agit_friend_bora1.png");
    press(share, 100);
    ASSERT_EQ(shares().size(), 1u);
    // Six characters: the four of the text and the two line breaks before the link.
    EXPECT_EQ(arg(shares()[0], 2).substr(0, 6), "%s%n\n\n");

    JavaSide::clearCalls();
    std::filesystem::remove_all(pictures());
    const int diamonds = dm->getUserDiamond();
    const std::size_t logged = webLogOf("agit_share").size();
    // The uid goes into the file name, and the slash in x/y would turn agit_share_friend_x/y.png
    // into a file y.png in another folder. Such a uid stops the share before the picture, the Java
    // call, the log entry and the reward, for both paying kinds and both buttons.
    for (int type : {SHARE_NEW_VISITOR, SHARE_NEW_GIFT}) {
        share = open(type, "x/y", "agit_friend_bora1.png");
        press(share, 100);
        press(share, 101);
        share->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(shares().empty());
    // The folder was removed above; it may be missing or exist empty, but must hold no file.
    EXPECT_FALSE(std::filesystem::exists(pictures()) && !std::filesystem::is_empty(pictures()));
    EXPECT_EQ(webLogOf("agit_share").size(), logged);
    EXPECT_EQ(dm->getUserDiamond(), diamonds);
    EXPECT_TRUE(log.contains("x/y"));
}

TEST_F(AgitShareDialogTest, EnteringItBlocksTheRoomBouncesInAndItsCloseLeavesWithoutReward) {
    ASSERT_NE(enter(), nullptr);
    const int diamonds = dm->getUserDiamond();
    AgitShareDialog* share = open(SHARE_NEW_VISITOR, "bora", "agit_friend_bora1.png");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getTag(), AGIT_SHARE_DIALOG_TAG);
    Node* holder = part(share, AgitShareDialog::kBlockNodeTag);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildren().size(), 1u);
    auto* block = dynamic_cast<BlockLayer*>(holder->getChildren()[0]);
    ASSERT_NE(block, nullptr);
    // (-568, -320) cancels the (568, 320) at which the dialog was placed, bringing the layer back
    // to the origin.
    EXPECT_EQ(block->getPosition(), Point(-568, -320));
    auto* menu = dynamic_cast<Menu*>(part(share, 100)->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), -1000);
    EXPECT_EQ(menu->getTouchMode(), TouchMode::OneByOne);

    // No frame has run since the dialog was added, so this is its starting scale. After 0.25 s
    // only a positive scale is asked for, as a bounce can go past 1 on the way; after 0.6 s in all
    // it has to rest at 1.
    EXPECT_EQ(share->getScale(), 0.f);
    testsupport::launcherAdvance(0.25f);
    EXPECT_GT(share->getScale(), 0.f);
    testsupport::launcherAdvance(0.35f);
    EXPECT_FLOAT_EQ(share->getScale(), 1.f);

    // onClose is called without a sender. The dialog leaves its parent at once; the exit line in
    // the log is looked for after one more frame.
    share->onClose(nullptr);
    EXPECT_EQ(share->getParent(), nullptr);
    EXPECT_EQ(dm->getUserDiamond(), diamonds);
    testsupport::launcherFrame();
    EXPECT_TRUE(log.contains("AgitShareDialog onexit"));
}
