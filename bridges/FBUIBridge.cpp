/*
 * Passes each Facebook request to the seam when one is set. Without a seam requests do nothing,
 * and the questions answer false or null.
 */
#include "FBUIBridge.h"

FBUIBridge* FBUIBridge::sharedManager() {
    static FBUIBridge* instance = new FBUIBridge();
    return instance;
}

void FBUIBridge::Login() {
    if (mSeam) mSeam->Login();
}

void FBUIBridge::Logout() {
    if (mSeam) mSeam->Logout();
}

bool FBUIBridge::IsLoggedIn() { return mSeam && mSeam->IsLoggedIn(); }

const char* FBUIBridge::GetAccessToken() {
    if (!mSeam) return nullptr;
    const std::optional<std::string> token = mSeam->GetAccessToken();
    if (!token) return nullptr;
    // Copied into a member because the optional dies on return. The next call that gets a token
    // overwrites it, which can leave earlier pointers dangling.
    mToken = *token;
    return mToken.c_str();
}

void FBUIBridge::Api(const char* path, const char* method, const char* paramName, const char* paramValue,
                     const char* tag) {
    if (mSeam) mSeam->Api(path, method, paramName, paramValue, tag);
}

void FBUIBridge::PostOnWall(const char* caption, const char* description, const char* link, const char* picture) {
    if (mSeam) mSeam->PostOnWall(caption, description, link, picture);
}

void FBUIBridge::AppRequestGift(int, const char**, const char*, const char*, const char*) {}

// Asked only while logged in, which never happens here.
bool FBUIBridge::CheckPermission(const char* permission) { return mSeam && mSeam->CheckPermission(permission); }
