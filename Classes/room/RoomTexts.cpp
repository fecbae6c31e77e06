/*
 * Validates texts from the saved room before anything is parsed out of them, and reads its
 * dictionaries without trusting the kind of any value. A failed check or lookup gives false, 0,
 * null or an empty text.
 */
#include "RoomTexts.h"

#include <algorithm>

#include "BoxedNumber.h"
#include "DataManager.h"

using namespace engine;

namespace {

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool RoomTexts::isTime(const std::string& text) { return text.size() == 14 && allDigits(text); }

int RoomTexts::slotOf(const std::string& text) {
    // At most two digits reach stoi, so it cannot throw; "05" is refused for its leading zero,
    // while "15" parses and then falls outside 1 to 14.
    if (text.empty() || text.size() > 2 || !allDigits(text) || text[0] == '0') return 0;
    const int slot = std::stoi(text);
    return slot >= 1 && slot <= 14 ? slot : 0;
}

bool RoomTexts::isPhotoOf(const std::string& name, const std::string& uid) {
    const std::string prefix = uid + "_";
    const std::string suffix = ".png";
    // The exact length keeps the later compare and substr calls in range: uid "7" needs 2 + 14 + 4
    // = 20 characters.
    if (uid.empty() || name.size() != prefix.size() + 14 + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    return isTime(name.substr(prefix.size(), 14));
}

Dictionary* RoomTexts::statusEntry(const char* key) {
    RoomData* room = DataManager::sharedManager()->getRoomData();
    auto* status = room ? dynamic_cast<Dictionary*>(room->objectForKey("room_status")) : nullptr;
    return status ? dynamic_cast<Dictionary*>(status->objectForKey(key)) : nullptr;
}

std::string RoomTexts::textOf(Dictionary* d, const char* key) {
    if (!d) return "";
    Object* value = d->objectForKey(key);
    if (auto* s = dynamic_cast<String*>(value)) return s->str();
    if (auto* n = dynamic_cast<BoxedNumber*>(value)) return std::to_string(n->getIntValue());
    return "";
}
