/*
 * Drives the static JsonManager through tables of inputs and exact output strings. Initialize
 * picks the event form that BuildJson writes, and it has to come before building or parsing; a
 * later Initialize counts only after Finalize, so the fixture and the table loop finalize between
 * uses. ParseKey reads one key of a top-level object, either as one string or as a list of strings
 * added to what the caller already has.
 */
#include "JsonManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class JsonManagerTest : public ::testing::Test {
protected:
    // The chosen version is static and would otherwise leak into the next test, where the first
    // Initialize wins.
    void TearDown() override { JsonManager::Finalize(); }
};

TEST_F(JsonManagerTest, BuildsBothEventFormsAndCopiesOnlyOneWholeObject) {
    struct Case {
        int version;
        std::string event;
        std::string args;
        std::string expected;
    };
    // Version 1 gives an array of name and object, version 0 an object with name and args, and
    // version 2 an empty string. Arguments that are not exactly one object, such as an array,
    // plain text or an object with text after it, become {}; white space around the object is
    // dropped.
    const Case cases[] = {
        {1, "moveRoom", R"({"room":"0012"})", R"(["moveRoom",{"room":"0012"}])"},
        {1, "chat", R"({"msg":"hi","metadata":{"a":"1","b":{"c":"d"}},"z":"y"})",
         R"(["chat",{"msg":"hi","metadata":{"a":"1","b":{"c":"d"}},"z":"y"}])"},
        {1, "chat", "", R"(["chat",{}])"},
        {1, "chat", "not json", R"(["chat",{}])"},
        {1, "chat", R"({"a":"b"} x)", R"(["chat",{}])"},
        {1, "chat", R"(["a"])", R"(["chat",{}])"},
        {1, "chat", " {\"a\":\"b\"}\n", R"(["chat",{"a":"b"}])"},
        {1, "chat", R"({"q":"say \"hi\"\n\u0001"})", R"(["chat",{"q":"say \"hi\"\n\u0001"}])"},
        {1, "chat", R"({"n":3,"t":true,"z":null,"l":[1,"x"]})", R"(["chat",{"n":3,"t":true,"z":null,"l":[1,"x"]}])"},
        {0, "chat", R"({"msg":"hi"})", R"({"name":"chat","args":[{"msg":"hi"}]})"},
        {0, "chat", "", R"({"name":"chat","args":[{}]})"},
        {2, "chat", R"({"msg":"hi"})", ""},
    };
    for (const Case& c : cases) {
        // Needed before each Initialize, or the version of the first case would stay in force for
        // the whole table.
        JsonManager::Finalize();
        JsonManager::Initialize(c.version);
        EXPECT_EQ(JsonManager::BuildJson(c.event, c.args), c.expected) << c.version << " " << c.args;
    }
}

TEST_F(JsonManagerTest, FirstInitializeWinsAndNothingWorksBeforeIt) {
    EXPECT_EQ(JsonManager::BuildJson("chat", R"({"msg":"hi"})"), "");
    // A marker value: a failed lookup has to leave the caller's string as it was.
    std::string out = "kept";
    EXPECT_FALSE(JsonManager::ParseKey("msg", R"({"msg":"hi"})", out));
    EXPECT_EQ(out, "kept");

    JsonManager::Initialize(0);
    // Ignored, since version 0 is already set: the next line still gets the name and args form.
    JsonManager::Initialize(1);
    EXPECT_EQ(JsonManager::BuildJson("chat", "{}"), R"({"name":"chat","args":[{}]})");
    JsonManager::Finalize();
    JsonManager::Initialize(1);
    EXPECT_EQ(JsonManager::BuildJson("chat", "{}"), R"(["chat",{}])");
}

TEST_F(JsonManagerTest, ParseKeyStringForm) {
    JsonManager::Initialize(1);
    struct Case {
        std::string key;
        std::string json;
        bool found;
        std::string expected;
    };
    // A string value comes back without its quotes, other values as compact JSON text, so 3 and
    // "3" both read as 3. Keys match whole, so msgx is passed over for msg, and the first of two
    // equal keys wins.
    const Case cases[] = {
        {"userGrade", R"({"userGrade":3})", true, "3"},
        {"userGrade", R"({"userGrade":"3"})", true, "3"},
        {"metadata", R"({"metadata":{"a":"b"}})", true, R"({"a":"b"})"},
        {"members", R"({"members":["a", "b"]})", true, R"(["a","b"])"},
        {"flag", R"({"flag":false})", true, "false"},
        {"msg", R"({"msgx":"a","msg":"b","msg":"c"})", true, "b"},
        {"absent", R"({"a":"b"})", false, "kept"},
        {"a", R"({"a":"b"} x)", false, "kept"},
        {"a", R"(["a"])", false, "kept"},
        {"a", "", false, "kept"},
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        EXPECT_EQ(JsonManager::ParseKey(c.key, c.json, out), c.found) << c.json;
        EXPECT_EQ(out, c.expected) << c.json;
    }
}

TEST_F(JsonManagerTest, ParseKeyListFormAppends) {
    JsonManager::Initialize(1);
    struct Case {
        std::string json;
        bool found;
        std::vector<std::string> expected;
    };
    // Array elements keep their JSON quotes, while string members of an object lose them: ["Kim"]
    // adds "Kim" with quotes, {"a":"x"} adds a bare x. A single value, even null, adds one entry;
    // an empty array adds none and still counts as found.
    const Case cases[] = {
        {R"({"members":["Kim","Lee"]})", true, {"old", "\"Kim\"", "\"Lee\""}},
        {R"({"members":[]})", true, {"old"}},
        {R"({"members":{"a":"x","b":2,"c":{"d":"e"}}})", true, {"old", "x", "2", R"({"d":"e"})"}},
        {R"({"members":"one"})", true, {"old", "one"}},
        {R"({"members":7})", true, {"old", "7"}},
        {R"({"members":null})", true, {"old", "null"}},
        {R"({"other":[1]})", false, {"old"}},
    };
    for (const Case& c : cases) {
        // The entry already there shows that results are appended and that a missing key leaves
        // the list alone.
        std::vector<std::string> out{"old"};
        EXPECT_EQ(JsonManager::ParseKey("members", c.json, out), c.found) << c.json;
        EXPECT_EQ(out, c.expected) << c.json;
    }
}

}  // namespace
