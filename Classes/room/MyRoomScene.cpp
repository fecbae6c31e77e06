#include "MyRoomScene.h"

MyRoomScene* MyRoomScene::create() { return engine::createAutoreleased<MyRoomScene>(); }
