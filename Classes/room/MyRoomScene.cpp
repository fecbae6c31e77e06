/*
 * Prepares what the room's layout needs and then lets BaseScene build the scene from it. init
 * registers the loaders, loads the sheets and names the layout file before it calls the base init,
 * and that order has to stay.
 */
#include "MyRoomScene.h"

#include "AgitShareDialog.h"
#include "AgitTutorial.h"
#include "BuilderLoader.h"
#include "GiftCell.h"
#include "ItemPlaceMenu.h"
#include "MyRoomGiftCollection.h"
#include "MyRoomGiftDetail.h"
#include "MyRoomLayer.h"
#include "MyRoomMessage.h"
#include "MyRoomShop.h"
#include "MyRoomVisitorCollection.h"
#include "MyRoomVisitorDetail.h"
#include "PhotoCell.h"
#include "RoomCharacterNode.h"
#include "RoomItemCell.h"
#include "TakePhotoMenu.h"
#include "VisitorCell.h"
#include "VisitorMessageCell.h"
#include "engine/base/Log.h"

using engine::NodeLoader;

MyRoomScene* MyRoomScene::create() { return engine::createAutoreleased<MyRoomScene>(); }

MyRoomScene::~MyRoomScene() { engine::log(engine::LogLevel::Debug, "MyRoomScene", "~MyRoomScene"); }

// The string is the key of each loader and need not match the class: MyRoomLayer goes under
// "MyRoomScene" and RoomCharacterNode under "RoomCharacter". Renaming a class therefore must not
// change its string. Entries with one template argument take the default loader of
// registerBuilderLoader.
void MyRoomScene::registerLoaders() {
    registerBuilderLoader<MyRoomLayer>("MyRoomScene");
    registerBuilderLoader<MyRoomShop, NodeLoader>("MyRoomShop");
    registerBuilderLoader<MyRoomMessage, NodeLoader>("MyRoomMessage");
    registerBuilderLoader<MyRoomVisitorCollection, NodeLoader>("MyRoomVisitorCollection");
    registerBuilderLoader<MyRoomVisitorDetail, NodeLoader>("MyRoomVisitorDetail");
    registerBuilderLoader<MyRoomGiftCollection, NodeLoader>("MyRoomGiftCollection");
    registerBuilderLoader<MyRoomGiftDetail, NodeLoader>("MyRoomGiftDetail");
    registerBuilderLoader<RoomItemCell, NodeLoader>("RoomItemCell");
    registerBuilderLoader<VisitorCell, NodeLoader>("VisitorCell");
    registerBuilderLoader<VisitorMessageCell, NodeLoader>("VisitorMessageCell");
    registerBuilderLoader<GiftCell, NodeLoader>("GiftCell");
    registerBuilderLoader<PhotoCell, NodeLoader>("PhotoCell");
    registerBuilderLoader<ItemPlaceMenu, NodeLoader>("ItemPlaceMenu");
    registerBuilderLoader<TakePhotoMenu, NodeLoader>("TakePhotoMenu");
    registerBuilderLoader<RoomCharacterNode, NodeLoader>("RoomCharacter");
    registerBuilderLoader<AgitShareDialog, NodeLoader>("AgitShareDialog");
    registerBuilderLoader<AgitTutorial>("AgitTutorial");
}

bool MyRoomScene::init() {
    // Comes first, because a layout can only create these classes once their names are registered.
    registerLoaders();
    // The layout's frames are in the room's sheets, which the layer would
    // load only once the layout has been read.
    MyRoomLayer::loadSheets();
    // Has to be set before BaseScene::init, which takes no argument; its result is also the result
    // of this init.
    mLayoutFileName = "ui/ui_myroom.ccbi";
    return BaseScene::init();
}
