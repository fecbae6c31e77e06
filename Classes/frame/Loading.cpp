/*
 * Shows a waiting animation while holding back touches and taking over the back key. Entering the
 * stage registers the touch target, the back handler and the frame update, and leaving undoes all
 * three. The update compares elapsed time with the number of blocks in the row and adds at most
 * one block per frame, so a long frame is caught up over the following ones.
 */
#include "Loading.h"

#include <cmath>
#include <cstdio>

#include "AppDelegate.h"
#include "BackBtnManager.h"
#include "DataManager.h"
#include "MsgBoxId.h"
#include "QVGameMsgBox.h"
#include "Utils.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {
constexpr float kBlockStep = 50.f;
// Centres a full row: block 0 stands at -325 and block 13 at 50 * 13 - 325 = 325.
constexpr float kFirstBlockX = -325.f;
const Color3B kBlockTint(220, 220, 220);
}  // namespace

Loading* Loading::create() {
    return createAutoreleased<Loading>();
}

void Loading::onEnter() {
    Layer::onEnter();
    // The first showing registers at -302, the next at -303. Dialogs start near -100000 and so
    // still get their touches before this overlay.
    --mTouchPriority;
    Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, mTouchPriority, true);
    BackBtnManager::Inst()->pushHandler(this);
    if (mDialogText) mDialogText->setFontName(Utils::getFontName());
    scheduleUpdate();
}

void Loading::onExit() {
    Layer::onExit();
    unscheduleUpdate();
    Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<TouchDelegate*>(this));
    BackBtnManager::Inst()->popHandler(this);
}

bool Loading::touchBegan(Touch*) {
    return true;
}

void Loading::update(float dt) {
    if (!mProgressRoot) return;
    mElapsed += dt;
    // One more block for every started two seconds.
    const int wanted = static_cast<int>(std::ceil(mElapsed * 0.5f));
    // Up to 28 s the result is at most 14; just after that it is 15, and the row starts again from
    // empty.
    if (wanted > kMaxBlocks) {
        mProgressRoot->removeAllChildrenWithCleanup(true);
        mElapsed = 0.f;
        return;
    }
    // The child count doubles as the block counter, so any other child of this node would shift
    // the positions and skip blocks.
    const int count = static_cast<int>(mProgressRoot->getChildrenCount());
    if (count >= wanted) return;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames->isSheetLoaded(kBlockSheet)) frames->addSpriteFramesWithFile(kBlockSheet);
    char name[64];
    // Alternates two pictures: count 0 gives 01, count 1 gives 02, count 2 gives 01 again.
    std::snprintf(name, sizeof name, "block_normal0%d_world03.png", count % 2 + 1);
    // Without the frame no block this time; the next frame tries again.
    Sprite* block = Sprite::createWithSpriteFrameName(name);
    if (!block) return;
    block->setColor(kBlockTint);
    block->setPosition(Point(kBlockStep * count + kFirstBlockX, 0));
    mProgressRoot->addChild(block);
    block->setScale(0.f);
    block->runAction(EaseBounceOut::create(ScaleTo::create(0.5f, 1.f)));
}

void Loading::onBackBtnClicked() {
    DataManager* data = DataManager::sharedManager();
    // Local strings keep the pointers passed to show() valid throughout the call.
    const std::string title = data->getLocalizedString("notice");
    const std::string message = data->getLocalizedString("msg_exit");
    const std::string ok = data->getLocalizedString("ok");
    const std::string cancel = data->getLocalizedString("cancel");
    // The overlay stays up; the application object answers.
    auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
    QVGameMsgBox::sharedInstance()->show(app, MSGBOX_EXIT, title.c_str(), message.c_str(), ok.c_str(), cancel.c_str(),
                                         nullptr);
}

SelMenuHandler Loading::onResolveMenuSelector(Object*, const std::string&) {
    // No layout button has a handler here.
    return nullptr;
}

bool Loading::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mProgressRoot", Node, mProgressRoot);
    LAYOUT_MEMBER(this, "mDialogText", LabelTTF, mDialogText);
    return false;
}
