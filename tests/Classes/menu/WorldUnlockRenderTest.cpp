/*
 * Draws the unlock dialog and then the first hell gate over the main menu and tells them apart by
 * their solid colours. A save with world03 finished makes world04 the world on offer, and taps on
 * the world buttons open the dialog and the gate. Pixels on both sides of the left edges show
 * where each picture ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "ListPanelRenderFixture.h"
#include "UnlockDialog.h"
#include "UnlockHellDialog.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::launcherAdvance;

namespace {

const Color4B kGreen(0, 200, 0, 255);
const Color4B kRed(255, 0, 0, 255);
constexpr const char* kUnlockFrame = "unlock_world_bg.png";
constexpr const char* kGateFrame = "hell_gate_bg.png";

// The unlock dialog and the first hell gate over the menu; the dialog's
// picture is solid green, the gate's solid red.
class WorldUnlockRenderTest : public testsupport::ListPanelRenderTest {
protected:
    std::vector<SolidFrame> solidFrames() const override {
        // Each entry gives the frame's name, its colour, and its width and height, from which the
        // sample points below are worked out.
        return {{kUnlockFrame, kGreen, 700, 460}, {kGateFrame, kRed, 700, 480}};
    }
    std::vector<const char*> sheets() const override { return {"ccbResources/ui004.plist"}; }
    void screenshot(const std::string& name) {
        ASSERT_TRUE(testsupport::saveScreenshot(name));
    }
};

}  // namespace

TEST_F(WorldUnlockRenderTest, TheUnlockDialogAndTheGateAreDrawnOverTheMenu) {
    loadSave(saveText({"stage.w3.s28"}));
    testsupport::PanelMenu* layer = dynamic_cast<testsupport::PanelMenu*>(openMenu());
    ASSERT_NE(layer, nullptr);
    launcherAdvance(0.1f);
    // Taken before the dialog opens, this shows that the green found here later comes from the
    // dialog and not from the menu.
    EXPECT_FALSE(colourNear(gl()->readPixel(250, 320), kGreen, 40));

    layer->onBtnTouchUp(DataManager::sharedManager()->indexOfWorldID("world04"));
    // The dialog bounces in from a small scale, so the edges can be checked only once it has
    // reached full size.
    launcherAdvance(0.6f);
    // Its picture spans 700 points around the middle, left of the photos.
    EXPECT_TRUE(colourNear(gl()->readPixel(250, 320), kGreen, 8));
    // 700 x 460 around (568, 320) covers x 218 to 918 and y 90 to 550, so (900, 120) is inside
    // near a corner and x 200 is outside.
    EXPECT_TRUE(colourNear(gl()->readPixel(900, 120), kGreen, 8));
    EXPECT_FALSE(colourNear(gl()->readPixel(200, 320), kGreen, 40)) << "past its left edge";
    screenshot("tumbleroo_unlock_dialog.png");

    auto* dialog = dynamic_cast<UnlockDialog*>(layer->getChildByTag(MAINMENU_DIALOG_WORLD_UNLOCK));
    ASSERT_NE(dialog, nullptr);
    // The dialog must be closed first, because the menu ignores taps on worlds while its state is
    // MENU_DIALOG.
    dialog->onClose(nullptr);
    layer->onBtnTouchUp(DataManager::sharedManager()->indexOfWorldID("hell01"));
    launcherAdvance(0.1f);
    // The gate is drawn at the dialog scale, so half its width of 700 is scaled too. At a scale of
    // 1 the left edge is at 218, and the samples fall at 238 and 198.
    const float half = 350 * Utils::getDialogScale();
    EXPECT_TRUE(colourNear(gl()->readPixel(static_cast<int>(568 - half + 20), 320), kRed, 8));
    EXPECT_FALSE(colourNear(gl()->readPixel(static_cast<int>(568 - half - 20), 320), kRed, 40));
    EXPECT_FALSE(colourNear(gl()->readPixel(250, 320), kGreen, 40)) << "the dialog has gone";
    screenshot("tumbleroo_hell_gate.png");
}
