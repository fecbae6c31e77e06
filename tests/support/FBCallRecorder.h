#pragma once

#include <string>
#include <vector>

#include "FBManager.h"

// Writes down, while alive, the requests the Facebook manager is given:
// "fetchUserDetail()", "performLogin(true|false)", "performLogout()",
// "showPostDialog(name|caption|text3|description|picture|link)". It is
// the manager's call listener for its lifetime and gives the previous one
// back when it goes.
class FBCallRecorder final : public FBManager::CallListener {
public:
    FBCallRecorder() : previous_(FBManager::sharedManager()->getCallListener()) {
        FBManager::sharedManager()->setCallListener(this);
    }
    ~FBCallRecorder() { FBManager::sharedManager()->setCallListener(previous_); }
    FBCallRecorder(const FBCallRecorder&) = delete;
    FBCallRecorder& operator=(const FBCallRecorder&) = delete;

    void onFetchUserDetail() override { calls_.push_back("fetchUserDetail()"); }
    void onPerformLogin(bool flag) override { calls_.push_back(flag ? "performLogin(true)" : "performLogin(false)"); }
    void onPerformLogout() override { calls_.push_back("performLogout()"); }
    void onShowPostDialog(const std::string& name, const std::string& caption, const std::string& text3,
                          const std::string& description, const std::string& picture,
                          const std::string& link) override {
        calls_.push_back("showPostDialog(" + name + "|" + caption + "|" + text3 + "|" + description + "|" + picture +
                         "|" + link + ")");
    }

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    FBManager::CallListener* previous_;
    std::vector<std::string> calls_;
};
