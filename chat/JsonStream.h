#pragma once

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

// The JSON of the chat's socket.io events, in the server's protocol revision
// (0: socket.io 0.9, 1: socket.io 1.0), and single fields of received events.
class JsonStream {
public:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    explicit JsonStream(int version = 0) : mVersion(version) {}
    virtual ~JsonStream() = default;

    void Set(int version) { mVersion = version; }
    int GetVersion() const { return mVersion; }

    // The text after an event packet's prefix; "" for an unknown version.
    std::string BuildJson(const std::string& event, const std::string& argsJson) const;
    // ["event",{args}]
    std::string BuildJsonV10(const std::string& event, const std::string& argsJson) const;
    // {"name":"event","args":[{args}]}
    std::string BuildJsonV09(const std::string& event, const std::string& argsJson) const;
    // Writes the members of an object into an open writer: objects to any
    // depth, strings, and other values as they are.
    static void BuildJson(Writer& writer, const rapidjson::Value& value);

    // The top-level member's string, or the compact JSON of any other value.
    // False (out unchanged) when the text is not one JSON object or has no
    // such member.
    bool ParseKey(const std::string& key, const std::string& json, std::string& out) const;
    // Appends: an array's elements as compact JSON, an object's members (a
    // string's text, any other value's compact JSON), a string's text, or any
    // other value's compact JSON.
    bool ParseKey(const std::string& key, const std::string& json, std::vector<std::string>& out) const;

private:
    int mVersion;
};
