// The personal room through the launcher, headless with the GL renderer:
// from the title's start and the main menu's room button, once on a save
// past the room's tutorial (an ordinary visit) and once on a fresh writable
// folder with the committed script (the tutorial visit).
#include <gtest/gtest.h>

#include <string>

#include "RoomLauncher.h"
#include "engine/base/Geometry.h"

using engine::Image;
using namespace roomlauncher;

namespace {

engine::Color4B at(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace

class RoomLauncherTest : public roomlauncher::LauncherTest {};

TEST_F(RoomLauncherTest, ASavePastTheTutorialEntersTheRoomFromTheMainMenu) {
    // The save as the property store keeps it; the day's reward already
    // taken, so no board covers the menu.
    const std::string save =
        R"({"diamond":7,"costume_list":["costume.none"],"select_costume":"costume.none","is_new_user":false,)"
        R"("date_reward":["99991231"],"room":{"show_tutorial":0,"gold":40,"weather":"day_sunny.png",)"
        R"("bought_room_items":["wall1","floor1","window1","rug1","table1","lamp1"],)"
        R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1","5":"rug1",)"
        R"("9":"lamp1"},"visitor_location":{},"food":{}},"visit_history":{}}})";
    dir.write("writable/QVGameProperty.properties", "userdata=s:" + save + "\n");
    std::string output;
    const int status = launch(dir,
                              "--fixed-step --frames 660 --at '210 tap 1051 860' --at '280 screenshot " + dir.file("menu.png") +
                                  "' --at '300 tap 359 506' --at '520 screenshot " + dir.file("room.png") +
                                  "' --at '640 screenshot " + dir.file("room_later.png") + "'",
                              output);
    ASSERT_EQ(status, 0) << output;

    const std::string webLog = readText(dir.file("writable/QVGameWebLog.jsonl"));
    EXPECT_NE(webLog.find(R"({"name":"agit_enter","pairs":[["gold","40"],["diamond","7"],)"), std::string::npos)
        << webLog;
    Image menu, room, later;
    ASSERT_TRUE(menu.initWithFile(dir.file("menu.png")));
    ASSERT_TRUE(room.initWithFile(dir.file("room.png")));
    ASSERT_TRUE(later.initWithFile(dir.file("room_later.png")));
    // Right of the furniture only the room's background shows. The frame
    // loop runs on real time and the room's loading waits for the Java side,
    // so on a busy machine its fade can still be running at the first
    // picture: the second, taken later, is the settled room.
    const int x = surfaceX(1100), y = surfaceY(400);
    EXPECT_NE(at(menu, x, y), at(room, x, y));
    EXPECT_NE(at(menu, x, y), at(later, x, y));
    // The lamp, which this save placed, stands on slot 9.
    EXPECT_NE(at(later, surfaceX(1010), surfaceY(280)), at(later, x, y));
}

TEST_F(RoomLauncherTest, AFreshFolderGivesTheTutorialVisitThroughTheCommittedScript) {
    // The committed script, its pictures kept in the test's folder.
    ASSERT_FALSE(scriptInto(dir, "room.txt").empty());
    std::string output;
    const int status = launch(dir, "--fixed-step --frames 480 --script room.txt", output);
    ASSERT_EQ(status, 0) << output;
    Image room;
    ASSERT_TRUE(room.initWithFile(dir.file("room.png"))) << output;
    Image idle;
    ASSERT_TRUE(idle.initWithFile(dir.file("room_mainmenu_idle.png"))) << output;
    const int x = surfaceX(1100), y = surfaceY(400);
    EXPECT_NE(at(idle, x, y), at(room, x, y)) << "the room, not the menu";
    const std::string webLog = readText(dir.file("writable/QVGameWebLog.jsonl"));
    EXPECT_EQ(webLog.find("agit_enter"), std::string::npos) << "no visit log on the tutorial visit";
    const std::string store = readText(dir.file("writable/QVGameProperty.properties"));
    EXPECT_NE(store.find("check_time"), std::string::npos) << "the tutorial visit saved the room";
    EXPECT_NE(store.find("item_location"), std::string::npos);
}

// A room past its tutorial with food served 40 minutes and a check 35 minutes
// before the fixed clock: entering runs the room check, a visitor sits at the
// table, is offered for sharing and types its comment in its bubble.
TEST_F(RoomLauncherTest, AFixedClockBringsAVisitorWhoTalks) {
    const std::string save =
        R"({"diamond":7,"costume_list":["costume.none"],"select_costume":"costume.none","is_new_user":false,)"
        R"("date_reward":["99991231"],"room":{"show_tutorial":0,"gold":40,"weather":"day_sunny.png",)"
        R"("check_time":"20140818112500","bought_room_items":["wall1","floor1","window1","rug1","table1"],)"
        R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1","5":"rug1"},)"
        R"("visitor_location":{},"food":{"id":"food1","time":"20140818112000"}},"visit_history":{}}})";
    dir.write("writable/QVGameProperty.properties", "userdata=s:" + save + "\n");
    std::string output;
    const int status = launch(dir,
                              "--clock 20140818120000 --fixed-step --frames 500 --at '210 tap 1051 860' --at '300 tap 359 506' "
                              "--at '340 screenshot " + dir.file("typing.png") + "' --at '480 screenshot " +
                                  dir.file("typed.png") + "'",
                              output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("new visitor : bo"), std::string::npos) << output;
    Image typing, typed;
    ASSERT_TRUE(typing.initWithFile(dir.file("typing.png")));
    ASSERT_TRUE(typed.initWithFile(dir.file("typed.png")));
    // Bo sits at the table (its centre (760, 400)); its bubble is 140 points
    // above: the comment is longer two seconds later.
    int changed = 0;
    for (int y = surfaceY(405); y < surfaceY(355); ++y)
        for (int x = surfaceX(660); x < surfaceX(860); ++x) changed += !(at(typing, x, y) == at(typed, x, y));
    EXPECT_GT(changed, 200);
}
