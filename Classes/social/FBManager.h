#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FBDelegate.h"
#include "FBUserRaw.h"
#include "FacebookUser.h"
#include "engine/base/Object.h"

namespace engine {
class Dictionary;
class Layer;
}  // namespace engine

class FBManagerTestAccess;

// The Facebook manager: the session, the player's own record and the
// friends' records from the Graph answers, the friend lists the menus show,
// and wall posts. Answers come through the game activity's callbacks; on
// this platform no session opens, so they come only when something delivers
// them. The access token lives only in the current player's record.
class FBManager : public engine::Object {
public:
    static FBManager* sharedManager();
    ~FBManager() override;

    // ---- session and log-in ----
    bool isLoggedIn();
    // A stored player id and an open session.
    bool isSessionActive();
    // Starts a log-in when no session is open; the flag is not used.
    void performLogin(bool flag);
    // Ends an open session and forgets the friends (always); the player's
    // record and the stored id stay.
    void performLogout();
    void setDelegate(FBDelegate* delegate) { mDelegate = delegate; }
    FBDelegate* getDelegate() const { return mDelegate; }
    // The layer Facebook pop-ups would go under; not owned.
    void setParentNode(engine::Layer* node) { mParentNode = node; }
    engine::Layer* getParentNode() const { return mParentNode; }

    // ---- requests ----
    void fetchUserDetail();
    void requestFriendsList();

    // ---- answers, from the activity's callbacks ----
    void onLogin(bool ok, const char* error);
    void onApi(const char* tag, const char* json);
    void onShared(bool ok, const char* text);
    void onAppReqResult(bool ok, const char* text);

    // ---- queries ----
    std::string getCurrUserID() const { return mCurrentUserId; }
    // The player's or a stored friend's name; "" for any other id.
    const char* getUserNameByFBID(const char* fbId) const;
    // A picture file found for the friend in the writable directory, or "".
    const char* getFriendPhotoPath(const char* fbId) const;
    engine::Object* getUserPhoto() const { return mUserPhoto; }
    // Friends with the game, furthest first.
    std::vector<FacebookUser> getInstalledFriendList();
    // The same with the player's record among them.
    std::vector<FacebookUser> getIntalledFriendRankIncludeMe();
    // Friends without the game, in the order first stored.
    std::vector<FacebookUser> getNotInstalledFriendList() const;

    // ---- posts ----
    void showPostDialog(const char* heading, const char* caption, const char* extra, const char* description,
                        const char* picture, const char* link);
    void autoPostOnWall(const char* heading, const char* caption, const char* extra, const char* description,
                        const char* picture, const char* link);

    // ---- not sent in this build ----
    void askHelpTo(std::vector<std::string> fbIds);
    void sendKeyTo(std::vector<std::string> fbIds);
    void sendGiftTo(const char* fbId);
    void sendInviteTo(const char* fbId);
    void postPhoto(const char* path, const char* text);
    void RequestAppAccessToken(std::string appId, std::vector<std::string>* ids);
    // The data sync after a Facebook registration has ended.
    void playerRegisterFinished();

    // ---- the Graph parser ----
    // Appends the member's text (a string), each element as compact JSON (an
    // array), or its compact JSON (anything else); false when the text is no
    // JSON object within 64 levels or has no such member.
    static bool ParseKey(const char* key, const char* json, std::vector<std::string>& out);
    // The rows of an answer: the "data" entries, or the answer itself.
    static std::vector<FBUserRaw> GetUserInfo(const char* json, bool isMe);
    // Null for a row without a usable id (1 to 64 ASCII digits).
    static std::unique_ptr<FBUserRaw> GetUserByOneRow(const std::string& rowJson);

private:
    friend class FBManagerTestAccess;
    FBManager();

    void onGetUserInfo(const FBUserRaw& row);
    void onFetchFriends(bool ok, const std::vector<FBUserRaw>& rows);
    void postOnWall(const char* heading, const char* caption, const char* extra, const char* description,
                    const char* picture, const char* link, bool automatic);
    int progressOf(const FacebookUser& user);
    // The friends who play, and the player too when asked and known, furthest first.
    std::vector<FacebookUser> rankInstalled(bool includeMe);

    engine::Layer* mParentNode = nullptr;
    std::vector<std::string> mFriendIds;
    std::map<std::string, FacebookUser> mFriends;
    engine::Dictionary* mPhotoPaths = nullptr;
    engine::Object* mUserPhoto = nullptr;
    std::string mCurrentUserId;
    FacebookUser mCurrentUser;
    FBDelegate* mDelegate = nullptr;
    bool mReportFriendsFailure = true;

    static FBManager* sSharedManager;
};
