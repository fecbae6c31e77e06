#pragma once

#include "FBDelegate.h"

namespace engine {
class Node;
}

// The Facebook manager. Interim: just what the game activity's callbacks
// reach; the full manager replaces it.
class FBManager {
public:
    static FBManager* sharedManager();

    void setDelegate(FBDelegate* delegate) { mDelegate = delegate; }
    FBDelegate* getDelegate() const { return mDelegate; }
    // The node photo cells hang under; not owned.
    void setParentNode(engine::Node* node) { mParentNode = node; }
    engine::Node* getParentNode() const { return mParentNode; }
    // Interim: no Facebook session yet.
    bool isSessionActive() const { return false; }

    void onLogin(bool ok, const char* error);
    void onShared(bool ok, const char* text);
    void onAppReqResult(bool ok, const char* text);
    void onApi(const char* tag, const char* json);

private:
    FBManager() = default;
    FBDelegate* mDelegate = nullptr;
    engine::Node* mParentNode = nullptr;
};
