/*
 * Runs one visit to the mine from the layer's entry to the scene change that ends it. onEnter
 * builds a MineVisit from the selected world and changeStep starts its clock. From there step()
 * passes frame time in and touchesBegan passes taps in, until the rock breaks or the time runs
 * out. A broken rock goes through gainReward, onContinue, showProgressAnimation and progressEnded
 * back to changeStep, while a time-out goes through timeEnded to the quit button. The visit stays
 * null when the mine cannot be played, so the handlers test it first. The ways out meet in goOut,
 * which acts once per layer.
 */
#include "MineLayer.h"

#include <vector>

#include "AdmobManager.h"
#include "ChatButton.h"
#include "DataManager.h"
#include "EnterMineDialog.h"
#include "MainMenuScene.h"
#include "MsgBoxId.h"
#include "NoloTransition_CrossFade.h"
#include "QVChatManager.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "SpecialWorldMenuScene.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MineLayer";
// This is the 1136 x 640 design ratio, since 1136 / 640 = 1.775. Screens below it lose part of the
// design width, which onEnter makes up for.
constexpr float kNarrowRatio = 1.775f;
constexpr int kEffectZOrder = 10;
constexpr int kFallingRockZOrder = 100;
// Measured in mRightNode's coordinates, because changeStep adds the gauge to that node and it
// moves along with it on narrow screens.
const Point kGaugeAt(1053, 537);
const char* const kSheets[] = {"ccbResources/pippet001.plist", "ccbResources/pippet003.plist",
                               "ccbResources/uiChat.plist"};

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

// An empty name or a frame missing from the cache leaves the sprite showing what it had, so
// callers can pass a name without checking it first.
void showFrame(Sprite* sprite, const std::string& name) {
    if (!sprite || name.empty()) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name)) sprite->setDisplayFrame(frame);
}

// A node with a parent is reordered through it, so the parent learns of the new order. A node
// without one just keeps the value for later.
void setZ(Node* node, int z) {
    if (!node) return;
    if (Node* parent = node->getParent())
        parent->reorderChild(node, z);
    else
        node->setZOrderValue(z);
}

void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

int countOf(Set* touches) { return touches ? static_cast<int>(touches->count()) : 0; }

}  // namespace

void MineLayer::loadSheets() {
    for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

MineLayer* MineLayer::create() { return createAutoreleased<MineLayer>(); }

MineLayer::~MineLayer() { log(LogLevel::Debug, kTag, "~MineLayer()"); }

// Looked up on each call instead of being stored. The callers test for null, so a layer without a
// timeline skips its sequences.
AnimationManager* MineLayer::timeline() const { return AnimationManager::fromNode(this); }

// ---- entering ----

void MineLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchEnabled(true);
    AdmobManager* ads = AdmobManager::sharedManager();
    ads->setDelegate(this);
    ads->hideAll();
    // The ads are hidden first and the banner is asked for 0.1 s later, once this layer is already
    // the delegate.
    scheduleOnce(selSchedule(&MineLayer::startAdmobLater), 0.1f);
    SoundManager::sharedManager()->playBG(BG_MINE, true);
    show(mPauseNode, false);
    mPaused = false;

    // The height is tested first because it divides below. The side nodes are drawn in by half the
    // design width that the screen cuts off. A 960 x 640 frame has a ratio of 1.5 and shows 960
    // design units, so the margin is (1136 - 960) / 2 = 88. The left node moves right by 88 and
    // the right node moves left by 88.
    const Size& frame = Director::getInstance()->getFrameSize();
    if (frame.height > 0 && frame.width / frame.height < kNarrowRatio) {
        const float margin = (1136.f - frame.width * 640.f / frame.height) / 2.f;
        if (mLeftNode) mLeftNode->setPositionX(mLeftNode->getPositionX() + margin);
        if (mRightNode) mRightNode->setPositionX(mRightNode->getPositionX() - margin);
    }
    // The pause, reward and time-up panels get 3 so that they draw over the clock and the left
    // node, which get 2.
    setZ(mTimeLabel, 2);
    setZ(mLeftNode, 2);
    setZ(mPauseNode, 3);
    setZ(mRewardNode, 3);
    setZ(mTimeUpNode, 3);

    // The labels are made in code because their texts are localized. A tag that the layout lacks
    // is skipped.
    addButtonLabel(2000, "btn_exit");
    addButtonLabel(2003, "btn_exit");
    addButtonLabel(2001, "btn_resume");
    addButtonLabel(2004, "btn_continue");

    const char* font = Utils::getFontName();
    if (mMentionLabel) mMentionLabel->setFontName(font);
    if (auto* reward = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, 2005))) reward->setFontName(font);
    changeMentionLabel();

    // Must come before changeStep, which looks up the gauge and the digits by frame name in the
    // cache.
    loadSheets();

    DataManager* dm = DataManager::sharedManager();
    mWorld = dm->getSpecialWorldInfoByUid(dm->getSelectedSpecialWorldId());
    // A uid that is not in the catalogue gives an empty list, so a missing mine and an unplayable
    // one go through the same check.
    const std::vector<MineStep> steps = mWorld ? MineStep::listFrom(mWorld->mine_data) : std::vector<MineStep>();
    if (!MineStep::playable(steps)) {
        // Nothing to play: back to where the player came from, for nothing.
        log(LogLevel::Warn, kTag, "no playable mine \"%s\"", dm->getSelectedSpecialWorldId().c_str());
        // Waits for the scheduler so that the scene is not replaced from inside onEnter. Returning
        // here leaves mVisit null, which keeps taps, pausing and the clock inactive until the
        // layer has gone.
        scheduleOnce(selSchedule(&MineLayer::leaveAtOnce), 0);
        return;
    }

    float weightDia = 1.f;
    float weightHit = 1.f;
    EnterMineDialog::costumeWeights(weightDia, weightHit);
    // The weights are read once and handed over here, so the visit works with the costume worn on
    // entry.
    mVisit = std::make_unique<MineVisit>(steps, weightDia, weightHit);
    // A factor of exactly 1 changes nothing and its node is hidden. Another value is shown with
    // one decimal, so 1.5 reads "x1.5".
    if (weightDia != 1.f) {
        show(mDiaEffectNode, true);
        if (mDiaEffectLabel) mDiaEffectLabel->setString(Utils::stringFormat("x%.1f", static_cast<double>(weightDia)));
    } else {
        show(mDiaEffectNode, false);
    }
    if (weightHit != 1.f) {
        show(mTouchEffectLabel, true);
        if (mTouchEffectLabel)
            mTouchEffectLabel->setString(Utils::stringFormat("x%.1f", static_cast<double>(weightHit)));
    } else {
        show(mTouchEffectNode, false);
    }

    changeStep();
    QVChatManager::AddChatBar(this, 60, 640, 95, 1);
}

// Adds a centred text to the button with that tag. The position is half the button's content size
// because the label is its child and uses its coordinates.
void MineLayer::addButtonLabel(int tag, const char* key) {
    Node* button = Utils::getChildByTagRecursive(this, tag);
    if (!button) return;
    LabelTTF* label = LabelTTF::create(localized(key), Utils::getFontName(), 40);
    if (!label) return;
    label->setHorizontalAlignment(TextAlignment::Center);
    const Size& size = button->getContentSize();
    label->setPosition(Point(size.width / 2, size.height / 2));
    // Only the continue button's label gets a tag, because gainReward has to find it again and
    // change its text on the last step.
    button->addChild(label, 0, tag == 2004 ? kContinueLabelTag : Node::kInvalidTag);
}

void MineLayer::startAdmobLater(float) { startAdmob(); }

void MineLayer::startAdmob() {
    AdmobManager::sharedManager()->showBannerIfAvailable();
}

void MineLayer::leaveAtOnce(float) { goOut(); }

// ---- a step ----

void MineLayer::changeStep() {
    // Starts the step the visit currently points at. It does not advance the index, so
    // progressEnded does that before calling it.
    if (!mVisit) return;
    if (mVisit->step() >= mVisit->stepCount()) {
        // No step left to play: leave, paying nothing more.
        scheduleOnce(selSchedule(&MineLayer::leaveAtOnce), 0);
        return;
    }
    mVisit->startStep(mVisit->step());
    updateRemainingCount();
    // Each step gets a new gauge starting at 0. showProgressAnimation removes the previous one,
    // otherwise they would pile up on the right node.
    if (Sprite* gauge = Sprite::createWithSpriteFrameName("timer_gage.png")) {
        mTimerGauge = ProgressTimer::create(gauge);
        mTimerGauge->setType(ProgressTimer::Type::Radial);
        mTimerGauge->setPercentage(0);
        mTimerGauge->setPosition(kGaugeAt);
        if (mRightNode) mRightNode->addChild(mTimerGauge);
    }
    // Runs on every frame until a pause, a time-out or a broken rock unschedules it.
    schedule(selSchedule(&MineLayer::step));
    schedule(selSchedule(&MineLayer::changeMentionLabelEvery), kHintInterval);
}

void MineLayer::step(float dt) {
    // The running flag is tested as well as the schedule, so a frame that still arrives after the
    // visit has stopped takes no time off it.
    if (!mVisit || !mVisit->running()) return;
    const bool timeUp = mVisit->advance(dt);
    // timeFraction is scaled to the gauge's percent, so 0.25 fills a quarter of the circle.
    if (mTimerGauge) mTimerGauge->setPercentage(mVisit->timeFraction() * 100.f);
    const int left = mVisit->secondsLeft();
    if (mTimeLabel) {
        mTimeLabel->setString(Utils::stringFormat("%d", left));
        mTimeLabel->setVisible(true);
        // The red and white blink starts with five seconds left and repeats every 0.6 s. The tag
        // lookup keeps this per-frame code from stacking a new blink on each call.
        if (left <= 5 && !mTimeLabel->getActionByTag(kTimeBlinkTag)) {
            Action* blink = RepeatForever::create(
                Sequence::create(TintTo::create(0.3f, 255, 0, 0), TintTo::create(0.3f, 255, 255, 255)));
            blink->setTag(kTimeBlinkTag);
            mTimeLabel->runAction(blink);
        }
    }
    // Comes last, so the gauge and the label already show the final values when the time-up panel
    // appears.
    if (timeUp) timeEnded();
}

void MineLayer::timeEnded() {
    if (!mVisit) return;
    // Stopping the visit first makes later taps and pause requests return early. Nothing is paid
    // here, and rewards gained in earlier steps stay with the player.
    mVisit->setRunning(false);
    // The visit counts steps from 0 and the log from 1, so the first step is logged as "1".
    QVGameWebLog::sharedInstance()->log("dia_mine_timeout", "step", std::to_string(mVisit->step() + 1).c_str(),
                                        nullptr);
    if (AnimationManager* manager = timeline()) {
        show(mRewardNode, false);
        show(mTimeUpNode, true);
        manager->runSequence("timeup");
    }
    unschedule(selSchedule(&MineLayer::step));
}

void MineLayer::updateRemainingCount() {
    if (!mVisit) return;
    const std::array<int, 3> digits = mVisit->digits();
    // Each digit picks its picture by value, so a 7 shows "number_7.png".
    for (int i = 0; i < 3; ++i) showFrame(getDigit(i), Utils::stringFormat("number_%d.png", digits[i]));
    // Only the first digit's hop carries the tag, and it guards all three. While it runs, further
    // taps change the digits without starting another hop. The zero offset brings each digit back
    // to where it stood.
    if (mDigit1 && !mDigit1->getActionByTag(kDigitJumpTag)) {
        Action* jump = JumpBy::create(0.15f, Point(0, 0), 5, 1);
        jump->setTag(kDigitJumpTag);
        mDigit1->runAction(jump);
        if (mDigit2) mDigit2->runAction(JumpBy::create(0.15f, Point(0, 0), 5, 1));
        if (mDigit3) mDigit3->runAction(JumpBy::create(0.15f, Point(0, 0), 5, 1));
    }
}

// ---- taps ----

void MineLayer::touchesBegan(Set* touches) {
    // Taps are dropped while the visit is not running, such as during a pause or after a time-out.
    if (!mVisit || !mVisit->running()) return;
    const MineVisit::Tap tap = mVisit->touchesBegan(countOf(touches));
    // The visit decides whether the touches count as a tap. One that does not count has no sound,
    // effect or shake.
    if (!tap.counted) return;
    // One shake at a time: 0.05 s to 5 degrees, to -5 and back to 0. The last turn leaves the rock
    // upright for the next one.
    if (mRockImage && !mRockImage->getActionByTag(kRockShakeTag)) {
        Action* shake = Sequence::create(RotateTo::create(0.05f, 5), RotateTo::create(0.05f, -5),
                                         RotateTo::create(0.05f, 0));
        shake->setTag(kRockShakeTag);
        mRockImage->runAction(shake);
    }
    const std::uint32_t a = Random::next32();
    const std::uint32_t b = Random::next32();
    updateRemainingCount();
    SoundManager::sharedManager()->playFX(FX_MINE);
    // Scatters the effect around the design centre (568, 320), with x from 468 to 667 and y from
    // 220 to 419. The remainder is cast to int before 100 is taken off, because an unsigned 0 -
    // 100 would wrap to a huge number.
    const float x = static_cast<float>(static_cast<int>(a % 200) - 100 + 568);
    const float y = static_cast<float>(static_cast<int>(b % 200) - 100 + 320);
    if (Node* effect = Utils::readNodeFromLayoutFile("effect/effect_rock.ccbi", x, y)) addChild(effect, kEffectZOrder);
    // The timeline plays one shake sequence at a time. mAnimating is set before the sequence
    // starts and cleared by animationCompleted, which is why this layer becomes the manager's
    // delegate here.
    if (!mAnimating) {
        const char* sequence = MineVisit::shakeSequence(Random::next32());
        if (AnimationManager* manager = timeline()) {
            mAnimating = true;
            manager->setDelegate(this);
            manager->runSequence(sequence);
        }
    }
    showFrame(mRockImage, tap.frame);
    if (tap.jump && mRockImage) mRockImage->runAction(JumpBy::create(1.0f, Point(0, 0), 100, 2));
    if (tap.broken) {
        // The clock stops before the reward delay begins, otherwise the step could still time out
        // during the second between breaking the rock and being paid.
        unschedule(selSchedule(&MineLayer::step));
        scheduleOnce(selSchedule(&MineLayer::gainRewardLater), kRewardDelay);
    }
}

void MineLayer::touchesEnded(Set* touches) {
    // Passed on even when the visit is not running, unlike touchesBegan, so the visit also hears
    // of fingers lifted during a pause.
    if (mVisit) mVisit->touchesEnded(countOf(touches));
}

void MineLayer::touchesCancelled(Set* touches) { touchesEnded(touches); }

// The name is ignored: the end of any sequence reported here allows the next shake.
void MineLayer::animationCompleted(const std::string&) { mAnimating = false; }

// ---- rewards and the next rock ----

void MineLayer::gainRewardLater(float) { gainReward(); }

void MineLayer::gainReward() {
    if (!mVisit || !mVisit->validStep()) return;
    DataManager* dm = DataManager::sharedManager();
    // The flag is kept in a local because it is completed at once, before the reward that depends
    // on it is worked out.
    const bool first = dm->isFirstMineReward();
    if (first) dm->completeFirstMineReward();
    const MineProbData prob = MineProbData::from(dm->getMineProbData());
    const int reward = mVisit->reward(prob, Random::next32(), first);
    QVGameWebLog::sharedInstance()->log("clear_dia_mine", "step", std::to_string(mVisit->step() + 1).c_str(), "reward",
                                        std::to_string(reward).c_str(), nullptr);
    // The diamonds are credited before the panel is touched, so the player is paid even if the
    // layer has no timeline and the method returns below.
    dm->gainDiamond(reward, true);
    SoundManager::sharedManager()->playFX(FX_DIALOG);
    if (!timeline()) return;
    const float weight = mVisit->weightDia();
    // Added only for a factor above 1: 1.5 gives "(x1.5)" after the amount. The same suffix
    // follows the total on the last step.
    const std::string suffix = weight > 1.f ? Utils::stringFormat("(x%.1f)", static_cast<double>(weight)) : "";
    auto* line = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, 2005));
    if (line) line->setString(Utils::formatLocalized(localized("format_mine_reward"), reward) + suffix);
    // After the last rock the continue button turns into an exit button, matching onContinue,
    // which leaves in that case. The panel also gets a second line with the visit's total.
    if (mVisit->isLastStep()) {
        if (auto* button = dynamic_cast<MenuItemSprite*>(Utils::getChildByTagRecursive(this, 2004))) {
            if (Sprite* exit = Sprite::createWithSpriteFrameName("btn_exit.png")) button->setNormalImage(exit);
            if (auto* label = dynamic_cast<LabelTTF*>(button->getChildByTag(kContinueLabelTag))) {
                label->setString(localized("btn_exit"));
                // Raised from order 0 so that the text stays in front of the button's children at
                // that order.
                button->reorderChild(label, 2);
            }
        }
        LabelTTF* total = LabelTTF::create(
            Utils::formatLocalized(localized("format_mine_total_reward"), mVisit->totalReward()) + suffix,
            Utils::getFontName(), 50);
        if (total && mRewardNode) {
            total->setHorizontalAlignment(TextAlignment::Center);
            const Point at = line ? line->getPosition() : Point(0, 0);
            // Placed 50 units below the reward line, or below the panel's origin if the layout has
            // no such line.
            total->setPosition(Point(at.x, at.y - 50));
            mRewardNode->addChild(total, 0, kContinueLabelTag);
        }
    }
    show(mRewardNode, true);
    show(mTimeUpNode, false);
    timeline()->runSequence("reward");
}

void MineLayer::onContinue(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // Leaves when there is no further step. Otherwise the panels are hidden, the timeline returns
    // to its default sequence and the next rock is brought in.
    if (!mVisit || mVisit->isLastStep()) {
        goOut();
        return;
    }
    if (AnimationManager* manager = timeline()) {
        show(mRewardNode, false);
        show(mTimeUpNode, false);
        manager->runSequence("Default Timeline");
    }
    showProgressAnimation();
}

void MineLayer::showProgressAnimation() {
    if (!mVisit || !mBgImage) return;
    const Point p = mBgImage->getPosition();
    // The falling piece copies the wall's present texture, so it must be made before the wall is
    // given its new one below.
    if (Sprite* falling = Sprite::createWithTexture(mBgImage->getTexture())) {
        falling->setPosition(p);
        addChild(falling, kFallingRockZOrder);
        // The fall, the fade and the growth run together; the longest, the
        // growth, ends it after 1.7 s.
        FiniteTimeAction* path = Sequence::create(
            {MoveTo::create(0.2f, p + Point(-5, 37)), MoveTo::create(0.2f, p + Point(-6.5f, -40)),
             MoveTo::create(0.3f, p + Point(-21.5f, -19.5f)), MoveTo::create(0.3f, p + Point(-27, -79.5f)),
             MoveTo::create(0.3f, p + Point(-37, -54.5f)), MoveTo::create(0.3f, p + Point(-70, -170.5f))});
        // The path's points are all offsets from the starting position p, not from one another,
        // and take 0.2 + 0.2 + 4 x 0.3 = 1.6 s. The callback follows the whole group and receives
        // the falling sprite, which progressEnded removes.
        falling->runAction(
            Sequence::create(Spawn::create(path, FadeTo::create(0.5f, 0), ScaleBy::create(1.7f, 2)),
                             CallFuncN::create(this, selCallFuncN(&MineLayer::progressEnded))));
    }
    // The visit still points at the broken rock here and moves on only in progressEnded, so the
    // question is about the next step.
    const bool last = mVisit->nextIsLast();
    if (Texture* wall = TextureCache::getInstance()->addImage(last ? "ccbResources/bg_mine03.png"
                                                                   : "ccbResources/bg_mine02.png")) {
        mBgImage->setTexture(wall);
        // The rectangle is set to the new texture's full size, since the two walls need not have
        // the same dimensions.
        mBgImage->setTextureRect(Rect(Point(0, 0), wall->getContentSize()));
    }
    showFrame(mRockImage, last ? "finaldiamond01.png" : "diamond01.png");
    if (mTimeLabel) {
        // The blink may stop halfway through a tint, so the colour is put back to white. Removing
        // it also frees its tag for the next step's last seconds. The label stays hidden until
        // step() writes a new time.
        mTimeLabel->stopAllActions();
        mTimeLabel->setColor(Color3B(255, 255, 255));
        mTimeLabel->setVisible(false);
    }
    if (mTimerGauge) {
        mTimerGauge->removeFromParentAndCleanup(true);
        mTimerGauge = nullptr;
    }
}

void MineLayer::progressEnded(Node* sprite) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
    if (!mVisit) return;
    // The index moves on first, because changeStep starts whichever step the visit points at and
    // leaves if there is none.
    mVisit->startStep(mVisit->step() + 1);
    changeStep();
}

void MineLayer::changeMentionLabelEvery(float) { changeMentionLabel(); }

void MineLayer::changeMentionLabel() {
    if (mMentionLabel) mMentionLabel->setString(localized(MineVisit::hintKey(Random::next32())));
}

// ---- buttons, the back key and leaving ----

void MineLayer::onPause(Object*) {
    // Ignored when already paused or when no step is running, for example after a time-out.
    // isRunning() also proves that mVisit is set, so it is used below without a test.
    if (mPaused || !isRunning()) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    unschedule(selSchedule(&MineLayer::step));
    mVisit->setRunning(false);
    mPaused = true;
    show(mPauseNode, true);
}

void MineLayer::pause() { onPause(nullptr); }

void MineLayer::onResume(Object*) {
    // Works only from a pause. It undoes both halves of onPause, the frame schedule and the
    // running flag, since step() needs both to count time.
    if (!mPaused || !mVisit) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    schedule(selSchedule(&MineLayer::step));
    mVisit->setRunning(true);
    mPaused = false;
    show(mPauseNode, false);
}

void MineLayer::onBackBtnClicked() {
    // The chat gets the key first. Only if it does not use it does the key switch between pause
    // and play.
    if (QVChatManager::OnBackBtn()) return;
    if (mPaused)
        onResume(nullptr);
    else
        onPause(nullptr);
}

void MineLayer::onQuit(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    QVGameMsgBox::sharedInstance()->show(this, MSGBOX_MINE_QUIT, localized("notice").c_str(),
                                         localized("msg_exit_mine").c_str(), localized("ok").c_str(),
                                         localized("cancel").c_str(), nullptr);
}

void MineLayer::onQVGameMsgBoxResult(int tag, int button) {
    // The tag is tested too, so the result of another message box does not end the visit.
    if (tag == MSGBOX_MINE_QUIT && button == 0) goOut();
}

void MineLayer::onQuitTimeUp(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    goOut();
}

void MineLayer::goOut() {
    // Once: a late answer during the cross-fade must not start a second one.
    if (mLeft) return;
    mLeft = true;
    // The ads go before the fade starts, and the flag recorded on entry picks the menu to return
    // to.
    AdmobManager::sharedManager()->hideAll();
    Scene* next = DataManager::sharedManager()->getDidEnterMineFromMainMenu()
                      ? static_cast<Scene*>(MainMenuScene::create())
                      : static_cast<Scene*>(SpecialWorldMenuScene::create());
    if (next) Utils::replaceScene(NoloTransition_CrossFade::create(kFade, next));
}

void MineLayer::onBtnChat(Object*) {
    // The step's clock keeps running under the chat.
    if (ChatButton::open(this, this, getContentSize())) setTouchEnabled(false);
}

// Closing the chat only hides it through its manager, while other dialogs are removed here.
// Touches come back for the chat and the nickname dialog, the two that belong to the chat button.
void MineLayer::onDialogClose(Node* dialog) {
    // Holds the dialog until the method ends, as removing it could otherwise drop the last
    // reference while its own call is still running.
    Ref<Node> keep(dialog);
    if (dialog && dialog->getTag() == QVChatManager::GetChatDialogTag()) {
        QVChatManager::HideChatDialog();
        setTouchEnabled(true);
        return;
    }
    if (dialog && dialog->getTag() == QVChatManager::GetNickNameDialogTag()) {
        setTouchEnabled(true);
        QVChatManager::ResetNickDialog();
    }
    if (dialog) dialog->removeFromParentAndCleanup(true);
}

void MineLayer::onDialogClicked(Node* dialog, int) {
    if (!dialog || dialog->getTag() != QVChatManager::GetNickNameDialogTag()) return;
    Ref<Node> keep(dialog);
    // Touches are enabled before the chat is reopened, because onBtnChat turns them off again if
    // the chat opens. The other way round, taps would reach the rock under the chat.
    setTouchEnabled(true);
    QVChatManager::ResetNickDialog();
    DataManager::sharedManager()->saveUserData(true);
    onBtnChat(nullptr);
    dialog->removeFromParentAndCleanup(true);
}

void MineLayer::onExitTransitionDidStart() {
    // The chat and the ads are shared by the scenes, so they are released as the fade begins
    // instead of at onExit.
    QVChatManager::RemoveChatBar();
    QVChatManager::HideChatDialog();
    AdmobManager* ads = AdmobManager::sharedManager();
    ads->hideAll();
    ads->setDelegate(nullptr);
    BaseLayer::onExitTransitionDidStart();
}

void MineLayer::forgetListeners() {
    AdmobManager* ads = AdmobManager::sharedManager();
    // Cleared only if it is still this layer, because the next scene may have made itself the
    // delegate by the time onExit runs.
    if (ads->getDelegate() == this) ads->setDelegate(nullptr);
    if (AnimationManager* manager = timeline())
        if (manager->getDelegate() == this) manager->setDelegate(nullptr);
}

void MineLayer::onExit() {
    // Drops the timers that may still be pending, such as the delayed reward, the hint change and
    // the banner request.
    unscheduleAllSelectors();
    forgetListeners();
    mBgImage = nullptr;
    BaseLayer::onExit();
}

// ---- layout binding ----

SelMenuHandler MineLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    // The strings are the names the layout file uses for its buttons, so renaming a method must
    // leave them unchanged. An unknown name gives null.
    LAYOUT_MENU_SELECTOR(this, "onPause", MineLayer::onPause);
    LAYOUT_MENU_SELECTOR(this, "onResume", MineLayer::onResume);
    LAYOUT_MENU_SELECTOR(this, "onQuit", MineLayer::onQuit);
    LAYOUT_MENU_SELECTOR(this, "onContinue", MineLayer::onContinue);
    LAYOUT_MENU_SELECTOR(this, "onQuitTimeUp", MineLayer::onQuitTimeUp);
    LAYOUT_MENU_SELECTOR(this, "onBtnChat", MineLayer::onBtnChat);
    return nullptr;
}

SelControlHandler MineLayer::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool MineLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    // Pairs each name in the layout file with its field and node type. A field whose name does not
    // occur stays null, which is why the code above tests these nodes before using them.
    LAYOUT_MEMBER(this, "mBgImage", Sprite, mBgImage);
    LAYOUT_MEMBER(this, "mRockImage", Sprite, mRockImage);
    LAYOUT_MEMBER(this, "mDigit1", Sprite, mDigit1);
    LAYOUT_MEMBER(this, "mDigit2", Sprite, mDigit2);
    LAYOUT_MEMBER(this, "mDigit3", Sprite, mDigit3);
    LAYOUT_MEMBER(this, "mLeftNode", Node, mLeftNode);
    LAYOUT_MEMBER(this, "mRightNode", Node, mRightNode);
    LAYOUT_MEMBER(this, "mPauseNode", Node, mPauseNode);
    LAYOUT_MEMBER(this, "mRewardNode", Node, mRewardNode);
    LAYOUT_MEMBER(this, "mTimeUpNode", Node, mTimeUpNode);
    LAYOUT_MEMBER(this, "mTimeLabel", LabelTTF, mTimeLabel);
    LAYOUT_MEMBER(this, "mMentionLabel", LabelTTF, mMentionLabel);
    LAYOUT_MEMBER(this, "mDiaEffectNode", Node, mDiaEffectNode);
    LAYOUT_MEMBER(this, "mTouchEffectNode", Node, mTouchEffectNode);
    LAYOUT_MEMBER(this, "mDiaEffectLabel", LabelTTF, mDiaEffectLabel);
    LAYOUT_MEMBER(this, "mTouchEffectLabel", LabelTTF, mTouchEffectLabel);
    return false;
}
