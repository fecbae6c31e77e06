#include "FBUIBridge.h"

FBUIBridge* FBUIBridge::sharedManager() {
    static FBUIBridge* instance = new FBUIBridge();
    return instance;
}

void FBUIBridge::Login() {}
void FBUIBridge::Logout() {}
bool FBUIBridge::IsLoggedIn() { return false; }
const char* FBUIBridge::GetAccessToken() { return nullptr; }
void FBUIBridge::Api(const char*, const char*, const char*, const char*, const char*) {}
void FBUIBridge::PostOnWall(const char*, const char*, const char*, const char*) {}
void FBUIBridge::AppRequestGift(int, const char**, const char*, const char*, const char*) {}
// Asked only while logged in, which never happens here.
bool FBUIBridge::CheckPermission(const char*) { return false; }
