/*
 * Feeds damaged save texts and damaged stage files to the data manager and checks that it survives
 * them. A save round damages the bytes of a seed text and, if it still loads, swaps values in the
 * live tree too, so both the parser and the code that reads the tree meet bad input. What is then
 * stored must parse again. The random generators have fixed seeds, so a failing round comes back
 * on the next run of the same build.
 */
#include <gtest/gtest.h>

#include "support/ByteDamage.h"

#include <random>
#include <string>
#include <vector>

#include "BoxedNumber.h"
#include "MapData.h"
#include "NullValue.h"
#include "SaveDataFixture.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The loop below picks a seed with round % 4, so a text added here needs that number changed as
// well.
const char* const kSaves[] = {
    R"({"diamond":0,"cleared_stages":[],"skipped_stages":[],"unlocked_world":["world01","world02","world03"],)"
    R"("costume_list":["costume.none"],"select_costume":"costume.none","is_new_user":true})",
    R"({"costume_list":["captain","rabbit"],"select_costume":"invi","unlocked_world":["world04"]})",
    R"({"cleared_stages":"x","skipped_stages":[1,"stage.h2.s3"],"clear_record":[],"diamond":"5",)"
    R"("reached_stage":7,"unlocked_world":{"a":"b"}})",
    R"({"cleared_stages":["stage.w1.s1","stage.w5.s28","stage.h1.s21","special01_3","weekend_2"],)"
    R"("skipped_stages":["stage.w29.s28","special01_9"],"clear_record":{"stage_1":1234,"hell_21":5000,)"
    R"("weekend_2":"slow"},"unlocked_world":["world01","world05","hell01"],"room":{"gold":10}})",
};

std::string mutateBytes(const std::string& text, std::mt19937& rng) {
    // The \x80 escape is followed by h on purpose of syntax: a letter from a to f there would be
    // read as part of the hex number.
    return testsupport::damageBytes(text, rng, "{}[]\",:\\0123456789.-_ tfnul\x01\xEA\xB0\x80hsw");
}

// Values 6 and 7 hold entries with the right shape but numbers out of range, to get past the type
// checks.
Object* randomValue(std::mt19937& rng) {
    switch (rng() % 8) {
        case 0:
            return String::create("stage.w3.s2");
        case 1:
            return BoxedNumber::createWithDouble(-1e12);
        case 2:
            return NullValue::create();
        case 3:
            return Bool::create(true);
        case 4:
            return Dictionary::create();
        case 5:
            return Array::create();
        case 6: {
            Array* a = Array::create();
            // The number after the underscore does not fit a 32-bit int.
            a->addObject(String::create("special01_2147483647999"));
            a->addObject(BoxedNumber::create(3));
            return a;
        }
        default: {
            Dictionary* d = Dictionary::create();
            d->setObject(String::create("x"), "stage_1");
            // 1e300 is above the largest float, about 3.4e38.
            d->setObject(BoxedNumber::createWithDouble(1e300), "hell_1");
            return d;
        }
    }
}

// What the server merge may write: any key of the tree replaced by anything.
void mutateTree(Dictionary* tree, std::mt19937& rng) {
    static const char* const kKeys[] = {"cleared_stages", "skipped_stages", "unlocked_world", "costume_list",
                                        "select_costume", "clear_record",   "reached_stage"};
    tree->setObject(randomValue(rng), kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])]);
}

}  // namespace

TEST_F(SaveDataTest, DamagedSavesNeverCrash) {
    loadSampleCatalogue();
    loadWeekendWorld();
    std::mt19937 rng(20140828);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        ReleasePool frame;
        const std::string text = mutateBytes(kSaves[round % 4], rng);
        if (!dm->loadUserData(text.c_str())) continue;
        ++loaded;
        // Damage before the rebuild reaches makeDataNewType. Odd rounds are those of the second
        // and fourth seeds.
        if (round % 2) mutateTree(dm->getUserData(), rng);
        dm->makeDataNewType();
        dm->getClearRecord("stage.h1.s21");
        dm->getClearRecord("weekend_2");
        dm->canEnterStage("special01_3", true);
        dm->canEnterStage(dm->getStageToChallange(false), false);
        dm->getWorldIDToUnlock();
        dm->getStageToChallangeForSpecialWorld("special01");
        if (round % 3 == 0) dm->setClearRecord("stage.w1.s1", false, false, static_cast<float>(round));
        // Damage after the rebuild makes the tree disagree with the working sets when it is saved.
        mutateTree(dm->getUserData(), rng);
        dm->saveUserData(false);
        // Whatever went in, the stored text reads back.
        ASSERT_NE(stored(), nullptr) << text;
    }
    EXPECT_GT(loaded, 40);  // the run reached the loaded paths
}

TEST_F(SaveDataTest, DamagedStageFilesNeverCrash) {
    TempDir folder;
    ResourceScope stageFolder(folder.path());
    std::string full = "{";
    // Types run from -1 (k = 0, 26, ...) to 24 (k = 25, 51, ...), and every fifth cell has a
    // delay.
    for (int k = 0; k < 260; ++k)
        full += (k ? ",\"" : "\"") + std::to_string(k) + "\":{\"type\":" + std::to_string(k % 26 - 1) +
                (k % 5 ? "" : ",\"delay\":1.5") + "}";
    full += "}";
    std::mt19937 rng(260);
    std::size_t nonEmpty = 0;
    for (int round = 0; round < 400; ++round) {
        ReleasePool frame;
        folder.write("mapdata/m.dat", mutateBytes(full, rng));
        std::vector<MapData*> cells = dm->getMapdataForStage("m");
        ASSERT_LE(cells.size(), 260u);
        nonEmpty += !cells.empty();
        for (MapData* cell : cells) {
            ASSERT_NE(cell, nullptr);
            cell->getType();
            // The caller holds a reference to each cell returned and has to give it back.
            cell->release();
        }
    }
    // Guards against a pass in which no damaged file gave a single cell.
    EXPECT_GT(nonEmpty, 0u);
}
