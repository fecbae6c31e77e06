#pragma once

#include <string>
#include <type_traits>
#include <vector>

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

// A number whose floating view is not 0: unlike flagAt, 0.5 is set.
inline bool nonZeroAt(engine::Dictionary* d, const std::string& key) {
    BoxedNumber* n = numberAt(d, key);
    return n && n->getDoubleValue() != 0.0;
}

// The readers of records with required keys: true, with the value, when the
// key holds one of the kind; out is left alone otherwise.
inline bool readText(engine::Dictionary* d, const std::string& key, std::string& out) {
    engine::String* s = stringAt(d, key);
    if (!s) return false;
    out = s->str();
    return true;
}

inline bool readInt(engine::Dictionary* d, const std::string& key, int& out) {
    BoxedNumber* n = numberAt(d, key);
    if (!n) return false;
    out = n->getIntValue();
    return true;
}

inline bool readFloat(engine::Dictionary* d, const std::string& key, float& out) {
    BoxedNumber* n = numberAt(d, key);
    if (!n) return false;
    out = n->getFloatValue();
    return true;
}

// "field.<lang>" when it holds text, else "field" when it does.
inline bool readLocalizedText(engine::Dictionary* d, const std::string& field, const std::string& language,
                              std::string& out) {
    return readText(d, field + "." + language, out) || readText(d, field, out);
}

// "field.<lang>" when it holds text, else "field", else the fallback.
inline std::string localizedTextAt(engine::Dictionary* d, const std::string& field, const std::string& language,
                                   const std::string& fallback = "") {
    if (engine::String* s = stringAt(d, field + "." + language)) return s->str();
    return textAt(d, field, fallback);
}

// The texts of a list; elements of another kind are skipped.
inline std::vector<std::string> textsIn(engine::Array* list) {
    std::vector<std::string> out;
    if (!list) return out;
    for (engine::Object* o : *list) {
        if (auto* s = dynamic_cast<engine::String*>(o)) out.push_back(s->str());
    }
    return out;
}

// The numbers of the list under key, as ints or floats; elements of another
// kind are skipped.
template <typename T>
std::vector<T> numbersAt(engine::Dictionary* d, const std::string& key) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "an int or a float view");
    std::vector<T> out;
    if (engine::Array* list = arrayAt(d, key)) {
        for (engine::Object* o : *list) {
            auto* n = dynamic_cast<BoxedNumber*>(o);
            if (!n) continue;
            if constexpr (std::is_same_v<T, int>) {
                out.push_back(n->getIntValue());
            } else {
                out.push_back(n->getFloatValue());
            }
        }
    }
    return out;
}

// A catalogue section: an object with the "order" array of entry keys and the
// "data" object of entries. Calls each(key, entry) in that order for every key
// that is text and names an object; anything else is passed over.
template <typename Each>
void forEachEntry(engine::Object* section, Each&& each) {
    auto* d = dynamic_cast<engine::Dictionary*>(section);
    engine::Array* order = arrayAt(d, "order");
    engine::Dictionary* data = dictionaryAt(d, "data");
    if (!order || !data) return;
    for (engine::Object* element : *order) {
        auto* key = dynamic_cast<engine::String*>(element);
        if (!key) continue;
        if (engine::Dictionary* entry = dictionaryAt(data, key->str())) each(key->str(), entry);
    }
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
