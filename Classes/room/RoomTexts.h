#pragma once

#include <string>

namespace engine {
class Dictionary;
}

// Checks of the texts the saved room holds. The save data may come from the
// server's copy and "now" from the Java side, which answers "" on failure, so
// nothing is taken from a text before it has passed its check.
struct RoomTexts {
    // A 14-digit local time, YYYYMMDDhhmmss.
    static bool isTime(const std::string& text);
    // A room slot written as "1" to "14": the slot, else 0.
    static int slotOf(const std::string& text);
    // A photo of the visitor: exactly uid + "_" + 14 digits + ".png".
    static bool isPhotoOf(const std::string& name, const std::string& uid);

    // The saved room's "room_status" entry of that key ("food", "item_location",
    // ...), or null.
    static engine::Dictionary* statusEntry(const char* key);
    // A text or number of the dictionary as text; "" when absent or another kind.
    static std::string textOf(engine::Dictionary* d, const char* key);
};
