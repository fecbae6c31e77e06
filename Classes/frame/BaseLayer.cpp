/*
 * Ties a screen layer's time on stage to the back-key stack: entering pushes the layer, leaving or
 * destruction pops it, and the first layer to see a new key serial passes the press on to the
 * stack, which picks the receiver.
 */
#include "BaseLayer.h"

#include "AppDelegate.h"
#include "BackBtnManager.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

using namespace engine;

BaseLayer* BaseLayer::mCurrRunningLayer = nullptr;
std::string BaseLayer::mCurrLayer;
std::string BaseLayer::mPrevLayer;
unsigned long BaseLayer::sLastBackSerial = 0;

Point wideViewOffset() {
    auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
    if (!app || !app->isWideView()) return Point();
    const Size& win = Director::getInstance()->getWinSize();
    Point offset;
    // Half the extra width goes on each side: a window 1387 wide gives (1387 - 1136) * 0.5 =
    // 125.5. A size at or below the layout's leaves 0.
    if (win.width > 1136) offset.x = (win.width - 1136) * 0.5f;
    if (win.height > 640) offset.y = (win.height - 640) * 0.5f;
    return offset;
}

void BaseLayer::setLayerName(const char* name) {
    mPrevLayer = mCurrLayer;
    mCurrLayer = name ? name : "";
}

BaseLayer::~BaseLayer() {
    // Repeats the cleanup of onExit for a layer destroyed without leaving the stage, so neither
    // the running pointer nor the stack keeps a dead layer.
    if (mCurrRunningLayer == this) mCurrRunningLayer = nullptr;
    BackBtnManager::Inst()->popHandler(this);
}

void BaseLayer::onEnter() {
    Layer::onEnter();
    setKeypadEnabled(true);
    BackBtnManager::Inst()->pushHandler(this);
    mOffset = wideViewOffset();
}

void BaseLayer::onExit() {
    Layer::onExit();
    // The layout reader keeps the layer's animation manager here.
    setUserObject(nullptr);
    BackBtnManager::Inst()->popHandler(this);
    // A screen that leaves without a successor must not stay reachable.
    if (mCurrRunningLayer == this) mCurrRunningLayer = nullptr;
}

void BaseLayer::keyBackClicked(const KeyEvent& event) {
    Layer::keyBackClicked(event);
    if (event.serial == sLastBackSerial) return;
    sLastBackSerial = event.serial;
    BackBtnManager::Inst()->process();
}
