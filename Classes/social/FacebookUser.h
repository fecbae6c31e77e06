#pragma once

#include <cstdint>
#include <string>

#include "FBUserRaw.h"
#include "engine/base/Object.h"

// One Facebook user: the player who is logged in, or one of the player's
// friends. Used as a plain value (maps, vectors, by-value arguments) as well
// as an engine object. The access token is set on the current player's
// record only; it is never logged or shown.
class FacebookUser : public engine::Object {
public:
    FacebookUser() = default;
    explicit FacebookUser(const FBUserRaw* raw);
    // Field by field: never the reference count or the release pool's hold.
    FacebookUser(const FacebookUser& other);
    FacebookUser& operator=(const FacebookUser& other);
    // Takes the row's fields; the score stays, and so does the token when the
    // row carries none.
    FacebookUser& operator=(const FBUserRaw* raw);
    ~FacebookUser() override;

    // A new default record, handed to the release pool.
    static FacebookUser* create();
    bool init() { return true; }

    // A null argument leaves the field as it is.
    void setName(const char* value);
    void setID(const char* value);
    void setPhotoPath(const char* value);
    void setAccessToken(const char* value);
    void setInstalled(bool value) { installed = value; }

    const char* getName() const { return name.c_str(); }
    const char* getFBID() const { return fbId.c_str(); }
    const char* getPhotoPath() const { return photoPath.c_str(); }
    const char* getAccessToken() const { return accessToken.c_str(); }
    bool isInstalled() const { return installed; }
    std::int64_t getScore() const { return score; }

    // Into the zone's record when it carries one, else into a new record
    // owned by the caller: name, id, picture address and installed flag; the
    // token and the score stay behind.
    engine::Object* copyWithZone(engine::CopyZone* zone) const;
    engine::Object* copy(engine::CopyZone* zone = nullptr) const override { return copyWithZone(zone); }

    // One text value under a key: "id", "name", "score" (its leading
    // integer), "installed" ("1" only); other keys change nothing.
    void saveData(const char* value, const char* key);

private:
    void assignRaw(const FBUserRaw* raw);

    std::string name;
    std::string fbId;
    std::string photoPath;
    std::string accessToken;
    bool installed = false;
    std::int64_t score = 0;
};
