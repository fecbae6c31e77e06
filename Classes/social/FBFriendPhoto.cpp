/*
 * Draws a framed picture and, given several ids, steps through them on a timer. A holder sprite
 * made on the first onEnter carries the picture, and a cursor into the id list picks the next one.
 */
#include "FBFriendPhoto.h"

#include <algorithm>

#include "RZImageSprite.h"

using namespace engine;

namespace {
constexpr float kChangeInterval = 1.5f;
}

void FBFriendPhoto::onEnter() {
    ColoredNode::onEnter();
    // Coming back on the stage keeps the holder and its frame.
    if (mHolder) return;
    mHolder = Sprite::createWithSpriteFrameName("user.png");
    if (mHolder) {
        mHolder->setPosition(Point(0, 0));
        addChild(mHolder);
    }
    // Added after the holder, so the border is drawn above it and above the pictures placed inside
    // it.
    if (Sprite* border = Sprite::createWithSpriteFrameName("pic_border.png")) {
        border->setPosition(Point(0, 0));
        addChild(border);
    }
}

void FBFriendPhoto::setPhotoPath(const char* fbId) {
    if (!mHolder) return;
    // Clears the former picture so they do not stack; the holder's own frame stays visible
    // meanwhile.
    mHolder->removeAllChildren();
    RZImageSprite::createWithRZInfo(mHolder, RZImageSprite::photoUrl(fbId ? fbId : ""));
}

void FBFriendPhoto::setMultiPhoto(std::vector<std::string> fbIds) {
    mFBIds = std::move(fbIds);
    mCursor = 0;
    const SelSchedule change = static_cast<SelSchedule>(&FBFriendPhoto::changePhoto);
    if (mFBIds.empty()) {
        // The timer would index an empty list.
        unschedule(change);
        return;
    }
    setPhotoPath(mFBIds.front().c_str());
    schedule(change, kChangeInterval);
}

void FBFriendPhoto::changePhoto(float) {
    if (mFBIds.empty()) return;
    if (mCursor < 0 || mCursor >= static_cast<int>(mFBIds.size())) mCursor = 0;
    setPhotoPath(mFBIds[mCursor].c_str());
    // Wraps round: with three ids the cursor runs 0, 1, 2, 0.
    mCursor = (mCursor + 1) % static_cast<int>(mFBIds.size());
}

bool FBFriendPhoto::containsFBID(const char* fbId) const {
    return fbId && std::find(mFBIds.begin(), mFBIds.end(), fbId) != mFBIds.end();
}

std::string FBFriendPhoto::getCurrentPhotoID() const {
    // An empty list also ends here, since cursor 0 is not below size 0.
    if (mCursor < 0 || mCursor >= static_cast<int>(mFBIds.size())) return "";
    return mFBIds[mCursor];
}
