/*
 * Keeps one user's record and fills it from a parsed row, another record or single text values.
 * Row and zone copies pass through the null-ignoring setters, while copying one record to another
 * goes field by field and takes the token and score too.
 */
#include "FacebookUser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

FacebookUser::FacebookUser(const FBUserRaw* raw) { assignRaw(raw); }

FacebookUser::FacebookUser(const FacebookUser& other)
    : engine::Object(),
      name(other.name),
      fbId(other.fbId),
      photoPath(other.photoPath),
      accessToken(other.accessToken),
      installed(other.installed),
      score(other.score) {}

FacebookUser& FacebookUser::operator=(const FacebookUser& other) {
    if (this == &other) return *this;
    name = other.name;
    fbId = other.fbId;
    photoPath = other.photoPath;
    accessToken = other.accessToken;
    installed = other.installed;
    score = other.score;
    return *this;
}

FacebookUser& FacebookUser::operator=(const FBUserRaw* raw) {
    assignRaw(raw);
    return *this;
}

FacebookUser::~FacebookUser() = default;

FacebookUser* FacebookUser::create() { return engine::createAutoreleased<FacebookUser>(); }

// A null row changes nothing. Empty texts in the row do overwrite, because c_str is never null;
// only an absent token becomes null, which the setter ignores. A row with an empty name and no
// token therefore clears the name and keeps the old token.
void FacebookUser::assignRaw(const FBUserRaw* raw) {
    if (!raw) return;
    setID(raw->id.c_str());
    setInstalled(raw->installed);
    setName(raw->name.c_str());
    setPhotoPath(raw->pictureUrl.c_str());
    setAccessToken(raw->accessToken ? raw->accessToken->c_str() : nullptr);
}

void FacebookUser::setName(const char* value) {
    if (value) name = value;
}
void FacebookUser::setID(const char* value) {
    if (value) fbId = value;
}
void FacebookUser::setPhotoPath(const char* value) {
    if (value) photoPath = value;
}
void FacebookUser::setAccessToken(const char* value) {
    if (value) accessToken = value;
}

engine::Object* FacebookUser::copyWithZone(engine::CopyZone* zone) const {
    // A zone whose target is of another type is treated like no zone, and a new record is made.
    FacebookUser* target = zone ? dynamic_cast<FacebookUser*>(zone->target) : nullptr;
    if (!target) target = new FacebookUser();
    target->setName(name.c_str());
    target->setID(fbId.c_str());
    target->setPhotoPath(photoPath.c_str());
    target->setInstalled(installed);
    return target;
}

void FacebookUser::saveData(const char* value, const char* key) {
    if (!value || !key) return;
    if (std::strcmp(key, "id") == 0) {
        setID(value);
    } else if (std::strcmp(key, "name") == 0) {
        setName(value);
    } else if (std::strcmp(key, "score") == 0) {
        // strtoll clamps to 64 bits and gives 0 when no digits lead.
        errno = 0;
        score = std::strtoll(value, nullptr, 10);
    } else if (std::strcmp(key, "installed") == 0) {
        // Anything but exactly "1", such as "true" or "01", clears the flag.
        installed = std::strcmp(value, "1") == 0;
    }
}
