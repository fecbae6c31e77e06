// The room's gift box through the launcher, headless with the GL renderer:
// the committed script on a save past the room's tutorial whose box holds a
// gold entry and bo's new gift; the box is opened, everything received, and
// the new gift is offered in the share dialog.
#include <gtest/gtest.h>

#include <string>

#include "RoomLauncher.h"

using engine::Image;
using namespace roomlauncher;

class GiftBoxLauncherTest : public roomlauncher::LauncherTest {};

TEST_F(GiftBoxLauncherTest, TheBoxIsReceivedAndItsNewGiftOfferedForSharing) {
    const std::string save =
        R"({"diamond":7,"costume_list":["costume.none"],"select_costume":"costume.none","is_new_user":false,)"
        R"("date_reward":["99991231"],"room":{"show_tutorial":0,"gold":40,"weather":"day_sunny.png",)"
        R"("check_time":"20140815142905","bought_room_items":["wall1","floor1","window1","rug1","table1","lamp1"],)"
        R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1","5":"rug1",)"
        R"("9":"lamp1"},"visitor_location":{},"food":{}},"gift_not_received":[)"
        R"({"uid":"bora","itemId":"sofa1","type":1,"amount":30,"missed":true},)"
        R"({"uid":"bo","itemId":"lamp1","type":0,"amount":1,"missed":false}],"visit_history":{}}})";
    dir.write("writable/QVGameProperty.properties", "userdata=s:" + save + "\n");
    ASSERT_FALSE(scriptInto(dir, "giftbox.txt").empty());
    std::string output;
    const int status =
        launch(dir, "--clock 20140815143005 --fixed-step --frames 720 --script giftbox.txt", output);
    ASSERT_EQ(status, 0) << output;

    const std::string webLog = readText(dir.file("writable/QVGameWebLog.jsonl"));
    EXPECT_NE(webLog.find(R"({"name":"agit_receive_reward","pairs":[["visitor","bora"],["type","GOLD"],["amount","30"]]})"),
              std::string::npos)
        << webLog;
    EXPECT_NE(webLog.find(R"({"name":"agit_receive_reward","pairs":[["visitor","bo"],["type","GIFT"],["amount","1"]]})"),
              std::string::npos)
        << webLog;
    const std::string store = readText(dir.file("writable/QVGameProperty.properties"));
    // The store escapes the save's colons.
    EXPECT_NE(store.find(R"("gift_not_received"\:[])"), std::string::npos) << store;
    EXPECT_NE(store.find(R"("gold"\:70)"), std::string::npos) << store;
    EXPECT_NE(store.find(R"("received_gifts"\:["bo"])"), std::string::npos) << store;
    EXPECT_NE(store.find(R"("share_asked_gift"\:["bo"])"), std::string::npos) << store;

    Image room, box, share;
    ASSERT_TRUE(room.initWithFile(dir.file("giftbox_room.png"))) << output;
    ASSERT_TRUE(box.initWithFile(dir.file("giftbox_box.png"))) << output;
    ASSERT_TRUE(share.initWithFile(dir.file("giftbox_share.png"))) << output;
    // The box's panel covers the room; the share dialog's panel covers the box.
    EXPECT_GT(distance(room, box, surfaceX(900), surfaceY(560)), 24);
    EXPECT_GT(distance(box, share, surfaceX(1000), surfaceY(150)), 24);
    // The box is gone: where its first row was, the room shows, dimmed by
    // the dialog's block layer.
    EXPECT_GT(distance(box, share, surfaceX(900), surfaceY(560)), 24);
    EXPECT_GT(distance(room, share, surfaceX(1100), surfaceY(400)), 24);
    const std::size_t i = (static_cast<std::size_t>(surfaceY(400)) * room.getWidth() + surfaceX(1100)) * 4;
    EXPECT_LT(share.getData()[i + 2], room.getData()[i + 2]) << "darker, not another picture";
}
