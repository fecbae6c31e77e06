/*
 * Fills and animates the popup shown after a stage clear. The caller hands over the time through
 * setClearTime, which gathers the stored record and the friends' best, lets GameResultComparison
 * decide whose record counts, and writes the rows. That step also sets the two flags
 * scheduleAnimation reads, so it has to come first. Entering the scene applies fonts and fixed
 * titles and pops the dialog open, while the buttons only pass the choice on to the delegate.
 */
#include "GameResultDialog.h"

#include "DataManager.h"
#include "FBManager.h"
#include "GameLayer.h"
#include "PlayerAPIManager.h"
#include "RZImageSprite.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

using namespace engine;

namespace {

// A label the layout file did not bind is skipped, here and in setLocalized.
void setText(LabelTTF* label, const std::string& text) {
    if (label) label->setString(text);
}

void setLocalized(LabelTTF* label, const char* key) {
    if (label) label->setString(DataManager::sharedManager()->getLocalizedString(key));
}

void takeGameFont(Node* parent) {
    if (!parent) return;
    // Reaches direct children only, which is why onEnter calls it a second time for the label
    // group.
    for (Node* child : parent->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(Utils::getFontName());
}

}  // namespace

// At most one of newOwnBest and beaten comes back true, because each outcome sets just its own
// flag. A missing record, passed as -1, fails the test against 0 and counts as absent.
GameResultComparison GameResultComparison::compare(float t, float ownBest, float friendBest,
                                                   const std::string& friendId, const std::string& playerId,
                                                   const std::string& noRecord) {
    GameResultComparison out;
    out.clearTime = GameLayer::formatPlayTime(t);
    const bool own = ownBest > 0;
    const bool friends = friendBest > 0;
    out.myBest = own ? GameLayer::formatPlayTime(ownBest) : noRecord;
    if (!own && !friends) {
        out.best = noRecord;
        // The first record of all leaves holder unset, so setClearTime skips the best holder's
        // name and photo but still fills the player's row.
        out.newOwnBest = true;
        return out;
    }
    // A tie goes to the friend.
    if (friends && (!own || ownBest >= friendBest)) {
        out.holder = friendId;
        // With an own best of 15, a friend's best of 12 and a clear in 11.5, the friend is the
        // holder and beaten is true. The best shown is still the old 12, since this clear's time
        // goes into the player's row.
        out.beaten = t < friendBest;
        out.best = GameLayer::formatPlayTime(friendBest);
    } else {
        out.holder = playerId;
        // The comparison is strict: equalling an own best of 10 is no new record.
        out.newOwnBest = t < ownBest;
        out.best = GameLayer::formatPlayTime(ownBest);
    }
    return out;
}

bool GameResultDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mTitleLabel", LabelTTF, mTitleLabel);
    LAYOUT_MEMBER(this, "mClearRecordTitle", LabelTTF, mClearRecordTitle);
    LAYOUT_MEMBER(this, "mMyBestRecordTitle", LabelTTF, mMyBestRecordTitle);
    LAYOUT_MEMBER(this, "mClearTimeLabel", LabelTTF, mClearTimeLabel);
    LAYOUT_MEMBER(this, "mMyBestRecordLabel", LabelTTF, mMyBestRecordLabel);
    LAYOUT_MEMBER(this, "mBestRecordLabel", LabelTTF, mBestRecordLabel);
    LAYOUT_MEMBER(this, "mBestNameLabel", LabelTTF, mBestNameLabel);
    LAYOUT_MEMBER(this, "mPhoto", Sprite, mPhoto);
    LAYOUT_MEMBER(this, "mNewImage", Sprite, mNewImage);
    LAYOUT_MEMBER(this, "mBestRecordLabel2", LabelTTF, mBestRecordLabel2);
    LAYOUT_MEMBER(this, "mBestNameLabel2", LabelTTF, mBestNameLabel2);
    LAYOUT_MEMBER(this, "mPhoto2", Sprite, mPhoto2);
    LAYOUT_MEMBER(this, "mPrevBestLabel", LabelTTF, mPrevBestLabel);
    LAYOUT_MEMBER(this, "mPrevBestNameLabel", LabelTTF, mPrevBestNameLabel);
    LAYOUT_MEMBER(this, "mRetryLabel", LabelTTF, mRetryLabel);
    LAYOUT_MEMBER(this, "mNextStageLabel", LabelTTF, mNextStageLabel);
    return false;
}

SelMenuHandler GameResultDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onRetry", GameResultDialog::onRetry);
    LAYOUT_MENU_SELECTOR(this, "onNextStage", GameResultDialog::onNextStage);
    return nullptr;
}

void GameResultDialog::animationCompleted(const std::string&) {}

void GameResultDialog::onEnter() {
    ColoredNode::onEnter();
    takeGameFont(this);
    takeGameFont(getChildByTag(kLabelGroupTag));
    setLocalized(mTitleLabel, "title_best_record");
    setLocalized(mClearRecordTitle, "title_clear_time");
    setLocalized(mMyBestRecordTitle, "title_my_best_record");
    setLocalized(mRetryLabel, "retry");
    setLocalized(mNextStageLabel, "next_stage");

    // Starts invisible at scale 0, waits 1 second and bounces to full size in 0.4, so the idle
    // timeline begins about 1.4 seconds after entry.
    setScale(0.f);
    runAction(Sequence::create(DelayTime::create(1.f), EaseBounceOut::create(ScaleTo::create(0.4f, 1.f)),
                               CallFunc::create(this, selCallFunc(&GameResultDialog::onOpened))));
}

void GameResultDialog::onExit() {
    // The manager does not keep its listener.
    if (AnimationManager* manager = AnimationManager::fromNode(this))
        if (manager->getDelegate() == this) manager->setDelegate(nullptr);
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

void GameResultDialog::onOpened() {
    runTimeline("idle");
}

void GameResultDialog::runTimeline(const std::string& name) {
    AnimationManager* manager = AnimationManager::fromNode(this);
    if (!manager) return;
    manager->setDelegate(this);
    manager->runSequence(name);
}

// Call this before the new time is stored as the stage's record. Otherwise the time would be
// compared with itself, and the strict test would report no new own best.
void GameResultDialog::setClearTime(float seconds) {
    DataManager* dm = DataManager::sharedManager();
    FBManager* fb = FBManager::sharedManager();
    const std::string uid = GameLayer::currentStageUid();
    const std::pair<std::string, float> friends =
        PlayerAPIManager::sharedManager()->getFriendIDAndBestScoreForStage(uid);
    const std::string player = fb->getCurrUserID();
    const GameResultComparison c = GameResultComparison::compare(seconds, dm->getClearRecord(uid), friends.second,
                                                                 friends.first, player,
                                                                 dm->getLocalizedString("no_record"));
    mNewOwnBest = c.newOwnBest;
    mBeaten = c.beaten;

    setText(mClearTimeLabel, c.clearTime);
    setText(mMyBestRecordLabel, c.myBest);
    setText(mBestRecordLabel, c.best);
    if (c.holder) {
        if (mNewImage) mNewImage->setVisible(c.newOwnBest);
        setText(mBestNameLabel, fb->getUserNameByFBID(c.holder->c_str()));
        RZImageSprite::createWithRZInfo(mPhoto, RZImageSprite::photoUrl(*c.holder));
    }
    if (c.showPlayerRow()) {
        RZImageSprite::createWithRZInfo(mPhoto2, RZImageSprite::photoUrl(player));
        setText(mBestNameLabel2, fb->getUserNameByFBID(player.c_str()));
        setText(mBestRecordLabel2, c.clearTime);
        // Inside this branch, no new own best means the friends' best was beaten, so the holder is
        // the friend whose record has just fallen. The line names that friend as the previous
        // best.
        if (!c.newOwnBest && c.holder)
            setText(mPrevBestLabel, Utils::stringFormat("%s : %s", dm->getLocalizedString("last_best_record").c_str(),
                                                        fb->getUserNameByFBID(c.holder->c_str())));
    }
}

void GameResultDialog::scheduleAnimation() {
    // Without a record nothing is scheduled, and the dialog stays with its idle timeline.
    if (mBeaten || mNewOwnBest) scheduleOnce(selSchedule(&GameResultDialog::onRecordAnimation), kRecordAnimationDelay);
}

void GameResultDialog::onRecordAnimation(float) {
    // Since one of the flags was set when this was scheduled, not beaten here means a new own
    // best.
    runTimeline(mBeaten ? "best" : "new");
}

// The dialog does not close itself; it passes itself along so that the delegate can remove it.
// Without a delegate the button does nothing, and the same holds for onNextStage.
void GameResultDialog::onRetry(Object*) {
    if (mDelegate) mDelegate->onGameResultRetry(this);
}

void GameResultDialog::onNextStage(Object*) {
    if (mDelegate) mDelegate->onGameResultNext(this);
}
