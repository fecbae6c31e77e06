#include "FBFriendPhoto.h"

#include <algorithm>

namespace {
// The size of the bordered picture the full class draws.
constexpr float kPhotoSize = 50.f;
}  // namespace

bool FBFriendPhoto::init() {
    if (!ColoredNode::init()) return false;
    setContentSize(engine::Size(kPhotoSize, kPhotoSize));
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setColor(engine::Color3B(255, 255, 255));
    return true;
}

void FBFriendPhoto::setPhotoPath(const std::string& facebookId) {
    ++mPhotoPathCalls;
    mCurrentPhotoID = facebookId;
}

void FBFriendPhoto::setMultiPhoto(const std::vector<std::string>& ids) {
    mMultiPhotoIDs = ids;
    mCurrentPhotoID = ids.empty() ? "" : ids.front();
}

bool FBFriendPhoto::containsFBID(const std::string& id) const {
    if (!mMultiPhotoIDs.empty()) return std::find(mMultiPhotoIDs.begin(), mMultiPhotoIDs.end(), id) != mMultiPhotoIDs.end();
    return id == mFBID;
}
