/*
 * Shows one friend in the ranking and keeps its send button in step with the gift state. The
 * layout reader supplies the fixed nodes, while markers, waiting time and own-row border are made
 * here and found again by tag, so repeated calls change the row instead of piling up nodes. The id
 * drives the picture, the gift check and the highlight, so it must be set before the row enters
 * the stage or checkGiftAvailable runs.
 */
#include "FBFriendCell.h"

#include "DataManager.h"
#include "FBManager.h"
#include "FBRowSupport.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

constexpr float kTimeFontSize = 40.f;
const Point kDiamondAt(60, 45);
const Point kArrowAt(110, 45);

// Takes away one node with the tag and does nothing when there is none, so callers need not know
// the row's present state.
void removeTagged(Node* node, int tag) {
    if (Node* found = Utils::getChildByTagRecursive(node, tag)) found->removeFromParent();
}

// Adds a sprite of the frame under the tag unless one is there.
void addMarker(Node* button, const char* frame, const Point& at, int tag) {
    if (Utils::getChildByTagRecursive(button, tag)) return;
    Sprite* marker = Sprite::createWithSpriteFrameName(frame);
    // A frame that cannot be made leaves the button without that marker; the next call tries
    // again.
    if (!marker) return;
    marker->setPosition(at);
    marker->setTag(tag);
    button->addChild(marker);
}

}  // namespace

FBFriendCell* FBFriendCell::create() { return createAutoreleased<FBFriendCell>(); }

FBFriendCell::~FBFriendCell() { log(LogLevel::Debug, "FBFriendCell", "~FBFriendCell"); }

bool FBFriendCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mMedalImage", Sprite, mMedalImage);
    LAYOUT_MEMBER(this, "mRankLabel", LabelTTF, mRankLabel);
    LAYOUT_MEMBER(this, "mFriendPhoto", Sprite, mFriendPhoto);
    LAYOUT_MEMBER(this, "mFriendNameLabel", LabelTTF, mFriendNameLabel);
    LAYOUT_MEMBER(this, "mChallangingLabel", LabelTTF, mChallangingLabel);
    LAYOUT_MEMBER(this, "mSendBtnImage", Sprite, mSendBtnImage);
    return false;
}

void FBFriendCell::onEnter() {
    ColoredNode::onEnter();
    fbrow::takeFont(this);
    fbrow::showFriendPicture(mFriendPhoto, mFBID);
}

void FBFriendCell::onExit() {
    fbrow::leave(this);
    ColoredNode::onExit();
}

void FBFriendCell::setName(std::string name) { fbrow::setText(mFriendNameLabel, name); }
void FBFriendCell::setStage(std::string stage) { fbrow::setText(mChallangingLabel, stage); }
void FBFriendCell::setFBID(const char* fbId) { mFBID = fbId ? fbId : ""; }
void FBFriendCell::setPhoto(std::string) {}
void FBFriendCell::setDefaultPhoto() { fbrow::replaceWithDefaultPhoto(this, mFriendPhoto); }

void FBFriendCell::setRanking(int rank) {
    static const char* const kMedals[] = {"medal01.png", "medal02.png", "medal03.png"};
    // Rank 0 gives medal01.png and the text "1", rank 2 gives medal03.png and "3"; rank 3 or -1
    // hides both. The check also keeps the index inside kMedals.
    const bool medal = rank >= 0 && rank < 3;
    if (mMedalImage) {
        // Visibility is written in both cases, so a row that goes from rank 1 to rank 5 loses its
        // old medal.
        mMedalImage->setVisible(medal);
        if (medal) fbrow::showFrame(mMedalImage, kMedals[rank]);
    }
    if (mRankLabel) {
        mRankLabel->setVisible(medal);
        if (medal) mRankLabel->setString(std::to_string(rank + 1));
    }
}

// Switches the row between the player's own look and a friend's look, and can be called again in
// either direction. Going back to a friend restores the button and drops the border but not the
// gift markers, so checkGiftAvailable has to follow.
void FBFriendCell::setIsMyCell(bool mine) {
    if (mine) {
        if (mSendBtnImage) {
            removeTagged(mSendBtnImage, FRIEND_CELL_TAG_DIAMOND);
            removeTagged(mSendBtnImage, FRIEND_CELL_TAG_ARROW);
            removeTagged(mSendBtnImage, FRIEND_CELL_TAG_TIME);
            // Zero opacity keeps the button node in place, ready for the other branch to bring it
            // back.
            mSendBtnImage->setOpacity(0);
        }
        // A border from an earlier call is kept rather than covered by a second one.
        if (Utils::getChildByTagRecursive(this, FRIEND_CELL_TAG_MY_BORDER)) return;
        if (Sprite* border = Sprite::createWithSpriteFrameName("bar_border.png")) {
            border->setPosition(Point(0, 0));
            border->setScale(2.f);
            border->setTag(FRIEND_CELL_TAG_MY_BORDER);
            addChild(border);
        }
        return;
    }
    if (mSendBtnImage) mSendBtnImage->setOpacity(255);
    removeTagged(this, FRIEND_CELL_TAG_MY_BORDER);
}

void FBFriendCell::checkGiftAvailable() {
    if (!mSendBtnImage) return;
    DataManager* dm = DataManager::sharedManager();
    if (dm->canSendGiftToFriend(mFBID.c_str())) {
        addMarker(mSendBtnImage, "diamond.png", kDiamondAt, FRIEND_CELL_TAG_DIAMOND);
        addMarker(mSendBtnImage, "arrow.png", kArrowAt, FRIEND_CELL_TAG_ARROW);
        // The gift markers and the waiting time exclude each other: each branch clears what the
        // other one adds.
        removeTagged(mSendBtnImage, FRIEND_CELL_TAG_TIME);
        return;
    }
    removeTagged(mSendBtnImage, FRIEND_CELL_TAG_DIAMOND);
    removeTagged(mSendBtnImage, FRIEND_CELL_TAG_ARROW);
    const std::string text = dm->getRemaingTimeToSendGift(mFBID.c_str());
    // An existing time label gets the new text, so refreshing the row does not create a label each
    // time.
    if (auto* time = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(mSendBtnImage, FRIEND_CELL_TAG_TIME))) {
        time->setString(text);
        return;
    }
    LabelTTF* time = LabelTTF::create(text, Utils::getFontName(), kTimeFontSize, Size(0, 0), TextAlignment::Center,
                                      VerticalTextAlignment::Center);
    if (!time) return;
    const Size button = mSendBtnImage->getContentSize();
    // Child positions count from the button's own corner, so half its size is its middle.
    time->setPosition(Point(button.width / 2, button.height / 2));
    time->setTag(FRIEND_CELL_TAG_TIME);
    mSendBtnImage->addChild(time);
}

void FBFriendCell::onHighlight() {
    // The player's own row has a transparent button, so there is nothing to scale.
    if (mFBID == FBManager::sharedManager()->getCurrUserID()) return;
    fbrow::scaleTo(mSendBtnImage, fbrow::kHighlightScale);
}

void FBFriendCell::onUnHighlight() {
    if (mFBID == FBManager::sharedManager()->getCurrUserID()) return;
    fbrow::scaleTo(mSendBtnImage, 1.f);
}
