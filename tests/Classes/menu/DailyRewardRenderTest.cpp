#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "DailyRewardDialog.h"
#include "MainMenuLayer.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"
#include "support/jvm/MenuDriver.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::JavaSide;
using testsupport::launcherAdvance;

namespace {

const Color4B kGreen(0, 200, 0, 255);
const Color4B kBlue(0, 0, 220, 255);
const Color4B kRed(255, 0, 0, 255);
constexpr const char* kActive = "box_active.png";
constexpr const char* kInactive = "box_inactive.png";
constexpr const char* kShopPanel = "bg_costumestore.png";

// The daily board and the costume shop drawn with the GL renderer on the
// shared headless context, 1136 x 640 pixels, with the active boxes solid
// green, the others solid blue and the shop's panel solid red.
class RewardRenderTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        JavaSide::setClock("20260301120000", "UTC");
        // The sheets first, so that the solid frames replace theirs.
        MainMenuLayer::loadSheets();
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(DailyRewardDialog::kSheet);
        for (auto [name, colour, w, h] :
             {std::tuple{kActive, kGreen, 150, 200}, {kInactive, kBlue, 150, 200}, {kShopPanel, kRed, 480, 300}}) {
            const Color4B solid = colour;
            frames->removeSpriteFrameByName(name);
            frames->addSpriteFrame(
                SpriteFrame::create(testsupport::makeTexture(w, h, [solid](int, int) { return solid; }),
                                    Rect(0, 0, static_cast<float>(w), static_cast<float>(h))),
                name);
        }
    }
    void TearDown() override {
        MenuTest::TearDown();
        // The next screens read the sheets' own pictures again.
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        for (const char* name : {kActive, kInactive, kShopPanel}) frames->removeSpriteFrameByName(name);
        frames->removeSpriteFramesFromFile(DailyRewardDialog::kSheet);
        frames->removeSpriteFramesFromFile("ccbResources/ui001.plist");
    }
    GLRenderer* gl() const { return static_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }
};

}  // namespace

TEST_F(RewardRenderTest, TheBoardDrawsTodaysBoxesAndTheShopItsPanel) {
    loadSave("{\"diamond\":0,\"day_count\":1,\"date_reward\":[\"20260228\"],\"costume_list\":[\"costume.none\"],"
             "\"select_costume\":\"costume.none\",\"unlocked_world\":[\"world01\"],\"is_new_user\":false}");
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(dynamic_cast<DailyRewardDialog*>(layer->mPopup.get()), nullptr);
    launcherAdvance(1.2f);
    // A corner of each box, clear of its day, glow, picture and amount: boxes
    // 1 and 2 are active, 3 and 6 not.
    auto corner = [](int i) {
        const Point p = Point(568, 320) + DailyRewardDialog::boxCentre(i) + Point(-70, -90);
        return std::pair<int, int>(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    for (auto [i, colour] : {std::pair{0, kGreen}, {1, kGreen}, {2, kBlue}, {5, kBlue}}) {
        const auto [x, y] = corner(i);
        const Color4B got = gl()->readPixel(x, y);
        EXPECT_TRUE(colourNear(got, colour, 8)) << "box " << i + 1 << ": " << int(got.r) << "," << int(got.g) << ","
                                                << int(got.b);
    }

    layer->onDailyRewardClose(layer->mPopup);
    layer->onDialogClicked(layer->mDialog, 0);
    ASSERT_EQ(layer->mMenuState, MENU_IDLE);
    layer->onBtnCostume(nullptr);
    launcherAdvance(0.1f);
    // The panel's picture, twice its size around (568, 320), left of the table.
    EXPECT_TRUE(colourNear(gl()->readPixel(100, 320), kRed, 8));
    EXPECT_FALSE(colourNear(gl()->readPixel(60, 320), kRed, 40)) << "past its left edge";
}
