#pragma once

// The Facebook bridge of the Facebook manager. Empty on this platform: the
// player is never logged in, so the Facebook features stay idle.
class FBUIBridge {
public:
    static FBUIBridge* sharedManager();

    void Login();
    void Logout();
    bool IsLoggedIn();
    const char* GetAccessToken();
    void Api(const char* path, const char* method, const char* paramName, const char* paramValue, const char* tag);
    void PostOnWall(const char* caption, const char* description, const char* link, const char* picture);
    void AppRequestGift(int count, const char** userIds, const char* title, const char* message, const char* data);
    bool CheckPermission(const char* permission);

private:
    FBUIBridge() = default;
};
