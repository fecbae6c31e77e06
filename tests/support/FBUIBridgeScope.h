#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FBUIBridge.h"

namespace testsupport {

// Stands in for the Facebook layer while alive: answers IsLoggedIn,
// GetAccessToken and CheckPermission as set (by default as the platform
// does: no session, no token, no permission) and writes down every Login,
// Logout, Api and PostOnWall, arguments joined by "|" ("Api(me|GET|fields|...|me)").
// Gives the previous stand-in back when it goes.
class FBUIBridgeScope final : public FBUIBridge::Seam {
public:
    FBUIBridgeScope() : previous_(FBUIBridge::sharedManager()->getSeam()) { FBUIBridge::sharedManager()->setSeam(this); }
    ~FBUIBridgeScope() { FBUIBridge::sharedManager()->setSeam(previous_); }
    FBUIBridgeScope(const FBUIBridgeScope&) = delete;
    FBUIBridgeScope& operator=(const FBUIBridgeScope&) = delete;

    bool loggedIn = false;
    std::optional<std::string> token;
    bool permitted = false;
    // How often the session was asked about.
    int loggedInQuestions = 0;

    void Login() override { calls_.push_back("Login()"); }
    void Logout() override { calls_.push_back("Logout()"); }
    bool IsLoggedIn() override {
        ++loggedInQuestions;
        return loggedIn;
    }
    std::optional<std::string> GetAccessToken() override { return token; }
    void Api(const char* path, const char* method, const char* paramName, const char* paramValue,
             const char* tag) override {
        calls_.push_back("Api(" + join({path, method, paramName, paramValue, tag}) + ")");
    }
    void PostOnWall(const char* caption, const char* description, const char* link, const char* picture) override {
        calls_.push_back("PostOnWall(" + join({caption, description, link, picture}) + ")");
    }
    bool CheckPermission(const char*) override { return permitted; }

    const std::vector<std::string>& calls() const { return calls_; }
    // The calls whose text starts with the prefix ("Api(", "Login").
    std::vector<std::string> callsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : calls_)
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }
    void clear() { calls_.clear(); }

private:
    static std::string join(std::initializer_list<const char*> parts) {
        std::string out;
        bool first = true;
        for (const char* part : parts) {
            if (!first) out += "|";
            first = false;
            out += part ? part : "<null>";
        }
        return out;
    }

    FBUIBridge::Seam* previous_;
    std::vector<std::string> calls_;
};

}  // namespace testsupport
