#pragma once

#include <string>

#include "engine/base/Containers.h"

namespace engine {

// Reads an XML property list into the engine's object tree: <dict> gives a
// Dictionary, <array> an Array, <true/> and <false/> a Bool, and <string>,
// <integer>, <real>, <date> and <data> a String with the element's text.
class Plist {
public:
    // Containers nested deeper than this refuse the document: the tree would
    // take that many frames to build and to free.
    static constexpr std::size_t kMaxDepth = 256;

    // The root dictionary, autoreleased; null when the file is missing, is not
    // well-formed, is nested too deeply, or its root is not a dictionary.
    // A fault, when asked for, says why it was null.
    static Dictionary* readDictionary(const std::string& path, std::string* fault = nullptr);
    static Dictionary* readDictionary(const char* data, std::size_t length, std::string* fault = nullptr);
};

}  // namespace engine
