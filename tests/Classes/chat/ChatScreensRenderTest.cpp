/*
 * Draws the nick-name dialog, the chat window and the ticker with the real renderer and checks a
 * few pixels of each. The set-up keeps the base's chat and scene but swaps its fake frames and
 * fixed text measuring for real sheets and fonts. The three backgrounds are then replaced by plain
 * colours, so that a single pixel tells whether a part is drawn where it belongs.
 */
#include <gtest/gtest.h>

#include "ChatScreensFixture.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"

using namespace engine;
using testsupport::colourNear;

namespace {

const Color4B kBlue(0, 0, 220, 255);
const Color4B kGreen(0, 200, 0, 255);
const Color4B kRed(255, 0, 0, 255);

// The chat's screens drawn with the GL renderer on the shared headless
// context, 1136 x 640 pixels, from the build's sheets (with their fonts),
// the window's top bar solid blue, the dialogs' panel green and the
// ticker's background red.
class ChatScreensRenderTest : public ChatScreensTest {
protected:
    void SetUp() override {
        ChatScreensTest::SetUp();
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        // The size equals the design resolution, so one pixel is one point and the test can read
        // pixels at layout coordinates.
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        resources.reset();  // its end restores what the base's found
        // The old scope is ended on a line of its own because an assignment builds the new object
        // before it destroys the old one. The new scope would then be set up on top of the old,
        // whose end would undo it.
        resources = std::make_unique<ResourceScope>(contentDir(),
                                                    std::vector<std::string>{TUMBLEROO_GENERATED_CONTENT_DIR});
        TextMetrics::set(nullptr);
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        // The base's frames have no pictures, so they are dropped before the real sheets are read.
        frames->reset();
        frames->addSpriteFramesWithFile("ccbResources/ui001.plist");
        frames->addSpriteFramesWithFile("ccbResources/uiChat.plist");
        // These come after the sheets so that they take the place of the pictures loaded under the
        // same names.
        solid("chat_top_bar.png", kBlue, 1136, 80);
        solid("dialog_bg.png", kGreen, 700, 450);
        solid("floating_bg.png", kRed, 40, 35);
    }
    static void solid(const char* name, Color4B colour, int width, int height) {
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(testsupport::makeTexture(width, height, [colour](int, int) { return colour; }),
                                Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
            name);
    }
    // The cast is unchecked and holds only because SetUp has put a GLRenderer into the director.
    static GLRenderer* gl() { return static_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }
    static void screenshot(const std::string& name) { ASSERT_TRUE(testsupport::saveScreenshot(name)); }
};

}  // namespace

TEST_F(ChatScreensRenderTest, TheDialogTheWindowAndTheTickerAreDrawn) {
    ASSERT_TRUE(host->press());
    advance(0.6);  // the dialog's open bounce
    // Around the dialog's centre at x = 568 a panel 700 wide starts at 218, so 300 lies on it and
    // 150 does not.
    EXPECT_TRUE(colourNear(gl()->readPixel(300, 500), kGreen, 8)) << "the nick-name dialog's panel";
    EXPECT_FALSE(colourNear(gl()->readPixel(150, 500), kGreen, 40)) << "past its left edge";
    screenshot("tumbleroo_chat_nickname.png");
    QVChatManager::GetNickNameDialog()->OnClose(nullptr);

    name("Kim");
    ASSERT_TRUE(host->press());
    frames(2);
    // y counts from the bottom. The window hangs from 620 and its bar is 80 high, which covers 540
    // to 620: 600 is inside and 630 is above.
    EXPECT_TRUE(colourNear(gl()->readPixel(200, 600), kBlue, 8)) << "the window's top bar, 20 below the top";
    EXPECT_FALSE(colourNear(gl()->readPixel(200, 630), kBlue, 40));
    screenshot("tumbleroo_chat_window.png");
    QVChatManager::HideChatDialog();

    QVChatManager::AddChatBar(host, 60, 640, 95, QVChatManager::CHAT_BAR_DEFAULT);
    frame();
    QVChatManager::QVChatManagerDelegate* bar = chatBarOf(host);
    ASSERT_NE(bar, nullptr);
    QVChatManager::ChatItem line(QVChatManager::ChatItem::CHAT_ITEM_NOTICE, "The server says hello");
    bar->OnChatMessage(QVChatManager::CHAT_MSG_ITEM, 0, &line);
    frames(2);
    // The ticker hangs from 640 - 95 = 545 and one line is 35 high, so it covers 510 to 545. The
    // point is 2 in from its left edge at 60, clear of the text, and 560 is above it.
    const Color4B inside = gl()->readPixel(62, 520);
    EXPECT_GT(inside.r, 120) << "the ticker's background";
    EXPECT_LT(inside.g, 60);
    EXPECT_LT(gl()->readPixel(62, 560).r, 60) << "above the ticker";
    screenshot("tumbleroo_chat_ticker.png");
}
