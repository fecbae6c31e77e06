#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

// A framed friend's picture ("pic_border.png" over "user.png" until the
// picture has come), made in code by the screens that place friends. It can
// cycle through several friends' pictures, one every 1.5 s.
class FBFriendPhoto : public engine::ColoredNode {
public:
    static FBFriendPhoto* create() { return engine::createAutoreleased<FBFriendPhoto>(); }
    bool init() override { return ColoredNode::init(); }
    void onEnter() override;

    // The argument is a Facebook id; nothing is shown before the node has
    // entered the stage.
    void setPhotoPath(const char* fbId);
    void setFBID(std::string fbId) { mFBID = std::move(fbId); }
    std::string getFBID() const { return mFBID; }
    // Shows the first id at once and the next every 1.5 s, round; an empty
    // list stops the cycling.
    void setMultiPhoto(std::vector<std::string> fbIds);
    bool containsFBID(const char* fbId) const;
    // The id at the cursor.
    std::string getCurrentPhotoID() const;
    bool isMultiPhoto() const { return !mFBIds.empty(); }

    engine::Sprite* getHolder() const { return mHolder; }

private:
    void changePhoto(float dt);

    engine::Ref<engine::Sprite> mHolder;
    std::string mFBID;
    std::vector<std::string> mFBIds;
    int mCursor = 0;
};
