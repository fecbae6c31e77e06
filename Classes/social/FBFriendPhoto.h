#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Node.h"

// A friend's picture on a list. Interim: a coloured node that keeps which
// friend (or friends, for a cycling picture) it stands for and which one it
// shows; the picture itself, its frame and the cycling come with the full
// friend rows, which replace this class.
class FBFriendPhoto : public engine::ColoredNode {
public:
    static FBFriendPhoto* create() { return engine::createAutoreleased<FBFriendPhoto>(); }
    bool init() override;

    void setFBID(const std::string& id) { mFBID = id; }
    const std::string& getFBID() const { return mFBID; }
    // Shows that friend's picture (none is loaded yet); every call counts.
    void setPhotoPath(const std::string& facebookId);
    // Cycles through these friends, the first shown first.
    void setMultiPhoto(const std::vector<std::string>& ids);
    bool containsFBID(const std::string& id) const;
    const std::string& getCurrentPhotoID() const { return mCurrentPhotoID; }

    const std::vector<std::string>& getMultiPhotoIDs() const { return mMultiPhotoIDs; }
    bool isMultiPhoto() const { return !mMultiPhotoIDs.empty(); }
    int getPhotoPathCalls() const { return mPhotoPathCalls; }

private:
    std::string mFBID;
    std::string mCurrentPhotoID;
    std::vector<std::string> mMultiPhotoIDs;
    int mPhotoPathCalls = 0;
};
