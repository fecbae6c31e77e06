#pragma once

#include <string>

// One Facebook user as the Facebook manager reports it. Interim: the name,
// the id and the access token (set for the current user only); the full
// manager adds the rest.
class FacebookUser {
public:
    void setName(const std::string& value) { name = value; }
    void setFBID(const std::string& value) { fbId = value; }
    void setAccessToken(const std::string& value) { accessToken = value; }
    const std::string& getName() const { return name; }
    const std::string& getFBID() const { return fbId; }
    const std::string& getAccessToken() const { return accessToken; }

    std::string name;
    std::string fbId;
    std::string accessToken;
};
