#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>
#include <string>

namespace testsupport {

// A JSON text read into a value; a text that does not parse fails the test.
inline Json::Value parseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors << text;
    return value;
}

// A value written on one line, as the save data stores it.
inline std::string writeJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

}  // namespace testsupport
