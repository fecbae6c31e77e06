#pragma once

#include "FDFileManager.h"

// The editor's file manager lives for the process; this drops the names and
// cells one test left pending, so the next starts from the constructor's
// state. The game never does this.
class FDFileManagerTestAccess {
public:
    static void reset() {
        FDFileManager* files = FDFileManager::sharedInstance();
        files->mOldName.clear();
        files->mNewName.clear();
        files->mSaveName.clear();
        files->mPendingMap.clear();
    }
    static std::size_t pendingCells() { return FDFileManager::sharedInstance()->mPendingMap.size(); }
};
