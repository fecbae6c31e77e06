#pragma once

#include <string>

#include "engine/base/Containers.h"

namespace engine {

// Reads an XML property list into the engine's object tree: <dict> gives a
// Dictionary, <array> an Array, <true/> and <false/> a Bool, and <string>,
// <integer>, <real>, <date> and <data> a String with the element's text.
class Plist {
public:
    // The root dictionary, autoreleased; null when the file is missing, is not
    // well-formed, or its root is not a dictionary.
    static Dictionary* readDictionary(const std::string& path);
    static Dictionary* readDictionary(const char* data, std::size_t length);
};

}  // namespace engine
