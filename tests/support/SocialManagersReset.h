#pragma once

#include "AdmobManager.h"
#include "FBManager.h"
#include "RZImageDownloader.h"
#include "TNKManager.h"

// Each drops its manager and makes a fresh one, so a test starts from the
// constructor's state. The game never does this.
class FBManagerTestAccess {
public:
    static FBManager* reset() {
        if (FBManager* old = FBManager::sSharedManager) {
            FBManager::sSharedManager = nullptr;
            old->release();
        }
        return FBManager::sharedManager();
    }
    static bool reportsFriendsFailure() { return FBManager::sharedManager()->mReportFriendsFailure; }
    static const std::vector<std::string>& friendIds() { return FBManager::sharedManager()->mFriendIds; }
};

class RZImageDownloaderTestAccess {
public:
    // The new one registers itself for tag 0 again.
    static RZImageDownloader* reset() {
        delete RZImageDownloader::sInstance;
        RZImageDownloader::sInstance = nullptr;
        return RZImageDownloader::Inst();
    }
};

class AdmobManagerTestAccess {
public:
    static AdmobManager* reset() {
        delete AdmobManager::sSharedManager;
        AdmobManager::sSharedManager = nullptr;
        return AdmobManager::sharedManager();
    }
};

class TNKManagerTestAccess {
public:
    static TNKManager* reset() {
        if (TNKManager* old = TNKManager::sSharedManager) {
            TNKManager::sSharedManager = nullptr;
            old->release();
        }
        return TNKManager::sharedManager();
    }
    // The dialog the manager answers; nothing in the game sets one.
    static void holdDialog(engine::Node* dialog) { engine::assignRetained(TNKManager::sharedManager()->mDialog, dialog); }
};

// All four at once.
inline void resetSocialManagers() {
    FBManagerTestAccess::reset();
    RZImageDownloaderTestAccess::reset();
    AdmobManagerTestAccess::reset();
    TNKManagerTestAccess::reset();
}
