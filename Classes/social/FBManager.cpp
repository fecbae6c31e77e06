#include "FBManager.h"

// Interim: forwards the log-in and wall-post results to the listener.

FBManager* FBManager::sharedManager() {
    static FBManager* instance = new FBManager();
    return instance;
}

void FBManager::onLogin(bool ok, const char* error) {
    if (mDelegate) mDelegate->fbLoginCallback(ok, error ? error : "");
}

void FBManager::onShared(bool ok, const char*) {
    if (mDelegate) mDelegate->fbPostWallCompleted(ok);
}

void FBManager::onAppReqResult(bool, const char*) {}

void FBManager::onApi(const char*, const char*) {}

void FBManager::fetchUserDetail() {
    if (mCallListener) mCallListener->onFetchUserDetail();
}

void FBManager::performLogin(bool flag) {
    if (mCallListener) mCallListener->onPerformLogin(flag);
}

void FBManager::showPostDialog(const std::string& name, const std::string& caption, const std::string& text3,
                               const std::string& description, const std::string& picture, const std::string& link) {
    if (mCallListener) mCallListener->onShowPostDialog(name, caption, text3, description, picture, link);
}

void FBManager::performLogout() {
    if (mCallListener) mCallListener->onPerformLogout();
}
