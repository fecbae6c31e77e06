/*
 * Forwards each call to a single stream kept in a function-local static, built on first use;
 * before that, calls return empty or false and leave the output untouched.
 */
#include "JsonManager.h"

#include <memory>

#include "JsonStream.h"

namespace {
std::unique_ptr<JsonStream>& stream() {
    static std::unique_ptr<JsonStream> kept;
    return kept;
}
}  // namespace

void JsonManager::Initialize(int version) {
    if (!stream()) stream() = std::make_unique<JsonStream>(version);
}

// A later Initialize builds a fresh stream, with its own version.
void JsonManager::Finalize() { stream().reset(); }

std::string JsonManager::BuildJson(const std::string& event, const std::string& argsJson) {
    return stream() ? stream()->BuildJson(event, argsJson) : std::string();
}

bool JsonManager::ParseKey(const std::string& key, const std::string& json, std::string& out) {
    return stream() && stream()->ParseKey(key, json, out);
}

bool JsonManager::ParseKey(const std::string& key, const std::string& json, std::vector<std::string>& out) {
    return stream() && stream()->ParseKey(key, json, out);
}
