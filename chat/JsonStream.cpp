/*
 * Writes an event and its arguments as JSON in one of two layouts chosen by the version, and reads
 * single members back out of received objects. Both directions parse the text into a local
 * document first, and only an object at the top level is accepted.
 */
#include "JsonStream.h"

#include <cstring>

namespace {

// A string ends at its first zero byte, as it does on the wire.
void writeString(JsonStream::Writer& writer, const char* text) {
    writer.String(text, static_cast<rapidjson::SizeType>(std::strlen(text)));
}

std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    JsonStream::Writer writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string stringText(const rapidjson::Value& value) { return std::string(value.GetString()); }

// The whole text must be one value (default flags: nothing may follow it).
bool parseObject(const std::string& json, rapidjson::Document& doc) {
    doc.Parse(json.c_str(), json.size());
    return !doc.HasParseError() && doc.IsObject();
}

// The first of duplicate names wins. The pointer returned leads into the document and is valid
// only while that lives.
const rapidjson::Value* findMember(const rapidjson::Document& doc, const std::string& key) {
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const rapidjson::Value& name = it->name;
        if (name.GetStringLength() == key.size() && std::memcmp(name.GetString(), key.data(), key.size()) == 0)
            return &it->value;
    }
    return nullptr;
}

void copyArgument(JsonStream::Writer& writer, const std::string& argsJson) {
    writer.StartObject();
    rapidjson::Document doc;
    // The braces are written either way, so arguments that do not parse as an object go out as {}.
    if (parseObject(argsJson, doc)) JsonStream::BuildJson(writer, doc);
    writer.EndObject();
}

}  // namespace

std::string JsonStream::BuildJson(const std::string& event, const std::string& argsJson) const {
    switch (mVersion) {
    case 0:
        return BuildJsonV09(event, argsJson);
    case 1:
        return BuildJsonV10(event, argsJson);
    default:
        // An unknown version yields an empty string, not a packet.
        return std::string();
    }
}

// Event "chat" with {"a":1} becomes ["chat",{"a":1}].
std::string JsonStream::BuildJsonV10(const std::string& event, const std::string& argsJson) const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartArray();
    writeString(writer, event.c_str());
    copyArgument(writer, argsJson);
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The same event becomes {"name":"chat","args":[{"a":1}]}.
std::string JsonStream::BuildJsonV09(const std::string& event, const std::string& argsJson) const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    // Names go through the same call as values; the writer tells them apart by their position in
    // the object.
    writeString(writer, "name");
    writeString(writer, event.c_str());
    writeString(writer, "args");
    writer.StartArray();
    copyArgument(writer, argsJson);
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The value must be an object. Members are rewritten one by one so that names and strings, at each
// nested object level, pass through writeString; the caller writes the outer braces.
void JsonStream::BuildJson(Writer& writer, const rapidjson::Value& value) {
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        writeString(writer, it->name.GetString());
        const rapidjson::Value& member = it->value;
        if (member.IsObject()) {
            writer.StartObject();
            BuildJson(writer, member);
            writer.EndObject();
        } else if (member.IsString()) {
            writeString(writer, member.GetString());
        } else {
            // Numbers, booleans, null and arrays go as they are.
            member.Accept(writer);
        }
    }
}

bool JsonStream::ParseKey(const std::string& key, const std::string& json, std::string& out) const {
    rapidjson::Document doc;
    if (!parseObject(json, doc)) return false;
    const rapidjson::Value* value = findMember(doc, key);
    if (!value) return false;
    // A string comes out bare, without quotes or escapes; other values come out as JSON text, so 5
    // gives "5".
    out = value->IsString() ? stringText(*value) : compact(*value);
    return true;
}

bool JsonStream::ParseKey(const std::string& key, const std::string& json, std::vector<std::string>& out) const {
    rapidjson::Document doc;
    if (!parseObject(json, doc)) return false;
    const rapidjson::Value* value = findMember(doc, key);
    if (!value) return false;
    if (value->IsArray()) {
        // Elements are appended to what the caller already has in the vector. Strings keep their
        // quotes here: ["a",1] adds "a" with its quotes, then 1. An empty array adds nothing and
        // still returns true.
        for (const rapidjson::Value& element : value->GetArray()) out.push_back(compact(element));
    } else if (value->IsObject()) {
        // Only the values are taken, in document order, and the names are dropped; strings lose
        // their quotes here, unlike array elements.
        for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it)
            out.push_back(it->value.IsString() ? stringText(it->value) : compact(it->value));
    } else if (value->IsString()) {
        out.push_back(stringText(*value));
    } else {
        // A number, boolean or null becomes a single entry.
        out.push_back(compact(*value));
    }
    return true;
}
