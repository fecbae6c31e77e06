#include "MineLayer.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

MineLayer* MineLayer::create() { return createAutoreleased<MineLayer>(); }

MineLayer::~MineLayer() { log(LogLevel::Debug, "MineLayer", "~MineLayer()"); }

void MineLayer::loadSheets() {
    for (const char* sheet : {"ccbResources/pippet001.plist", "ccbResources/pippet003.plist", "ccbResources/uiChat.plist"})
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void MineLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
}
