#pragma once

#include <string>
#include <vector>

#include "FBDelegate.h"
#include "FacebookUser.h"

namespace engine {
class Node;
}

// The Facebook manager. Interim: just what the game activity's callbacks
// reach; the full manager replaces it.
class FBManager {
public:
    // Hears the requests the interim manager takes no action on yet, so that
    // they can be watched.
    class CallListener {
    public:
        virtual void onFetchUserDetail() = 0;
        virtual void onPerformLogin(bool flag) = 0;
        virtual void onPerformLogout() = 0;
        virtual void onShowPostDialog(const std::string& /*name*/, const std::string& /*caption*/,
                                      const std::string& /*text3*/, const std::string& /*description*/,
                                      const std::string& /*picture*/, const std::string& /*link*/) {}

    protected:
        ~CallListener() = default;
    };

    static FBManager* sharedManager();

    void setDelegate(FBDelegate* delegate) { mDelegate = delegate; }
    FBDelegate* getDelegate() const { return mDelegate; }
    // The node photo cells hang under; not owned.
    void setParentNode(engine::Node* node) { mParentNode = node; }
    engine::Node* getParentNode() const { return mParentNode; }
    // Interim: no Facebook session yet.
    bool isSessionActive() const { return false; }
    // Interim: nobody is logged in.
    std::string getCurrUserID() const { return ""; }
    // Interim: no friends are known, so none has the game.
    std::vector<FacebookUser> getInstalledFriendList() const { return {}; }
    // Sends nothing and nothing answers.
    void askHelpTo(const std::vector<std::string>& /*facebookIds*/) {}
    // Interim: no friends are known, so no id has a name.
    std::string getUserNameByFBID(const std::string& /*facebookId*/) const { return ""; }
    // Interim: passed on to the call listener, if any, and nothing else.
    void fetchUserDetail();
    void performLogin(bool flag);
    void performLogout();
    // Interim: no session ever opens, so nothing is posted; passed on to the
    // call listener, if any.
    void showPostDialog(const std::string& name, const std::string& caption, const std::string& text3,
                        const std::string& description, const std::string& picture, const std::string& link);
    // Replaces the call listener; null for none.
    void setCallListener(CallListener* listener) { mCallListener = listener; }
    CallListener* getCallListener() const { return mCallListener; }

    // Sends nothing and nothing answers; interim: counted, for tests.
    void sendInviteTo(const std::string& /*facebookId*/) { ++mSendInviteToCalls; }
    int getSendInviteToCalls() const { return mSendInviteToCalls; }

    // Interim: the player server's Facebook registration sync has ended; only
    // counted, for tests, until the full manager acts on it.
    void playerRegisterFinished() { ++mPlayerRegisterFinishedCalls; }
    int getPlayerRegisterFinishedCalls() const { return mPlayerRegisterFinishedCalls; }

    void onLogin(bool ok, const char* error);
    void onShared(bool ok, const char* text);
    void onAppReqResult(bool ok, const char* text);
    void onApi(const char* tag, const char* json);

private:
    FBManager() = default;
    FBDelegate* mDelegate = nullptr;
    engine::Node* mParentNode = nullptr;
    CallListener* mCallListener = nullptr;
    int mPlayerRegisterFinishedCalls = 0;
    int mSendInviteToCalls = 0;
};
