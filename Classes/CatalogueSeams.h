#pragma once

#include <functional>
#include <string>

// The sprite-frame cache questions of the catalogue. Tests set these.
struct CatalogueSeams {
    static std::function<bool(const std::string&)> frameExists;
    static std::function<void(const std::string&)> addSpriteSheet;
};
