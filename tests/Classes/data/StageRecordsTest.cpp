/*
 * Checks what the data manager answers about stages: first from the catalogue's records, such as
 * rewards, dialog and free items, then from the stage files that hold the map cells. A stage can
 * be named by uid, by zero-based world and stage position or through the current selection, and
 * selecting a special world redirects some of these questions. The cell lists belong to the
 * caller, so the tests give the references back with releaseAll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BoxedNumber.h"
#include "MapData.h"
#include "SaveDataFixture.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Two stages of world01 and one of hell01; "bad" has no stage number.
const char* const kStages = R"({"stage": {"order": ["s1", "s2", "h1", "bad"], "data": {
  "s1": {"uid": "stage.w1.s1", "world": 1, "stage": 1, "show_banner": 1, "tutorial": "tutorial_01",
         "reward_diamond": 4, "reward_diamond_share": 2,
         "free_item_id": ["item1", "", 3, "item2"],
         "dialog": [
           {"mention": "one", "speaker": "left", "image": "dialog_player01"},
           {"mention": "", "speaker": "right", "image": "dialog_player01"},
           {"mention": "three", "mention.ko": "셋", "speaker": "right", "image": "dialog_captain01"},
           {"mention": "four", "image": "dialog_player01"},
           "five"]},
  "s2": {"uid": "stage.w1.s2", "world": 1, "stage": 2, "show_banner": "yes", "tutorial": 5,
         "reward_diamond": "3", "reward_diamond_share": 1, "buy_popup": 1, "creator": "Quill", "dialog": {}},
  "h1": {"uid": "stage.h1.s1", "world": 7, "stage": 1, "show_banner": 0, "tutorial": "",
         "reward_diamond": 9, "reward_diamond_share": 3},
  "bad": {"uid": "stage.w1.s3", "world": 1}}}})";

std::vector<std::string> texts(const std::vector<StageDialogLine>& lines) {
    std::vector<std::string> out;
    for (const StageDialogLine& line : lines)
        out.push_back(line.text);
    return out;
}

// Gives back the one reference per cell that the getMapdata calls hand over. The list is emptied
// too, so no released pointer stays behind and the same vector can take the next result.
void releaseAll(std::vector<MapData*>& cells) {
    for (MapData* cell : cells)
        cell->release();
    cells.clear();
}

// Returns -1000 when the key is missing or holds something other than a number; no value expected
// in these tests is that low, so the two cannot be confused.
int number(MapData* cell, const char* key) {
    auto* n = dynamic_cast<BoxedNumber*>(cell->objectForKey(key));
    return n ? n->getIntValue() : -1000;
}

}  // namespace

// The tests for catalogue records call load() themselves, which lets a test set the language
// before the parse.
class StageRecordsTest : public SaveDataTest {
protected:
    // The expected log line shows that the "bad" record was turned away. Later checks count on
    // this when they ask for stage.w1.s3 as a stage that does not exist.
    void load() {
        LogCapture log;
        dm->parseGameDataFromJSON(kStages);
        EXPECT_TRUE(log.contains("stage record without uid, world or stage")) << log.dump();
    }
};

TEST_F(StageRecordsTest, RecordFields) {
    load();
    EXPECT_EQ(dm->getStageList(), (std::vector<std::string>{"stage.w1.s1", "stage.w1.s2", "stage.h1.s1"}));
    EXPECT_EQ(dm->getStageClearReward("stage.w1.s1"), 4);
    EXPECT_EQ(dm->getShareRewardForStage("stage.w1.s1"), 2);
    EXPECT_EQ(dm->getTutorialForStage("stage.w1.s1"), "tutorial_01");
    EXPECT_EQ(dm->getMapCreator("stage.w1.s1"), "");
    EXPECT_FALSE(dm->isBuyPopupStage("stage.w1.s1"));
    EXPECT_EQ(dm->getMapCreator("stage.w1.s2"), "Quill");
    EXPECT_TRUE(dm->isBuyPopupStage("stage.w1.s2"));
    // Fields of the wrong type read as absent.
    EXPECT_EQ(dm->getStageClearReward("stage.w1.s2"), 0);
    EXPECT_EQ(dm->getTutorialForStage("stage.w1.s2"), "");
    EXPECT_TRUE(dm->getDialogTextForStage("stage.w1.s2").empty());

    const std::vector<StageDialogLine>& lines = dm->getDialogTextForStage("stage.w1.s1");
    // Two of the five dialog entries remain: the second has an empty text, the fourth no speaker,
    // and the fifth is not an object.
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"one", "three"}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].speaker, "right");
    EXPECT_EQ(lines[1].image, "dialog_captain01");
    // Positions count from 0 while the record's world and stage numbers count from 1, so (0, 0) is
    // stage.w1.s1.
    EXPECT_EQ(&dm->getDialogTextForStage(0, 0), &lines);  // the record's own lines

    // The current stage is the selected world and stage.
    dm->setSelectedWorldIndex(0);
    dm->setSelectedStageIndex(0);
    EXPECT_EQ(texts(dm->getDialogTextForCurrentStage()), (std::vector<std::string>{"one", "three"}));
    EXPECT_TRUE(dm->showAdbannerForCurrentStage());
    // The empty text and the number 3 in free_item_id are left out, and the order of the others is
    // kept.
    EXPECT_EQ(dm->getFreeItemsForCurrentStage(), (std::vector<std::string>{"item1", "item2"}));
    dm->setSelectedStageIndex(1);
    // The second stage has the text "yes" as show_banner, which does not count as a set flag.
    EXPECT_FALSE(dm->showAdbannerForCurrentStage());
    EXPECT_TRUE(dm->getFreeItemsForCurrentStage().empty());

    EXPECT_EQ(dm->getWorldNameFromStageUid("stage.h1.s1"), dm->getLocalizedString("hell01"));
    EXPECT_EQ(dm->getWorldNameFromStageUid("stage.w1.s3"), "");

    // Stages the catalogue lacks answer nothing.
    EXPECT_EQ(dm->getStageClearReward("stage.w1.s3"), 0);
    EXPECT_EQ(dm->getShareRewardForStage("stage.w1.s3"), 0);
    EXPECT_EQ(dm->getTutorialForStage("stage.w1.s3"), "");
    EXPECT_FALSE(dm->isBuyPopupStage("stage.w1.s3"));
    EXPECT_TRUE(dm->getDialogTextForStage("stage.w1.s3").empty());
    // Position 2 would be stage 3, whose record was turned away, so there is no banner to show.
    dm->setSelectedStageIndex(2);
    EXPECT_FALSE(dm->showAdbannerForCurrentStage());
}

TEST_F(StageRecordsTest, DialogInTheCurrentLanguage) {
    NoloUtil::setCurrentLanguageCode("ko");
    load();
    // The third entry has a Korean text, which replaces its plain one; the first has none and
    // keeps "one".
    EXPECT_EQ(texts(dm->getDialogTextForStage("stage.w1.s1")), (std::vector<std::string>{"one", "셋"}));
}

TEST_F(StageRecordsTest, SpecialWorldSelectionAnswersForItsStage) {
    load();
    loadWeekendWorld();
    dm->setIsSpecialWorldSelected(true);
    dm->setSelectedSpecialWorldId("weekend");
    dm->setSelectedWorldIndex(0);
    dm->setSelectedStageIndex(0);
    // The uids passed below name ordinary stages, yet the rewards come from the selected special
    // stage: index 0 gives 5 and 1, index 2 gives 7 and 3. Indexes 3 and -1 yield zero.
    struct {
        int stage;
        int clear;
        int share;
    } cases[] = {{0, 5, 1}, {2, 7, 3}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        dm->setSelectedSpecialWorldStage(c.stage);
        EXPECT_EQ(dm->getStageClearReward("stage.w1.s1"), c.clear) << c.stage;
        EXPECT_EQ(dm->getShareRewardForStage("stage.h1.s1"), c.share) << c.stage;
    }
    // The ordinary stage 1 has dialog and free items, so empty answers show that it is not used as
    // a fallback.
    EXPECT_TRUE(dm->getDialogTextForStage("stage.w1.s1").empty());
    EXPECT_TRUE(dm->getDialogTextForCurrentStage().empty());
    EXPECT_TRUE(dm->getFreeItemsForCurrentStage().empty());
    // These do not look at the selection.
    EXPECT_EQ(dm->getTutorialForStage("stage.w1.s1"), "tutorial_01");
    EXPECT_TRUE(dm->showAdbannerForCurrentStage());

    dm->setSelectedSpecialWorldId("nowhere");
    dm->setSelectedSpecialWorldStage(0);
    // An unknown special world also gives 0, not the ordinary stage's 4.
    EXPECT_EQ(dm->getStageClearReward("stage.w1.s1"), 0);
}

// ---- stage files ----

class StageFilesTest : public SaveDataTest {
protected:
    // Directs resource lookups to the stage file fixtures while the test object lives. A test can
    // put its own folder on top with a second scope.
    ResourceScope resources{std::string(TUMBLEROO_FIXTURES_DIR) + "/stagefiles"};
};

TEST_F(StageFilesTest, FullFileInOrder) {
    std::vector<MapData*> cells = dm->getMapdataForStage("stage.w1.s1");
    // Draining drops the references still held by the pool; without it the count of 1 checked
    // below would not show what the caller owns.
    pool.drain();  // only the caller's references are left
    ASSERT_EQ(cells.size(), 260u);
    // The 260 cells are 13 rows of 20 columns, row after row. Types run from -1 to 25 and repeat
    // every 27 cells: cell 26 has type 25 and cell 27 has -1 again, so a shifted cell would show.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->referenceCount(), 1u);
        EXPECT_EQ(cells[i]->getType(), static_cast<int>(i % 27) - 1) << i;
    }
    EXPECT_EQ(number(cells[21], "delay"), 21);  // row 1, column 1
    // Cell 21 holds a type and a delay, while its neighbour holds the type alone.
    EXPECT_EQ(cells[21]->count(), 2u);
    EXPECT_EQ(cells[22]->count(), 1u);
    releaseAll(cells);

    // By position and as the selected stage, the same file.
    cells = dm->getMapdataForStage(0, 0);
    EXPECT_EQ(cells.size(), 260u);
    releaseAll(cells);
    dm->setSelectedWorldIndex(0);
    dm->setSelectedStageIndex(0);
    cells = dm->getMapdataForCurrentStage();
    EXPECT_EQ(cells.size(), 260u);
    releaseAll(cells);
}

TEST_F(StageFilesTest, BadKeysAreSkippedAndLoggedOnce) {
    // "0", "2", "1" out of order, then "x", "260", "05" and "3" (not an object).
    LogCapture log;
    std::vector<MapData*> cells = dm->getMapdataForStage("stage.w1.s2");
    // The length follows the highest key that was accepted, here 2. Key "260" lies past the last
    // cell, 259, "05" has a leading zero, and "3" is no object, so it does not add a fourth cell.
    ASSERT_EQ(cells.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[i]->getType(), i) << i;
    // The file name appears once because the bad entries are summed up in a single message that
    // quotes the first.
    EXPECT_EQ(log.count("mapdata/stage.w1.s2.dat"), 1u) << log.dump();
    EXPECT_TRUE(log.contains("4 entries skipped, 0 cells left empty; first: \"x\"")) << log.dump();
    releaseAll(cells);
}

// Keys in any order still give every cell its own position; a gap below the
// last key is an empty cell.
TEST_F(StageFilesTest, KeysInAnyOrderKeepEveryCell) {
    // Declared before the scope that points to it, so the folder is destroyed after that scope has
    // ended.
    TempDir folder;
    ResourceScope stageFolder(folder.path());
    std::vector<int> order(260);
    for (int k = 0; k < 260; ++k) order[k] = k;
    // A fixed seed gives the same order on every run, so a failure can be repeated.
    std::mt19937 rng(4102);
    std::shuffle(order.begin(), order.end(), rng);
    std::string file = "{";
    // Each cell carries its own key as its delay, which lets the check below tell where it came
    // from. The comma is left out while the text is still just the opening brace.
    for (int k : order)
        file += (file.size() > 1 ? ",\"" : "\"") + std::to_string(k) + "\":{\"type\":" + std::to_string(k % 26 - 1) +
                ",\"delay\":" + std::to_string(k) + "}";
    file += "}";
    ASSERT_NE(file.find("{\"" + std::to_string(order[0]) + "\""), std::string::npos);
    ASSERT_NE(order[0], 0);  // the first key is not "0"
    folder.write("mapdata/shuffled.dat", file);

    LogCapture log;
    std::vector<MapData*> cells = dm->getMapdataForStage("shuffled");
    ASSERT_EQ(cells.size(), 260u);
    for (int i = 0; i < 260; ++i) {
        EXPECT_EQ(cells[i]->getType(), i % 26 - 1) << i;
        EXPECT_EQ(number(cells[i], "delay"), i) << i;
    }
    // This must come before the gap file is read, since that file's message also contains
    // "skipped".
    EXPECT_FALSE(log.contains("skipped")) << log.dump();
    releaseAll(cells);

    folder.write("mapdata/gap.dat", R"({"3":{"type":2},"0":{"type":1}})");
    cells = dm->getMapdataForStage("gap");
    // The highest key, 3, makes four cells even though it is listed first; 1 and 2 are filled with
    // type -1.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->getType(), 1);
    EXPECT_EQ(cells[1]->getType(), -1);
    EXPECT_EQ(cells[2]->getType(), -1);
    EXPECT_EQ(cells[3]->getType(), 2);
    EXPECT_TRUE(log.contains("0 entries skipped, 2 cells left empty; first: no cell \"1\"")) << log.dump();
    releaseAll(cells);
}

TEST_F(StageFilesTest, NoCellsWithoutAStageFile) {
    LogCapture log;
    // The explicit length keeps the zero character inside the string; without it the text would
    // end after "a".
    const std::string nul("a\0b", 3);
    for (const std::string& uid :
         {std::string("../x"), std::string("a/b"), std::string(""), std::string("..\\stagefiles\\x"), nul}) {
        EXPECT_TRUE(dm->getMapdataForStage(uid).empty()) << uid;
    }
    // One refusal for each of the five names: those with slashes or backslashes, the empty one and
    // the one with a zero character. The two uids below are well-formed and are not counted here.
    EXPECT_EQ(log.count("refused stage file name"), 5u) << log.dump();
    EXPECT_TRUE(dm->getMapdataForStage("stage.w9.s9").empty());
    EXPECT_TRUE(dm->getMapdataForStage("stage.w1.s3").empty());
    EXPECT_TRUE(log.contains("mapdata/stage.w1.s3.dat is not a stage file"));
}

TEST_F(StageFilesTest, SpecialWorldStages) {
    loadWeekendWorld();
    std::vector<MapData*> cells = dm->getMapDataForSpecialWorld("weekend", 0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->getType(), 3);
    releaseAll(cells);
    EXPECT_TRUE(dm->getMapDataForSpecialWorld("weekend", 1).empty());

    dm->setIsSpecialWorldSelected(true);
    dm->setSelectedSpecialWorldId("weekend");
    dm->setSelectedSpecialWorldStage(0);
    cells = dm->getMapdataForCurrentStage();
    // Two cells instead of 260 show that the special world's file was read, not that of the
    // ordinary stage.
    EXPECT_EQ(cells.size(), 2u);
    releaseAll(cells);
}
