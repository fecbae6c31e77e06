/*
 * Runs map saving, renaming, listing and loading against a real writable directory. A test calls
 * the file manager directly or plays the part of the player answering a message box, then compares
 * the box shown, the bytes on disk and the editor's label. An answer scripted with
 * scriptMsgBoxAnswer arrives only when JavaSide::pump runs, so checks between the call and the
 * pump see the state before the answer. The manager is one shared instance that remembers the
 * pending cells or file name between calls, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <fstream>
#include <sstream>

#include "EditorFixture.h"
#include "MineLayer.h"
#include "MsgBoxId.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// The helpers read the directory with plain system and stream calls instead of going through
// FDFileManager, so a wrong answer from the manager cannot hide in the check.
class FDFileManagerTest : public EditorTest {
protected:
    FDFileManager* files = FDFileManager::sharedInstance();

    std::string pathOf(const std::string& name) const { return writable.file(name); }
    // stat succeeds for folders as well as files, so this says that the name is taken, not that it
    // can be read as a map.
    bool exists(const std::string& name) const {
        struct stat st;
        return ::stat(pathOf(name).c_str(), &st) == 0;
    }
    // A missing file gives an empty string, the same as an empty file; use exists() where the
    // difference matters. Binary mode keeps the bytes exactly as written.
    std::string contents(const std::string& name) const {
        std::ifstream in(pathOf(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the writable directory, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(writable.path().c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(dir);
        }
        // readdir gives names in no fixed order; two listings can be compared only once sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A 260-cell map of these cells (the rest empty).
    static std::vector<Ref<MapData>> cells(const std::map<int, std::string>& given) {
        // The keys are cell indexes, row * 20 + column, so 41 is row 2, column 1.
        return FDFileManager::readMapText(map(given));
    }
    // The pointers hold no reference of their own: the vector of Refs must outlive every use of
    // the result.
    static std::vector<MapData*> raw(const std::vector<Ref<MapData>>& cells) {
        return std::vector<MapData*>(cells.begin(), cells.end());
    }
    // Spelled out by hand so that the expected text does not come from the code under test. Keys
    // run in number order, 0 to 259, where a sort by text would put "10" before "2".
    static std::string emptyMapText() {
        std::string text = "{";
        for (int i = 0; i < 260; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":{\"type\":-1}";
        return text + "}";
    }
};

// Covers both ways to the disk: a typed name that is still free is written at once, a taken one
// only after the overwrite box. ".dat" is added to the typed text, so "map" becomes map.dat.
TEST_F(FDFileManagerTest, ATypedNameSavesItsDatFileHoldingExactlyTheMapsJson) {
    auto empty = cells({});
    JavaSide::scriptMsgBoxAnswer(1, "map", MSGBOX_SAVE_INPUT);
    files->onSaveClick(raw(empty));
    EXPECT_EQ(lastBoxKind(), "QVGameMsgBox.showMsgInputBox");
    // The last string is the box's id, 1011 for the save name box. An answer's number counts along
    // the button list from 0, so the scripted 1 is the second button.
    EXPECT_EQ(lastBox(), (std::vector<std::string>{"<null>", "저장할 파일명을 입력하세요.", "1011"}));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"취소", "확인"}));
    JavaSide::pump();
    EXPECT_EQ(contents("map.dat"), emptyMapText());

    // Over a longer file, after the question.
    std::ofstream(pathOf("map.dat")) << std::string(20000, 'x');
    auto placed = cells({{0, "{\"type\":0}"}, {5, "{\"type\":5,\"delay\":1.5}"}});
    JavaSide::scriptMsgBoxAnswer(1, "", MSGBOX_SAVE_OVERWRITE);
    files->saveDataToFile(raw(placed), "map.dat");
    JavaSide::pump();
    // Equality also proves that the old content was cut off: the map's text is about 4,600
    // characters, so a write without truncation would leave thousands of x behind it.
    EXPECT_EQ(contents("map.dat"), FDFileManager::mapTextFrom(raw(placed)));
    std::vector<Ref<MapData>> back = FDFileManager::readMapText(contents("map.dat"));
    EXPECT_EQ(back[0]->getType(), 0);
    EXPECT_EQ(back[5]->getDelay(), 1.5f);
    EXPECT_EQ(back[6]->getType(), -1);
    EXPECT_FALSE(exists(FDFileManager::kTempFileName));
}

// Each answer to the overwrite box is played against a fresh old file: 0 cancels, 1 overwrites, 2
// goes back to the name box.
TEST_F(FDFileManagerTest, AnExistingNameAsksAndEachAnswerDoesItsOwnThing) {
    auto map = cells({{3, "{\"type\":2}"}});
    struct Case {
        int button;
        bool written;
        bool asksForANameAgain;
    };
    for (const Case& c : {Case{0, false, false}, Case{2, false, true}, Case{1, true, false}}) {
        SCOPED_TRACE(c.button);
        // Written anew in each round, so that no case sees what an earlier one saved.
        std::ofstream(pathOf("map.dat")) << "old";
        JavaSide::clearCalls();
        JavaSide::scriptMsgBoxAnswer(c.button, "", MSGBOX_SAVE_OVERWRITE);
        files->saveDataToFile(raw(map), "map.dat");
        EXPECT_EQ(lastBox(), (std::vector<std::string>{
                                 "<null>", "동일한 파일명이 존재합니다(map.dat). 덮어쓰겠습니까? ", "1021"}));
        EXPECT_EQ(buttons(), (std::vector<std::string>{"취소", "덮어쓰기", "다른이름으로 저장"}));
        EXPECT_EQ(contents("map.dat"), "old") << "nothing written before the answer";
        // Forgets the overwrite box, so that any box found after the pump was opened by the answer
        // itself.
        JavaSide::clearCalls();
        // Only button 2 opens the name box. Its cancel is delivered by the second pump below,
        // which ends the round without a save.
        JavaSide::scriptMsgBoxAnswer(0, "", MSGBOX_SAVE_INPUT);
        JavaSide::pump();
        EXPECT_EQ(contents("map.dat"), c.written ? FDFileManager::mapTextFrom(raw(map)) : "old");
        // The empty check comes first because buttons 0 and 1 may leave no box for lastBox() to
        // read.
        EXPECT_EQ(!boxes().empty() && lastBox()[2] == "1011", c.asksForANameAgain);
        JavaSide::pump();
    }
}

// Feeds the answers straight to the callback, without a pump, and checks that refused text creates
// no file and leaves the one being renamed alone.
TEST_F(FDFileManagerTest, EmptyAndUnsafeTextsAreRefusedWithTheEmptyNameAnswer) {
    auto map = cells({});
    const std::vector<std::string> before = listing();
    std::ofstream(pathOf("a.dat")) << "a";
    // Tells the manager which file the rename answers below are about.
    files->onRenameClick("a.dat");
    // The length 3 keeps the zero byte inside the string; without it the literal would end there
    // and become the acceptable name "a".
    for (const std::string& text : {std::string(""), std::string("a/b"), std::string("..\\x"),
                                    std::string("a\0b", 3), std::string("../up"), std::string("..")}) {
        SCOPED_TRACE(text);
        JavaSide::clearCalls();
        files->onQVGameMsgInputBoxResult(MSGBOX_SAVE_INPUT, 1, text);
        EXPECT_EQ(lastBox(), (std::vector<std::string>{"<null>", "파일명을 입력하세요!", "1012"}));
        EXPECT_EQ(buttons(), (std::vector<std::string>{"확인"}));
        JavaSide::clearCalls();
        files->onQVGameMsgInputBoxResult(MSGBOX_RENAME_INPUT, 1, text);
        // The two refusals share their text but not their id: 1012 after a save, 1000 after a
        // rename.
        EXPECT_EQ(lastBox(), (std::vector<std::string>{"<null>", "파일명을 입력하세요!", "1000"}));
    }
    EXPECT_TRUE(exists("a.dat"));
    EXPECT_EQ(contents("a.dat"), "a");
    std::vector<std::string> after = listing();
    // The first listing was taken before a.dat was made, so it has to come out before the two can
    // match.
    after.erase(std::remove(after.begin(), after.end(), "a.dat"), after.end());
    EXPECT_EQ(after, before);
    // Cancelling either box does nothing at all.
    JavaSide::clearCalls();
    files->onQVGameMsgInputBoxResult(MSGBOX_SAVE_INPUT, 0, "");
    files->onQVGameMsgInputBoxResult(MSGBOX_RENAME_INPUT, 0, "b");
    EXPECT_TRUE(boxes().empty());
}

// Since ".dat" is added to whatever was typed, even a full file name: "UserDefault.kv" lands in
// UserDefault.kv.dat, beside the store and not over it.
TEST_F(FDFileManagerTest, NamesAreTakenAsTypedAndNeverReachTheGamesOwnFiles) {
    UserDefault::getInstance()->setStringForKey("k", "v");
    // The flush puts the store on disk, so there are real bytes to compare after the saves.
    UserDefault::getInstance()->flush();
    const std::string store = contents("UserDefault.kv");
    ASSERT_FALSE(store.empty());

    auto map = cells({{1, "{\"type\":1}"}});
    files->onSaveClick(raw(map));
    // One save click serves both answers: the pending cells are still there after the first write.
    files->onQVGameMsgInputBoxResult(MSGBOX_SAVE_INPUT, 1, "map.dat");
    files->onQVGameMsgInputBoxResult(MSGBOX_SAVE_INPUT, 1, "UserDefault.kv");
    EXPECT_EQ(contents("map.dat.dat"), FDFileManager::mapTextFrom(raw(map)));
    EXPECT_EQ(contents("UserDefault.kv.dat"), FDFileManager::mapTextFrom(raw(map)));
    EXPECT_EQ(contents("UserDefault.kv"), store);
    // map.dat.dat is on disk too, but the list leaves out names with a doubled ending.
    EXPECT_EQ(files->getFileList(), (std::vector<std::string>{"UserDefault.kv.dat"}));

    // No typed text + ".dat" can name one of them while none ends in ".dat";
    // the key-value store's file is among them.
    const auto& own = FDFileManager::gameFileNames();
    // The size test must come first: for a name shorter than four characters, size() - 4 wraps
    // around and substr throws.
    for (const std::string& name : own) EXPECT_FALSE(name.size() >= 4 && name.substr(name.size() - 4) == ".dat") << name;
    const std::string storePath = UserDefault::getInstance()->getFilePath();
    EXPECT_NE(std::find(own.begin(), own.end(), storePath.substr(storePath.rfind('/') + 1)), own.end());
}

// Two targets that cannot be written: a folder with something in it cannot be replaced by a file,
// and 296 + 4 = 300 characters exceed the 255 bytes that common file systems allow for a name.
TEST_F(FDFileManagerTest, AFailedWriteSaysSoAndLeavesTheLabelTheOldFileAndNoTemporaryFile) {
    openEditor(true);
    editor->updateStageLabel("old.dat");
    auto map = cells({{0, "{\"type\":0}"}});
    ASSERT_EQ(::mkdir(pathOf("folder.dat").c_str(), 0777), 0);
    std::ofstream(pathOf("folder.dat/inside")) << "kept";
    const std::string longName = std::string(296, 'n') + ".dat";
    for (const std::string& name : {std::string("folder.dat"), longName}) {
        SCOPED_TRACE(name.size());
        JavaSide::clearCalls();
        EXPECT_FALSE(files->writeToFile(raw(map), name));
        EXPECT_EQ(lastBox(), (std::vector<std::string>{"<null>", "파일 저장 실패", "1000"}));
        // Label and current file may change only after a successful write, or the editor would
        // claim to show a file that was never saved.
        EXPECT_EQ(label->getString(), "File : old.dat");
        EXPECT_EQ(editor->getCurrentFile(), "old.dat");
        EXPECT_FALSE(exists(FDFileManager::kTempFileName));
    }
    EXPECT_EQ(contents("folder.dat/inside"), "kept");
    // The file layer refuses unsafe names whatever their source.
    JavaSide::clearCalls();
    EXPECT_FALSE(files->writeToFile(raw(map), "../x.dat"));
    EXPECT_EQ(lastBox()[1], "파일 저장 실패");
    EXPECT_FALSE(files->existSavedFile("../" + writable.path()));
    EXPECT_TRUE(files->loadData("..").empty());

    // A write that works shows the name.
    EXPECT_TRUE(files->writeToFile(raw(map), "new.dat"));
    EXPECT_EQ(label->getString(), "File : new.dat");
}

// The manager must keep what it needs for a pending overwrite by itself, because the answer can
// come when the editor and its map no longer exist.
TEST_F(FDFileManagerTest, AnOverwriteAnsweredAfterTheEditorHasGoneWritesTheCells) {
    giveMap(map({{21, "{\"type\":0}"}, {22, "{\"type\":1}"}}));
    openEditor();
    std::ofstream(pathOf("map.dat")) << "old";
    JavaSide::scriptMsgBoxAnswer(1, "", MSGBOX_SAVE_OVERWRITE);
    files->saveDataToFile(editor->getEditorMap().getMapData(), "map.dat");
    // Taken while the cells are still alive; after the reset there is nothing left to build it
    // from.
    const std::string expected = FDFileManager::mapTextFrom(editor->getEditorMap().getMapData());
    // The editor goes, and its cells with it, before the answer.
    Director::getInstance()->reset();
    ReleasePool::bottom().drain();
    // The fixture's pointer would dangle once the pool has been drained.
    editor = nullptr;
    // An empty map now stands in the old one's place, so a save that read the current map instead
    // of the pending cells would show up as a difference.
    giveMap(map({}));
    ASSERT_EQ(contents("map.dat"), "old");
    JavaSide::pump();
    EXPECT_EQ(contents("map.dat"), expected);
    // Guards the comparison itself: two equally empty maps would also have matched.
    EXPECT_NE(contents("map.dat").find("\"21\":{\"type\":0}"), std::string::npos);
}

// Walks one rename through its branches in turn: same name, taken name with another name asked
// for, overwrite, a different running screen, and a missing source.
TEST_F(FDFileManagerTest, RenamingAsksOnSameOrExistingNamesAndUpdatesOnlyTheEditorsLabel) {
    openEditor(true);
    std::ofstream(pathOf("a.dat")) << "a";
    std::ofstream(pathOf("b.dat")) << "b";
    // The typed "a" becomes a.dat, the very name being renamed, so a notice follows and not the
    // overwrite question.
    JavaSide::scriptMsgBoxAnswer(1, "a", MSGBOX_RENAME_INPUT);
    files->onRenameClick("a.dat");
    EXPECT_EQ(lastBox(), (std::vector<std::string>{"<null>", "새로운 파일명을 입력하세요.", "1010"}));
    JavaSide::pump();
    EXPECT_EQ(lastBox(), (std::vector<std::string>{"<null>", "같은 파일 이름입니다. ", "1000"}));
    JavaSide::pump();

    // Onto b.dat: asked first; "다른이름으로 저장" asks for the name again.
    JavaSide::clearCalls();
    JavaSide::scriptMsgBoxAnswer(2, "", MSGBOX_RENAME_OVERWRITE);
    // The source is still a.dat, remembered from the rename click above.
    files->onQVGameMsgInputBoxResult(MSGBOX_RENAME_INPUT, 1, "b");
    EXPECT_EQ(lastBox(), (std::vector<std::string>{
                             "<null>", "동일한 파일명이 존재합니다(b.dat). 덮어쓰겠습니까? ", "1020"}));
    JavaSide::pump();
    EXPECT_EQ(lastBox()[2], "1010");
    EXPECT_EQ(contents("b.dat"), "b");
    JavaSide::pump();

    JavaSide::clearCalls();
    files->renameDataFile("a.dat", "b.dat");
    // b.dat exists, so the call before only asked; this answer is what moves the file.
    files->onQVGameMsgBoxResult(MSGBOX_RENAME_OVERWRITE, 1);
    EXPECT_FALSE(exists("a.dat"));
    EXPECT_EQ(contents("b.dat"), "a");
    EXPECT_EQ(label->getString(), "File : b.dat");

    // Another screen running: the file is renamed, the editor's label stays.
    BaseLayer* other = MineLayer::create();
    // The label is updated only while the editor is the running layer, so putting another layer
    // there must leave it at b.dat.
    BaseLayer::setRunningLayer(other);
    files->renameFile("b.dat", "c.dat");
    EXPECT_EQ(contents("c.dat"), "a");
    EXPECT_EQ(label->getString(), "File : b.dat");
    BaseLayer::setRunningLayer(editor);

    // A rename that fails says so and touches nothing.
    JavaSide::clearCalls();
    files->renameFile("missing.dat", "d.dat");
    EXPECT_EQ(lastBox()[1], "파일명 변경 실패");
    EXPECT_FALSE(exists("d.dat"));
    EXPECT_EQ(label->getString(), "File : b.dat");
}

// A member's name decides its cell, not its position in the text, and the result has 260 cells
// however few the text holds.
TEST_F(FDFileManagerTest, LoadingPutsEachMemberWhereItsNameSays) {
    std::string firstTen = "{";
    for (int i = 0; i < 10; ++i) firstTen += (i ? ",\"" : "\"") + std::to_string(i) + "\":{\"type\":2}";
    firstTen += "}";
    struct Case {
        const char* file;
        std::string text;
        std::map<int, int> types;  // the non-empty cells
    };
    std::map<int, int> ten;
    for (int i = 0; i < 10; ++i) ten[i] = 2;
    // Names outside 0 to 259 are dropped, even those too long for an integer. Others count by
    // their leading digits: "7x" is 7 and "abc" is 0. A member that is no object leaves its cell
    // empty, and of two equal names the last wins. Text cut short gives 260 empty cells, while
    // text after the closing brace is ignored.
    const std::vector<Case> cases = {
        {"ten.dat", firstTen, ten},
        {"far.dat", "{\"300\":{\"type\":2},\"259\":{\"type\":3},\"99999999999999999999\":{\"type\":4}}", {{259, 3}}},
        {"letters.dat", "{\"abc\":{\"type\":2},\"7x\":{\"type\":3},\"8\":5,\"9\":{\"type\":4},\"9\":{\"type\":6}}",
         {{0, 2}, {7, 3}, {9, 6}}},
        {"broken.dat", "{\"0\":{\"type\":2}", {}},
        {"trailing.dat", "{\"4\":{\"type\":2}} and more", {{4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(pathOf(c.file)) << c.text;
        std::vector<MapData*> loaded = files->loadData(c.file);
        // Drops any references still waiting in the pool, so the count below shows only what the
        // caller holds and must give back through unloadData.
        ReleasePool::current()->drain();
        ASSERT_EQ(loaded.size(), 260u);
        std::map<int, int> types;
        for (int i = 0; i < 260; ++i) {
            ASSERT_NE(loaded[i], nullptr);
            EXPECT_EQ(loaded[i]->referenceCount(), 1u) << "held once, for the caller";
            if (loaded[i]->getType() != -1) types[i] = loaded[i]->getType();
        }
        EXPECT_EQ(types, c.types);
        files->unloadData(loaded);
    }
}

// A missing or non-number type reads as -1, yet the cell's JSON must survive the round trip, or
// saving a map would destroy what the editor does not understand.
TEST_F(FDFileManagerTest, CellsWithBadTypesLoadAndSaveBackAsTheyWere) {
    const std::string members = "\"0\":{\"delay\":2},\"1\":{\"type\":\"x\"},\"2\":{\"type\":30,\"interval\":0.25}";
    std::ofstream(pathOf("bad.dat")) << "{" << members << "}";
    std::vector<MapData*> loaded = files->loadData("bad.dat");
    ASSERT_EQ(loaded.size(), 260u);
    EXPECT_EQ(loaded[0]->getType(), -1);
    EXPECT_EQ(loaded[1]->getType(), -1);
    EXPECT_EQ(loaded[2]->getType(), 30);
    ASSERT_TRUE(files->writeToFile(loaded, "back.dat"));
    std::vector<Ref<MapData>> given = FDFileManager::readMapText("{" + members + "}");
    std::vector<Ref<MapData>> back = FDFileManager::readMapText(contents("back.dat"));
    JsonTreeConverter* json = JsonTreeConverter::sharedConverter();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(json->strFrom(back[i]), json->strFrom(given[i])) << i;
    // getType() said -1 for this cell, but the original text "x" is still what gets written.
    EXPECT_EQ(json->strFrom(back[1]), "{\"type\":\"x\"}");
    EXPECT_EQ(back[2]->getInterval(), 0.25f);
    files->unloadData(loaded);
}

// An empty vector means that the file could not be read, unlike a broken text, which still gives
// 260 cells.
TEST_F(FDFileManagerTest, AnUnreadableFileGivesNoCellsAndSaveThenLoadGivesTheSameCells) {
    EXPECT_TRUE(files->loadData("missing.dat").empty());
    EXPECT_TRUE(log.contains("loadData failed : " + pathOf("missing.dat")));
    ASSERT_EQ(::mkdir(pathOf("dir.dat").c_str(), 0777), 0);
    EXPECT_TRUE(files->loadData("dir.dat").empty());

    // The fractions 1.5 and 0.25 are exact in binary, so rounding cannot disturb the comparison of
    // texts.
    auto map = cells({{0, "{\"type\":0}"},
                      {15, "{\"type\":15,\"interval\":1.5,\"fire_direction\":2}"},
                      {40, "{\"type\":13,\"start_point_row\":2,\"start_point_col\":0,\"end_point_row\":2,"
                           "\"end_point_col\":5}"},
                      {41, "{\"type\":22,\"rotation_speed\":2,\"rocket_fire_factor\":0.25}"}});
    ASSERT_TRUE(files->writeToFile(raw(map), "round.dat"));
    std::vector<MapData*> loaded = files->loadData("round.dat");
    ASSERT_EQ(loaded.size(), 260u);
    for (int i = 0; i < 260; ++i)
        EXPECT_EQ(JsonTreeConverter::sharedConverter()->strFrom(loaded[i]),
                  JsonTreeConverter::sharedConverter()->strFrom(map[i]))
            << i;
    files->unloadData(loaded);
}

TEST_F(FDFileManagerTest, TheListHoldsOnlyMapFilesSorted) {
    // Two names pass; the others fail by the userdata_ prefix, the wrong ending and the doubled
    // ending.
    for (const char* name : {"b.dat", "a.dat", "userdata_x.dat", "x.txt", "x.dat.dat"})
        std::ofstream(pathOf(name)) << "{}";
    EXPECT_EQ(files->getFileList(), (std::vector<std::string>{"a.dat", "b.dat"}));
    std::ofstream(pathOf("plain")) << "not a folder";
    // Points the writable path at a plain file, which cannot be opened as a folder; the list is
    // then empty. The path is shared state and is put back below.
    FileUtils::getInstance()->setWritablePath(writable.file("plain"));
    EXPECT_TRUE(files->getFileList().empty());
    FileUtils::getInstance()->setWritablePath(writable.path());
}

}  // namespace
