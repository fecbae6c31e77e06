#pragma once

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/textures/SpriteFrameCache.h"

// Reads a sheet maker's frame list ("sheet <path>" lines, then "name width
// height" lines, "ring" after a border picture's; "#" starts a comment) and registers each sheet as a fake one
// under "<path>.plist", so loading it makes its frames known without pictures.
// Answers the sheets it registered.
inline std::vector<std::string> registerFakeSheetsFromList(const std::string& file) {
    std::map<std::string, std::vector<engine::SpriteFrameCache::FakeFrame>> sheets;
    std::vector<std::string> order;
    std::ifstream in(file);
    std::string current;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (line.empty()) continue;
        if (line.rfind("sheet ", 0) == 0) {
            current = line.substr(6) + ".plist";
            order.push_back(current);
            continue;
        }
        // A border picture's "ring" says how it is drawn, not what it measures.
        const std::string ring = " ring";
        if (line.size() > ring.size() && line.compare(line.size() - ring.size(), ring.size(), ring) == 0)
            line.erase(line.size() - ring.size());
        // The name may hold spaces; width and height are the last two words.
        std::size_t h = line.rfind(' ');
        std::size_t w = line.rfind(' ', h - 1);
        if (current.empty() || h == std::string::npos || w == std::string::npos) continue;
        sheets[current].push_back(
            {line.substr(0, w), engine::Size(std::stof(line.substr(w + 1, h - w - 1)), std::stof(line.substr(h + 1)))});
    }
    for (const auto& sheet : sheets)
        engine::SpriteFrameCache::getInstance()->addFakeSheet(sheet.first, sheet.second);
    return order;
}
