#pragma once

#include <string>

#include "BoxedNumber.h"
#include "engine/base/Containers.h"

// Typed reads and writes on data trees for the data manager's sources. A value
// of another kind than asked for reads as absent.
namespace datatree {

inline engine::Dictionary* dictionaryAt(engine::Dictionary* d, const std::string& key) {
    return d ? dynamic_cast<engine::Dictionary*>(d->objectForKey(key)) : nullptr;
}

inline engine::Array* arrayAt(engine::Dictionary* d, const std::string& key) {
    return d ? dynamic_cast<engine::Array*>(d->objectForKey(key)) : nullptr;
}

inline BoxedNumber* numberAt(engine::Dictionary* d, const std::string& key) {
    return d ? dynamic_cast<BoxedNumber*>(d->objectForKey(key)) : nullptr;
}

inline engine::String* stringAt(engine::Dictionary* d, const std::string& key) {
    return d ? dynamic_cast<engine::String*>(d->objectForKey(key)) : nullptr;
}

inline std::string textAt(engine::Dictionary* d, const std::string& key, const std::string& fallback = "") {
    engine::String* s = stringAt(d, key);
    return s ? s->str() : fallback;
}

// The integer view of a number; the fallback for anything else.
inline int intAt(engine::Dictionary* d, const std::string& key, int fallback = 0) {
    BoxedNumber* n = numberAt(d, key);
    return n ? n->getIntValue() : fallback;
}

// A flag is a number that is not 0.
inline bool flagAt(engine::Dictionary* d, const std::string& key) {
    return intAt(d, key, 0) != 0;
}

// "field.<lang>" when it holds text, else "field", else the fallback.
inline std::string localizedTextAt(engine::Dictionary* d, const std::string& field, const std::string& language,
                                   const std::string& fallback = "") {
    if (engine::String* s = stringAt(d, field + "." + language)) return s->str();
    return textAt(d, field, fallback);
}

// The container under key. With create, a missing value or one of another kind
// is replaced by an empty one; created says whether that happened.
inline engine::Array* arrayIn(engine::Dictionary* d, const std::string& key, bool create, bool* created = nullptr) {
    if (created) *created = false;
    engine::Array* a = arrayAt(d, key);
    if (a || !d || !create) return a;
    a = engine::Array::create();
    d->setObject(a, key);
    if (created) *created = true;
    return a;
}

inline engine::Dictionary* dictionaryIn(engine::Dictionary* d, const std::string& key, bool create) {
    engine::Dictionary* child = dictionaryAt(d, key);
    if (child || !d || !create) return child;
    child = engine::Dictionary::create();
    d->setObject(child, key);
    return child;
}

// A number written by the game: both views hold the same value.
inline void setInt(engine::Dictionary* d, const std::string& key, int value) {
    if (d) d->setObject(BoxedNumber::create(value), key);
}

// The 14 digits of a local time (yyyyMMddHHmmss).
inline bool isTimeText(const std::string& text) {
    if (text.size() != 14) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace datatree
