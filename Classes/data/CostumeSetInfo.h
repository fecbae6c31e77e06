#pragma once

#include <string>

// One costume of the ball ("costume_set").
struct CostumeSetInfo {
    bool is_none = false;
    std::string uid;
    std::string name;
    // Frames of the costume are this prefix followed by "01.png" and so on.
    std::string dialog_prefix;
    std::string bounce;
    std::string v_bounce;
    std::string h_bounce;
    std::string icon;
    float weight_dia = 1.0f;
    float weight_hit = 1.0f;
    // Package of a partner app that must be installed to wear it; "" for none.
    std::string urlscheme;
};
