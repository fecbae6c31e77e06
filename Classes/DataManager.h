#pragma once

#include "engine/base/Object.h"

// Interim: only the singleton and the mute flag; the data-manager issue
// replaces this class with the game's model.
class DataManager : public engine::Object {
public:
    static DataManager* sharedManager();
    // The device flag "muted" of the key-value store.
    bool isMuted();

private:
    DataManager() = default;
};
