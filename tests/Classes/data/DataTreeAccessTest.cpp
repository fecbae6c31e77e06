/*
 * Checks the small readers that take typed values out of a parsed JSON tree. Trees are built from
 * literal text, and the readers are asked for values that are present, missing or of the wrong
 * kind. The plain readers return a pointer or null, the read functions report success and fill an
 * argument, and the others return a fallback. The last test covers forEachEntry, which walks a
 * section by its "order" list.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DataTreeAccess.h"
#include "JsonTreeConverter.h"
#include "engine/base/Containers.h"

using namespace engine;
using namespace datatree;

namespace {

// Callers do not release the result; each test opens a ReleasePool before it builds a tree.
Dictionary* tree(const char* text) {
    return JsonTreeConverter::sharedConverter()->dictionaryFrom(text, nullptr);
}

}  // namespace

// Every data-manager source reads through these, so a value of the wrong kind
// must read as absent and leave the caller's default alone.
TEST(DataTreeAccessTest, ValuesOfAnotherKindReadAsAbsent) {
    ReleasePool pool;
    Dictionary* d = tree(R"({"text":"x","number":7,"list":[1],"object":{}})");
    // Every reader is tried on every key, so each one must accept exactly one kind, and "missing"
    // must satisfy none.
    for (const char* key : {"text", "number", "list", "object", "missing"}) {
        const std::string k = key;
        EXPECT_EQ(stringAt(d, k) != nullptr, k == "text") << k;
        EXPECT_EQ(numberAt(d, k) != nullptr, k == "number") << k;
        EXPECT_EQ(arrayAt(d, k) != nullptr, k == "list") << k;
        EXPECT_EQ(dictionaryAt(d, k) != nullptr, k == "object") << k;

        // The starting values differ from the stored ones and from zero, so a reader that fails
        // but still writes is caught.
        std::string text = "kept";
        int integer = -4;
        float real = -4.5f;
        EXPECT_EQ(readText(d, k, text), k == "text") << k;
        EXPECT_EQ(text, k == "text" ? "x" : "kept") << k;
        EXPECT_EQ(readInt(d, k, integer), k == "number") << k;
        EXPECT_EQ(integer, k == "number" ? 7 : -4) << k;
        EXPECT_EQ(readFloat(d, k, real), k == "number") << k;
        EXPECT_EQ(real, k == "number" ? 7.0f : -4.5f) << k;
        EXPECT_EQ(textAt(d, k, "fallback"), k == "text" ? "x" : "fallback") << k;
        EXPECT_EQ(intAt(d, k, 9), k == "number" ? 7 : 9) << k;
    }
    // A null dictionary is allowed and reads like one without the key, so nested lookups need no
    // check in between.
    EXPECT_EQ(stringAt(nullptr, "text"), nullptr);
    EXPECT_EQ(intAt(nullptr, "number", 3), 3);
}

// flagAt reads the integer view, nonZeroAt the floating one: the catalogue's
// "always_open", "is_external" and "show_in_shop" count 0.5 as set.
TEST(DataTreeAccessTest, FlagsReadTheirOwnView) {
    ReleasePool pool;
    Dictionary* d = tree(R"({"zero":0,"half":0.5,"one":1,"minus":-0.5,"text":"1"})");
    // As an integer both 0.5 and -0.5 become 0, so flagAt says false while nonZeroAt says true.
    // The text "1" is no number and counts as unset for both.
    struct {
        const char* key;
        bool flag;
        bool nonZero;
    } cases[] = {
        {"zero", false, false}, {"half", false, true},  {"one", true, true},
        {"minus", false, true}, {"text", false, false}, {"missing", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flagAt(d, c.key), c.flag) << c.key;
        EXPECT_EQ(nonZeroAt(d, c.key), c.nonZero) << c.key;
    }
}

TEST(DataTreeAccessTest, LocalizedTextPrefersTheLanguageThatHoldsText) {
    ReleasePool pool;
    // The key tried first is the field, a dot and the language, such as "name.ko". The 3 under
    // "name.fr" is there to show that a value of the wrong kind falls through to "name" as a
    // missing one does.
    Dictionary* d = tree(R"({"name":"plain","name.ko":"hangul","name.fr":3,"only.ko":"k"})");
    struct {
        const char* field;
        const char* language;
        bool found;
        const char* text;
    } cases[] = {
        {"name", "ko", true, "hangul"},  // the language's own key
        {"name", "en", true, "plain"},   // none for the language: the plain key
        {"name", "fr", true, "plain"},   // the language's key is not text
        {"only", "en", false, "kept"},   // neither
        {"only", "ko", true, "k"},
    };
    for (const auto& c : cases) {
        // Set again for each case, so a lookup that finds nothing must leave "kept" and not the
        // text of the case before.
        std::string text = "kept";
        EXPECT_EQ(readLocalizedText(d, c.field, c.language, text), c.found) << c.field << "." << c.language;
        EXPECT_EQ(text, c.text) << c.field << "." << c.language;
        EXPECT_EQ(localizedTextAt(d, c.field, c.language, "kept"), c.text) << c.field << "." << c.language;
    }
}

TEST(DataTreeAccessTest, ListsKeepOnlyElementsOfTheirKind) {
    ReleasePool pool;
    Dictionary* d = tree(R"({"mixed":[1,"two",2.5,{},[3],-4],"text":"1"})");
    // As integers 2.5 is cut to 2, while the text, the object and the inner list are skipped; the
    // 3 inside that list is not pulled out.
    EXPECT_EQ(numbersAt<int>(d, "mixed"), (std::vector<int>{1, 2, -4}));
    EXPECT_EQ(numbersAt<float>(d, "mixed"), (std::vector<float>{1.0f, 2.5f, -4.0f}));
    EXPECT_EQ(textsIn(arrayAt(d, "mixed")), (std::vector<std::string>{"two"}));
    // A value that is not a list gives an empty result, and so does a null array.
    EXPECT_TRUE(numbersAt<int>(d, "text").empty());
    EXPECT_TRUE(textsIn(nullptr).empty());
}

// The walk every catalogue builder shares: the "order" list decides which
// entries load and in what order; keys that are not text, or name no object,
// are passed over.
TEST(DataTreeAccessTest, SectionEntriesComeInTheOrderListsOrder) {
    ReleasePool pool;
    // Takes a plain Object pointer, so that the checks at the end can pass a string or null where
    // a section is expected.
    auto walk = [](Object* section) {
        std::vector<std::pair<std::string, int>> seen;
        forEachEntry(section,
                     [&](const std::string& key, Dictionary* entry) { seen.emplace_back(key, intAt(entry, "n")); });
        return seen;
    };

    // Here 7 is not text, "gone" has no entry and "number" is not an object, so all three are
    // passed over. "b" is listed twice and visited twice, and "unlisted" is never reached.
    Dictionary* section = tree(R"({"order":["b",7,"a","gone","number","b"],
        "data":{"a":{"n":1},"b":{"n":2},"unlisted":{"n":3},"number":5}})");
    const std::vector<std::pair<std::string, int>> expected = {{"b", 2}, {"a", 1}, {"b", 2}};
    EXPECT_EQ(walk(section), expected);

    // Without a usable "order" list and a "data" object nothing is visited: in turn the data is
    // missing, the order is text and the order is missing.
    EXPECT_TRUE(walk(tree(R"({"order":["a"]})")).empty());
    EXPECT_TRUE(walk(tree(R"({"order":"a","data":{"a":{}}})")).empty());
    EXPECT_TRUE(walk(tree(R"({"data":{"a":{}}})")).empty());
    EXPECT_TRUE(walk(String::create("not a section")).empty());
    EXPECT_TRUE(walk(nullptr).empty());
}
