/*
 * Checks the XML event parser and the plist reader built for the same kind of input. The parser
 * cases hand a SaxParser a Collector, which flattens the callbacks into one list of strings, so
 * element order, attributes and text are compared in a single step. A parser needs a successful
 * init before parse, which takes a file path or a buffer with its length. The plist cases read
 * memory buffers inside a ReleasePool and reach into the resulting tree by casts; there nullptr
 * stands for failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Plist.h"
#include "engine/platform/SaxParser.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Joins text chunks per element, as the toolkit's string table does.
class Collector : public SaxDelegate {
public:
    void startElement(const char* name, const char** atts) override {
        std::string line = std::string("<") + name;
        // The attributes come as one flat array of name, value, name, value, closed by a null,
        // hence the step of two. A null array counts as no attributes.
        for (int i = 0; atts && atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        events.push_back(line + ">");
        // Text standing before a child's start tag is dropped here, so an event holds only text
        // that directly precedes an end tag.
        text.clear();
    }
    void endElement(const char* name) override {
        if (!text.empty()) events.push_back("text:" + text);
        text.clear();
        events.push_back(std::string("</") + name + ">");
    }
    // The piece is bounded by len, so it is appended by length and not read as a terminated
    // string.
    void textHandler(const char* s, int len) override {
        text.append(s, static_cast<std::size_t>(len));
        ++chunks;
    }
    std::vector<std::string> events;
    std::string text;
    int chunks = 0;
};

}  // namespace

TEST(SaxParserTest, ReportsElementsAttributesAndText) {
    TempDir dir;
    const std::string file = dir.write("strings.xml",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<resources><string name=\"title\" lang=\"ko\">안녕 &amp; \\n hi</string>"
                                       "<empty/></resources>");
    SaxParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    Collector c;
    parser.setDelegator(&c);
    ASSERT_TRUE(parser.parse(file));
    // The source's \\n is a backslash and an n in the file, and both must arrive unchanged, while
    // &amp; arrives as a plain ampersand. The line break after the XML declaration lies outside
    // the root and gives no event.
    EXPECT_EQ(c.events, (std::vector<std::string>{"<resources>", "<string name=title lang=ko>",
                                                  "text:안녕 & \\n hi", "</string>", "<empty>", "</empty>",
                                                  "</resources>"}));
    EXPECT_GE(c.chunks, 2) << "an entity splits the text into pieces the delegate joins";
}

TEST(SaxParserTest, FailsCleanly) {
    SaxParser parser;
    Collector c;
    parser.setDelegator(&c);
    EXPECT_FALSE(parser.parse("<a/>", 4)) << "not initialised";
    // A refused encoding must not spoil the object: the next init on the same parser has to
    // succeed.
    EXPECT_FALSE(parser.init("EBCDIC"));
    ASSERT_TRUE(parser.init("UTF-8"));
    LogCapture log;
    EXPECT_FALSE(parser.parse("/no/such/file.xml"));
    const std::string broken = "<a><b></a>";
    EXPECT_FALSE(parser.parse(broken.data(), broken.size()));
    EXPECT_NE(parser.getError().find("line 1"), std::string::npos) << parser.getError();
    // An external entity is never fetched.
    TempDir dir;
    dir.write("secret.txt", "SECRET");
    const std::string xxe = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + dir.file("secret.txt") + "\">]><a>&x;</a>";
    // The earlier parses may have left events behind, and only those of the next document count.
    c.events.clear();
    parser.parse(xxe.data(), xxe.size());
    for (const std::string& e : c.events) EXPECT_EQ(e.find("SECRET"), std::string::npos);
}

TEST(PlistTest, ReadsTheObjectTree) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>name</key><string>ui001</string>
  <key>count</key><integer>3</integer>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><string>a</string><dict><key>k</key><real>1.5</real></dict></array>
  <key>after</key><string>still here</string>
</dict></plist>)";
    ReleasePool pool;
    Dictionary* d = Plist::readDictionary(xml.data(), xml.size());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<String*>(d->objectForKey("name"))->str(), "ui001");
    // Numbers stay strings with their literal text, "3" here and "1.5" below; only true and false
    // become Bool.
    EXPECT_EQ(static_cast<String*>(d->objectForKey("count"))->str(), "3");
    EXPECT_TRUE(dynamic_cast<Bool*>(d->objectForKey("on"))->getValue());
    EXPECT_FALSE(dynamic_cast<Bool*>(d->objectForKey("off"))->getValue());
    auto* list = dynamic_cast<Array*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);
    auto* inner = dynamic_cast<Dictionary*>(list->objectAtIndex(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(static_cast<String*>(inner->objectForKey("k"))->str(), "1.5");
    // A key after the nested containers shows that closing them leads back to the outer
    // dictionary.
    EXPECT_EQ(static_cast<String*>(d->objectForKey("after"))->str(), "still here");
    // Keys keep document order; they are not sorted.
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"name", "count", "on", "off", "list", "after"}));

    const std::string notDict = "<plist><array/></plist>";
    EXPECT_EQ(Plist::readDictionary(notDict.data(), notDict.size()), nullptr);
    const std::string broken = "<plist><dict><key>a</key>";
    EXPECT_EQ(Plist::readDictionary(broken.data(), broken.size()), nullptr);
}

// Nesting is bounded: a deep tree would take a stack frame per level to
// build and to free, and a sheet needs a handful.
TEST(PlistTest, NestingPastTheLimitRefusesTheDocument) {
    ReleasePool pool;
    // The dict is level one, so each loop starts at 1 and adds levels - 1 arrays: nested(3) is a
    // dict around two arrays.
    auto nested = [](std::size_t levels) {
        std::string xml = "<plist><dict><key>a</key>";
        for (std::size_t i = 1; i < levels; ++i) xml += "<array>";
        for (std::size_t i = 1; i < levels; ++i) xml += "</array>";
        return xml + "</dict></plist>";
    };
    std::string fault;
    const std::string deepest = nested(Plist::kMaxDepth);
    EXPECT_NE(Plist::readDictionary(deepest.data(), deepest.size(), &fault), nullptr) << fault;
    const std::string tooDeep = nested(Plist::kMaxDepth + 1);
    EXPECT_EQ(Plist::readDictionary(tooDeep.data(), tooDeep.size(), &fault), nullptr);
    EXPECT_EQ(fault, "nested deeper than 256 levels");
    const std::string broken = "<plist><dict><key>a</key>";
    EXPECT_EQ(Plist::readDictionary(broken.data(), broken.size(), &fault), nullptr);
    // The same string still held the depth message, which has no line number, so a match shows
    // that this call wrote its own fault.
    EXPECT_NE(fault.find("at line 1"), std::string::npos) << fault;
}
