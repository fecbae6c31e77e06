#pragma once

#include <string>

// One stage of the catalogue. Interim: only the uid, until the stage records
// with their rewards, dialog and tutorial arrive.
struct StageInfo {
    std::string uid;
};
