/*
 * Checks the typed getters and setters of a map cell, which keeps its values as objects under JSON
 * keys. Getters answer a default when a key is absent or holds something other than a number;
 * setters store numbers that the JSON writer can write back. Most tests build a cell from a short
 * JSON text and compare what the getters make of it.
 */
#include <gtest/gtest.h>

#include <string>

#include "BoxedNumber.h"
#include "GameObjectType.h"
#include "JsonTreeConverter.h"
#include "MapData.h"
#include "support/FrameDriver.h"

using namespace engine;

namespace {

class MapDataTest : public testsupport::EngineTest {
protected:
    // A cell as a reader makes it: every key of the JSON object copied in.
    MapData* cell(const std::string& json) {
        Dictionary* root = JsonTreeConverter::sharedConverter()->dictionaryFrom(json.c_str(), nullptr);
        // An EXPECT, because ASSERT needs a function that returns void. After a failed read the
        // caller gets an empty cell, not null.
        EXPECT_NE(root, nullptr) << json;
        MapData* c = MapData::create();
        if (root) c->addEntriesFrom(root);
        return c;
    }
    // A member and not a local of cell(), so that the objects made there outlive its return.
    ReleasePool pool;
};

TEST_F(MapDataTest, AbsentKeysReadAsTheirDefaults) {
    MapData* cannon = cell(R"({"type": 15})");
    EXPECT_EQ(cannon->getType(), OBJ_CANNON);
    EXPECT_EQ(cannon->getFiredirection(), FIRE_UP);
    EXPECT_FLOAT_EQ(cannon->getInterval(), 1);
    MapData* left = cell(R"({"type": 15, "fire_direction": 3, "interval": 0.5})");
    EXPECT_EQ(left->getFiredirection(), FIRE_LEFT);
    EXPECT_FLOAT_EQ(left->getInterval(), 0.5f);

    // Defaults belong to the key: 10 for the effective time, 1 for speeds, weights and intervals,
    // 0 for a delay.
    EXPECT_FLOAT_EQ(cell(R"({"type": 24})")->getEffectiveTime(), 10);
    MapData* rocket = cell(R"({"type": 22})");
    EXPECT_FLOAT_EQ(rocket->getRotationSpeed(), 1);
    EXPECT_FLOAT_EQ(rocket->getRocketFireWeightFactor(), 1);
    EXPECT_FLOAT_EQ(cell(R"({"type": 5})")->getDelay(), 0);
    EXPECT_FLOAT_EQ(cell(R"({"type": 5, "delay": 1.5})")->getDelay(), 1.5f);

    // No "type" is an empty cell; absent path keys read as 0.
    MapData* bare = cell(R"({"delay": 2})");
    EXPECT_EQ(bare->getType(), OBJ_NONE);
    EXPECT_EQ(bare->getStartPoint(), MapData::GridPoint(0, 0));
    EXPECT_EQ(cell(R"({"type": 13, "start_point_row": 4})")->getStartPoint(), MapData::GridPoint(4, 0));
    // A value of another kind is no number.
    EXPECT_FLOAT_EQ(cell(R"({"type": 22, "rotation_speed": "fast"})")->getRotationSpeed(), 1);
}

TEST_F(MapDataTest, NumbersReadThroughTheirViews) {
    // Whole-number getters use the int view, which truncates toward zero: 2.9 gives 2 and -1.5
    // gives -1. Points do the same, row first, so 3.7 and 5 become (3, 5).
    EXPECT_EQ(cell(R"({"type": 2.9})")->getType(), 2);
    EXPECT_EQ(cell(R"({"type": -1.5})")->getType(), -1);
    MapData* warp = cell(R"({"type": 21, "start_point_row": 3.7, "start_point_col": 5,
                             "end_point_row": 12, "end_point_col": 19.2})");
    EXPECT_EQ(warp->getStartPoint(), MapData::GridPoint(3, 5));
    EXPECT_EQ(warp->getEndPoint(), MapData::GridPoint(12, 19));
}

TEST_F(MapDataTest, SettersStoreBothViews) {
    MapData* c = MapData::create();
    c->setType(OBJ_BLINK);
    c->setDelay(2.75f);
    c->setRocketFireWeightFactor(1.5f);
    c->setEndPoint({7, 11});
    // Looks past the getter at the stored object: 2.75 must be kept as a double with 2 as its int
    // view.
    auto* delay = dynamic_cast<BoxedNumber*>(c->objectForKey("delay"));
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->getIntValue(), 2);
    EXPECT_DOUBLE_EQ(delay->getDoubleValue(), 2.75);
    EXPECT_FLOAT_EQ(c->getRocketFireWeightFactor(), 1.5f);
    EXPECT_EQ(c->getEndPoint(), MapData::GridPoint(7, 11));
    c->setDelay(-0.5f);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(c->objectForKey("delay"))->getIntValue(), 0) << "truncated toward zero";

    // Written back whole, with keys no accessor reads.
    MapData* read = cell(R"({"type": 12, "start_point_row": 1, "start_point_col": 2, "end_point_row": 1,
                             "end_point_col": 6, "editor_note": 4.5})");
    read->setFiredirection(FIRE_DOWN);
    Dictionary* file = Dictionary::create();
    file->setObject(read, "0");
    const std::string text = JsonTreeConverter::sharedConverter()->strFrom(file);
    // Matches the start of the written number, which has six decimals: 4.500000.
    EXPECT_NE(text.find("\"editor_note\":4.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\"type\":12"), std::string::npos) << text;
    EXPECT_NE(text.find("\"fire_direction\":2"), std::string::npos) << text;
    // Cuts the cell out of {"0":{...}}: five characters go in front and the closing brace at the
    // end, six in all.
    MapData* again = cell(text.substr(5, text.size() - 6));
    EXPECT_EQ(again->getEndPoint(), MapData::GridPoint(1, 6));
    // A key without an accessor of its own has survived reading, changing and writing.
    EXPECT_TRUE(again->hasNumber("editor_note"));
}

}  // namespace
