#pragma once

#include <optional>
#include <string>

// One user row of a Graph answer, as the parser reads it, before it becomes a
// FacebookUser. The access token is absent when parsed; the manager attaches
// the session's token to the current player's row only.
struct FBUserRaw {
    std::string name;
    std::string id;
    std::string pictureUrl;
    std::optional<std::string> accessToken;
    bool installed = false;
};
