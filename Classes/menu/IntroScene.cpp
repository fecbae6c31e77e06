/*
 * Prepares the title scene: it fills the layout library with one loader for each class in a table,
 * makes the title's pictures available and then hands over to the base class with the name of the
 * layout to read. init() runs these steps in a fixed order. A layout can only create classes and
 * show frames that are already known when it is read, so the table is worked through before
 * anything else.
 */
#include "IntroScene.h"

#include "Ball.h"
#include "Bullet.h"
#include "CashItemCell.h"
#include "DailyRewardDialog.h"
#include "GameItemCell.h"
#include "Dialog.h"
#include "Effect.h"
#include "FBFriendAskCell.h"
#include "FBFriendCell.h"
#include "FBFriendInviteCell.h"
#include "FBRequestCell.h"
#include "IntroLayer.h"
#include "BuilderLoader.h"
#include "Loading.h"
#include "MapTile.h"
#include "PopupPippet.h"
#include "ShopCostumeCell.h"
#include "TextBox.h"
#include "UnlockDialog.h"
#include "UnlockHellDialog.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

using Register = void (*)();

// Each lambda captures nothing, so it converts to the plain function pointer Register, while its
// row still picks its own template arguments: Ball, MapTile and Bullet take GameObjectLoader,
// while IntroScene, PopupPippet and Loading leave the loader to its default. The row "IntroScene"
// creates an IntroLayer, not the scene class of that name.
struct LoaderRow {
    const char* name;
    Register registerLoader;
};

// One row per shared class, in registration order.
const LoaderRow kLoaderRows[] = {
    {"IntroScene", [] { registerBuilderLoader<IntroLayer>("IntroScene"); }},
    {"Ball", [] { registerBuilderLoader<Ball, GameObjectLoader>("Ball"); }},
    {"MapTile", [] { registerBuilderLoader<MapTile, GameObjectLoader>("MapTile"); }},
    {"TextBox", [] { registerBuilderLoader<TextBox, engine::NodeLoader>("TextBox"); }},
    {"Dialog", [] { registerBuilderLoader<Dialog, engine::NodeLoader>("Dialog"); }},
    {"DailyRewardDialog", [] { registerBuilderLoader<DailyRewardDialog, engine::NodeLoader>("DailyRewardDialog"); }},
    {"UnlockDialog", [] { registerBuilderLoader<UnlockDialog, engine::NodeLoader>("UnlockDialog"); }},
    {"UnlockHellDialog", [] { registerBuilderLoader<UnlockHellDialog, engine::NodeLoader>("UnlockHellDialog"); }},
    {"Bullet", [] { registerBuilderLoader<Bullet, GameObjectLoader>("Bullet"); }},
    {"Effect", [] { registerBuilderLoader<Effect, engine::NodeLoader>("Effect"); }},
    {"GameItemCell", [] { registerBuilderLoader<GameItemCell, engine::NodeLoader>("GameItemCell"); }},
    {"CashItemCell", [] { registerBuilderLoader<CashItemCell, engine::NodeLoader>("CashItemCell"); }},
    {"ShopCostumeCell", [] { registerBuilderLoader<ShopCostumeCell, engine::NodeLoader>("ShopCostumeCell"); }},
    {"FBRequestCell", [] { registerBuilderLoader<FBRequestCell, engine::NodeLoader>("FBRequestCell"); }},
    {"FBFriendCell", [] { registerBuilderLoader<FBFriendCell, engine::NodeLoader>("FBFriendCell"); }},
    {"FBFriendInviteCell", [] { registerBuilderLoader<FBFriendInviteCell, engine::NodeLoader>("FBFriendInviteCell"); }},
    {"FBFriendAskCell", [] { registerBuilderLoader<FBFriendAskCell, engine::NodeLoader>("FBFriendAskCell"); }},
    {"PopupPippet", [] { registerBuilderLoader<PopupPippet>("PopupPippet"); }},
    {"Loading", [] { registerBuilderLoader<Loading>("Loading"); }},
};

}  // namespace

IntroScene* IntroScene::create() { return engine::createAutoreleased<IntroScene>(); }

IntroScene::~IntroScene() { engine::log(engine::LogLevel::Debug, "IntroScene", "~IntroScene"); }

void IntroScene::registerLoaders() {
    for (const LoaderRow& row : kLoaderRows) row.registerLoader();
}

bool IntroScene::init() {
    registerLoaders();
    // The layout's frames are in the main UI sheet, which the catalogue has
    // not loaded yet at the first title.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
    // The name has to be in place before BaseScene::init() runs, as do the loaders and the sheet
    // above; set later, it would miss the reading of the layout.
    mLayoutFileName = "ui/ui_intro.ccbi";
    return BaseScene::init();
}
