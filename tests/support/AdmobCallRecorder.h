#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "AdmobManager.h"

// Writes down, while alive, the showing, caching and hiding the ad manager is asked
// for: "cacheAd(kind)", "hideAd(kind)", "hideAll()", "showAd(kind)". It is the manager's call
// listener for its lifetime and gives the previous one back when it goes.
class AdmobCallRecorder final : public AdmobManager::CallListener {
public:
    AdmobCallRecorder() : previous_(AdmobManager::sharedManager()->getCallListener()) {
        AdmobManager::sharedManager()->setCallListener(this);
    }
    ~AdmobCallRecorder() { AdmobManager::sharedManager()->setCallListener(previous_); }
    AdmobCallRecorder(const AdmobCallRecorder&) = delete;
    AdmobCallRecorder& operator=(const AdmobCallRecorder&) = delete;

    void onCacheAd(const std::string& kind) override { calls_.push_back("cacheAd(" + kind + ")"); }
    void onHideAd(const std::string& kind) override { calls_.push_back("hideAd(" + kind + ")"); }
    void onShowAd(const std::string& kind) override { calls_.push_back("showAd(" + kind + ")"); }
    void onHideAll() override { calls_.push_back("hideAll()"); }

    const std::vector<std::string>& calls() const { return calls_; }
    bool called(const std::string& call) const { return std::find(calls_.begin(), calls_.end(), call) != calls_.end(); }
    void clear() { calls_.clear(); }

private:
    AdmobManager::CallListener* previous_;
    std::vector<std::string> calls_;
};
