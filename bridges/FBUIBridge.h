#pragma once

#include <optional>
#include <string>

// The Facebook bridge of the Facebook manager. Empty on this platform: the
// player is never logged in, so the Facebook features stay idle.
class FBUIBridge {
public:
    // Stands in for the platform's Facebook layer while it is set (tests):
    // it answers the three questions and hears every request.
    class Seam {
    public:
        virtual void Login() = 0;
        virtual void Logout() = 0;
        virtual bool IsLoggedIn() = 0;
        // nullopt for no token.
        virtual std::optional<std::string> GetAccessToken() = 0;
        virtual void Api(const char* path, const char* method, const char* paramName, const char* paramValue,
                         const char* tag) = 0;
        virtual void PostOnWall(const char* caption, const char* description, const char* link,
                                const char* picture) = 0;
        virtual bool CheckPermission(const char* permission) = 0;

    protected:
        ~Seam() = default;
    };

    static FBUIBridge* sharedManager();

    void Login();
    void Logout();
    bool IsLoggedIn();
    // Null when there is no token; the text lives until the next call.
    const char* GetAccessToken();
    void Api(const char* path, const char* method, const char* paramName, const char* paramValue, const char* tag);
    void PostOnWall(const char* caption, const char* description, const char* link, const char* picture);
    void AppRequestGift(int count, const char** userIds, const char* title, const char* message, const char* data);
    bool CheckPermission(const char* permission);

    // Null restores the empty platform bridge.
    void setSeam(Seam* seam) { mSeam = seam; }
    Seam* getSeam() const { return mSeam; }

private:
    FBUIBridge() = default;
    Seam* mSeam = nullptr;
    std::string mToken;
};
