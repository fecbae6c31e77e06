#pragma once

#include <string>
#include <vector>

class JsonStream;

// The chat's JSON functions over one process-wide JsonStream, which exists
// from the first Initialize to Finalize. The first Initialize sets the
// protocol version for good: a later handshake cannot change it.
// Rendering thread only.
class JsonManager {
public:
    static void Initialize(int version);
    static void Finalize();
    // "" before Initialize.
    static std::string BuildJson(const std::string& event, const std::string& argsJson);
    // False before Initialize.
    static bool ParseKey(const std::string& key, const std::string& json, std::string& out);
    static bool ParseKey(const std::string& key, const std::string& json, std::vector<std::string>& out);
};
