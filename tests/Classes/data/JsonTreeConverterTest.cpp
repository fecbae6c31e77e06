/*
 * Pins down how JSON text becomes a tree of engine objects and how such a tree is written back,
 * mostly by comparing exact texts. Reading has two forms that differ on bad input: dictionaryFrom
 * with one argument gives an empty dictionary, with a null second argument it gives null. The
 * converter is shared between the tests and keeps the fault of its latest read, so lastFault has
 * to be asked before the next one. Each test opens its own ReleasePool before it makes objects.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "BoxedNumber.h"
#include "JsonTreeConverter.h"
#include "NullValue.h"
#include "engine/base/Containers.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

JsonTreeConverter* converter() {
    return JsonTreeConverter::sharedConverter();
}

std::string roundTrip(const char* text) {
    return converter()->strFrom(converter()->dictionaryFrom(text));
}

}  // namespace

// The int view truncates toward zero and stops at the int limits, while the double view keeps the
// value. Whole numbers are written without a fraction, others with six decimals or, when very
// small or large, with an exponent. So 3000000000.0 has the int view INT_MAX but is written as
// 3000000000, and 12345678901.5 loses digits as 1.234568e+10.
TEST(JsonTreeConverterTest, NumbersReadAndWriteInTheirForms) {
    ReleasePool pool;
    struct {
        const char* text;
        int intView;
        double doubleView;
        const char* written;
    } cases[] = {
        {R"({"a":5})", 5, 5.0, R"({"a":5})"},
        {R"({"a":1.5})", 1, 1.5, R"({"a":1.500000})"},
        {R"({"a":-1.5})", -1, -1.5, R"({"a":-1.500000})"},
        {R"({"a":0.5})", 0, 0.5, R"({"a":0.500000})"},
        {R"({"a":3000000000.0})", INT_MAX, 3000000000.0, R"({"a":3000000000})"},
        {R"({"a":-3000000000})", INT_MIN, -3000000000.0, R"({"a":-3000000000})"},
        {R"({"a":0.0000001})", 0, 0.0000001, R"({"a":1.000000e-07})"},
        {R"({"a":12345678901.5})", INT_MAX, 12345678901.5, R"({"a":1.234568e+10})"},
        {R"({"a":-2147483648})", INT_MIN, -2147483648.0, R"({"a":-2147483648})"},
        {R"({"a":0})", 0, 0.0, R"({"a":0})"},
    };
    for (const auto& c : cases) {
        Dictionary* d = converter()->dictionaryFrom(c.text);
        auto* n = dynamic_cast<BoxedNumber*>(d->objectForKey("a"));
        ASSERT_NE(n, nullptr) << c.text;
        EXPECT_EQ(n->getIntValue(), c.intView) << c.text;
        EXPECT_DOUBLE_EQ(n->getDoubleValue(), c.doubleView) << c.text;
        EXPECT_EQ(converter()->strFrom(d), c.written) << c.text;
    }
}

TEST(JsonTreeConverterTest, BoxedNumberViews) {
    ReleasePool pool;
    EXPECT_EQ(BoxedNumber::create(-7)->getDoubleValue(), -7.0);
    EXPECT_EQ(BoxedNumber::createWithDouble(2.9)->getIntValue(), 2);
    // Truncation, not rounding down, which would give -3.
    EXPECT_EQ(BoxedNumber::createWithDouble(-2.9)->getIntValue(), -2);
    // C++ leaves the conversion of NaN to int undefined, so the view needs an answer of its own,
    // and that is 0.
    EXPECT_EQ(BoxedNumber::createWithDouble(NAN)->getIntValue(), 0);
    EXPECT_EQ(BoxedNumber::createWithDouble(-INFINITY)->getIntValue(), INT_MIN);

    // JSON has no NaN or infinity: null keeps the text loadable.
    Dictionary* d = Dictionary::create();
    d->setObject(BoxedNumber::createWithDouble(NAN), "nan");
    d->setObject(BoxedNumber::createWithDouble(INFINITY), "inf");
    d->setObject(BoxedNumber::create(7), "seven");
    const std::string text = converter()->strFrom(d);
    EXPECT_EQ(text, R"({"nan":null,"inf":null,"seven":7})");
    // The two nulls come back as entries, so no key is lost on the way.
    EXPECT_EQ(converter()->dictionaryFrom(text.c_str(), nullptr)->count(), 3u);

    // Whole numbers beyond the int range keep every digit.
    for (double big : {1e300, -1.7976931348623157e308, 4503599627370496.0}) {
        Dictionary* one = Dictionary::create();
        one->setObject(BoxedNumber::createWithDouble(big), "n");
        const std::string written = converter()->strFrom(one);
        // An exponent would mean the six-decimal form, which drops digits; 1e300 is written out as
        // 301 digits instead.
        EXPECT_EQ(written.find('e'), std::string::npos) << written;
        auto* back = dynamic_cast<BoxedNumber*>(converter()->dictionaryFrom(written.c_str())->objectForKey("n"));
        ASSERT_NE(back, nullptr) << written;
        // Exact equality on purpose: EXPECT_DOUBLE_EQ would let a value through that is off in its
        // last bits.
        EXPECT_EQ(back->getDoubleValue(), big) << written;
    }
}

TEST(JsonTreeConverterTest, OtherValuesRoundTrip) {
    ReleasePool pool;
    const char* texts[] = {
        R"({})",
        R"({"t":true,"f":false,"n":null})",
        R"({"o":{"x":{}},"a":[1,[2,[]],{"k":"v"},null,true]})",
        R"({"s":"quote \" backslash \\ slash / newline \n tab \t cr \r bell \u0007"})",
        R"({"k":"한국어 텍스트","한":"키"})",
    };
    for (const char* text : texts)
        EXPECT_EQ(roundTrip(text), text);

    Dictionary* d = converter()->dictionaryFrom(R"({"t":true,"n":null,"e":{}})");
    EXPECT_NE(dynamic_cast<Bool*>(d->objectForKey("t")), nullptr);
    EXPECT_TRUE(dynamic_cast<Bool*>(d->objectForKey("t"))->getValue());
    EXPECT_NE(dynamic_cast<NullValue*>(d->objectForKey("n")), nullptr);
    EXPECT_EQ(dynamic_cast<Dictionary*>(d->objectForKey("e"))->count(), 0u);

    // Text read with escapes is held unescaped and written back the same way.
    Dictionary* s = converter()->dictionaryFrom(R"({"s":"a\"b\\c\nd\u0001e"})");
    // The literal is split because a hex escape takes in every hex digit after it: "\x01e" would
    // be the single character 0x1e.
    EXPECT_EQ(dynamic_cast<String*>(s->objectForKey("s"))->str(), std::string("a\"b\\c\nd\x01") + "e");
    EXPECT_EQ(converter()->strFrom(s), R"({"s":"a\"b\\c\nd\u0001e"})");
}

TEST(JsonTreeConverterTest, KeyOrder) {
    ReleasePool pool;
    // A key met twice keeps the later value.
    EXPECT_EQ(roundTrip(R"({"a":1,"b":2,"a":3})"), R"({"b":2,"a":3})");

    Dictionary* d = converter()->dictionaryFrom(R"({"a":1,"b":2,"c":3})");
    // Setting an existing key moves it to the end, the same order that reading a repeated key
    // gives.
    d->setObject(BoxedNumber::create(9), "a");
    EXPECT_EQ(converter()->strFrom(d), R"({"b":2,"c":3,"a":9})");
}

TEST(JsonTreeConverterTest, BadTextGivesEmptyOrNull) {
    ReleasePool pool;
    // 2000 nested arrays, correctly closed, so it is the depth that is refused and not the syntax.
    std::string deep = R"({"a":)";
    deep += std::string(2000, '[') + std::string(2000, ']') + "}";
    // Nothing read before the fault survives: "{\"a\":1,}" gives an empty dictionary, not one that
    // holds "a".
    const char* texts[] = {"", "{", "[1,2]", "\"text\"", "12", "{\"a\":}", "nul", "{\"a\":1,}", deep.c_str()};
    for (const char* text : texts) {
        Dictionary* empty = converter()->dictionaryFrom(text);
        ASSERT_NE(empty, nullptr) << text;
        EXPECT_EQ(empty->count(), 0u) << text;
        EXPECT_EQ(converter()->dictionaryFrom(text, nullptr), nullptr) << text;
    }
    EXPECT_EQ(converter()->dictionaryFrom(nullptr)->count(), 0u);
    EXPECT_EQ(converter()->dictionaryFrom(nullptr, nullptr), nullptr);

    // Text after the root is ignored.
    EXPECT_EQ(roundTrip(R"(  {"a":1} trailing)"), R"({"a":1})");
}

// A number past the double range would read as an infinity and be written
// back as null, so the text is refused; the fault says where.
TEST(JsonTreeConverterTest, NumbersBeyondTheDoubleRangeAreRefused) {
    ReleasePool pool;
    struct Case {
        const char* text;
        const char* fault;
    };
    // A fault names the key that holds the number, or just "an array element" without the path to
    // it. Byte offsets count from 0: in {"a":@} the @ comes after five characters, hence byte 5.
    const Case cases[] = {
        {R"({"e":1e320})", "a number beyond the double range under \"e\""},
        {R"({"a":{"b":[1,-1e999]}})", "a number beyond the double range under an array element"},
        {R"({"a":@})", "does not parse at byte 5"},
        {"[1]", "the root is not an object"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(converter()->dictionaryFrom(c.text, nullptr), nullptr) << c.text;
        EXPECT_EQ(converter()->lastFault(), c.fault) << c.text;
    }
    // The largest finite double still reads, and the fault is cleared.
    Dictionary* big = converter()->dictionaryFrom(R"({"m":1.7976931348623157e308})", nullptr);
    ASSERT_NE(big, nullptr);
    // A good read must reset the fault, or the "[1]" case before it would still be reported here.
    EXPECT_EQ(converter()->lastFault(), "");
    EXPECT_EQ(roundTrip(converter()->strFrom(big).c_str()), converter()->strFrom(big));
}

TEST(JsonTreeConverterTest, UnknownObjectsAreLeftOutAndLogged) {
    ReleasePool pool;
    LogCapture log;
    Dictionary* d = Dictionary::create();
    d->setObject(BoxedNumber::create(1), "a");
    d->setObject(Set::create(), "set");
    Array* list = Array::create();
    list->addObject(Set::create());
    list->addObject(String::create("x"));
    list->addObject(Set::create());
    d->setObject(list, "list");
    // A left-out object takes its key and its comma with it, so the neighbours still form valid
    // JSON and the array closes up to one element.
    EXPECT_EQ(converter()->strFrom(d), R"({"a":1,"list":["x"]})");
    // One Set under a key and two in the array make three log entries; the count is taken before
    // the next write adds another.
    EXPECT_EQ(log.count("unrecognized type"), 3u) << log.dump();

    Dictionary* only = Dictionary::create();
    only->setObject(Set::create(), "set");
    EXPECT_EQ(converter()->strFrom(only), "{}");
}
