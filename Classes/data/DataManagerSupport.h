#pragma once

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>

#include "strutil.h"

// What the data manager's source files share: the log tag, what they ask of
// the platform, and the rules of ids and date texts.
namespace datamanager {

inline constexpr const char* kTag = "DataManager";

// ---- the platform (DataManager.cpp) ----

// Now as 14 digits of local time, from the Java side.
std::string localTimeNow();
// Whether a loaded sheet holds the picture.
bool frameExists(const std::string& name);
// Reads a whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);

// ---- ids and texts ----

using strutil::contains;

inline bool isHellWorld(const std::string& worldId) {
    return contains(worldId, "hell");
}

// Date texts compare as 14 digits; shorter ones mean the start of their span.
inline std::string padTo14(std::string text) {
    if (text.size() < 14) text.append(14 - text.size(), '0');
    return text;
}

// The record under the key in one of the manager's tables; null for none.
template <typename Map>
typename Map::mapped_type findIn(const Map& map, const typename Map::key_type& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// Each stage cleared, then each one skipped.
template <typename Visit>
void forEachStagePlayed(const std::set<std::string>& cleared, const std::set<std::string>& skipped, Visit&& visit) {
    for (const std::string& uid : cleared)
        visit(uid);
    for (const std::string& uid : skipped)
        visit(uid);
}

template <std::size_t N>
bool isOneOf(const std::string& uid, const char* const (&list)[N]) {
    return std::find(list, list + N, uid) != list + N;
}

}  // namespace datamanager
