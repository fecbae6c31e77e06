// The room's tutorial through the launcher, headless with the GL renderer and
// a fixed frame step: the committed script on a fresh writable folder enters
// the room through the title and the main menu, walks the 24 phases and
// ends the tutorial; a second run on that folder is an ordinary visit.
#include <gtest/gtest.h>


#include <string>

#include "RoomLauncher.h"

using engine::Image;
using namespace roomlauncher;

namespace {

constexpr const char* kClock = "20140818120000";

// Whether the folder holds a file whose name starts so.
bool holdsFileStarting(const std::string& folder, const std::string& prefix) {
    for (const std::string& name : namesIn(folder))
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

class RoomTutorialLauncherTest : public roomlauncher::LauncherTest {};

TEST_F(RoomTutorialLauncherTest, TheCommittedScriptWalksTheTutorialAndTheNextVisitIsOrdinary) {
    scriptInto(dir, "roomtutorial.txt");
    std::string output;
    int status = launch(dir, std::string("--fixed-step --clock ") + kClock + " --frames 4440 --script roomtutorial.txt",
                        output);
    ASSERT_EQ(status, 0) << output;

    Image typing, finger, end;
    ASSERT_TRUE(typing.initWithFile(dir.file("roomtutorial_typing.png"))) << output;
    ASSERT_TRUE(finger.initWithFile(dir.file("roomtutorial_finger.png"))) << output;
    ASSERT_TRUE(end.initWithFile(dir.file("roomtutorial_end.png"))) << output;
    // The first phase's finger bobs below the corner button, centred at
    // (1101, 544) and drawn 56 x 72: its middle shows once the comment is
    // out; the room's left side stays as it was.
    EXPECT_GT(changedShare(typing, finger, 1085, 520, 1117, 560), 0.5);
    EXPECT_LT(changedShare(typing, finger, 100, 200, 250, 380), 0.02);
    // After the end the bubble is gone and Bora sits at (708, 308).
    EXPECT_GT(changedShare(finger, end, 320, 80, 760, 200), 0.3);
    EXPECT_GT(changedShare(finger, end, 670, 270, 746, 346), 0.3);

    EXPECT_TRUE(holdsFileStarting(dir.file("writable/Tumbleroo"), "bora_")) << "the photo of phase 20";
    std::string store = readText(dir.file("writable/QVGameProperty.properties"));
    store.erase(std::remove(store.begin(), store.end(), '\\'), store.end());
    EXPECT_NE(store.find("\"show_tutorial\":0"), std::string::npos) << store;
    EXPECT_NE(store.find("\"sofa3\""), std::string::npos);
    std::string webLog = readText(dir.file("writable/QVGameWebLog.jsonl"));
    EXPECT_EQ(webLog.find("agit_enter"), std::string::npos) << "no visit log on the tutorial visit";
    EXPECT_NE(webLog.find(R"({"name":"agit_receive_reward","pairs":[["visitor","bora"],["type","GOLD"],["amount","100"]])"),
              std::string::npos)
        << webLog;

    // Again on that folder: the title, the main menu's room button, an
    // ordinary visit.
    status = launch(dir,
                    std::string("--fixed-step --clock ") + kClock +
                        " --frames 560 --at '210 tap 1051 860' --at '300 tap 359 506' --at '520 screenshot " +
                        dir.file("second.png") + "'",
                    output);
    ASSERT_EQ(status, 0) << output;
    webLog = readText(dir.file("writable/QVGameWebLog.jsonl"));
    EXPECT_NE(webLog.find(R"({"name":"agit_enter","pairs":[["gold","100"],)"), std::string::npos) << webLog;
    Image second;
    ASSERT_TRUE(second.initWithFile(dir.file("second.png")));
    EXPECT_LT(changedShare(end, second, 320, 80, 760, 200), 0.3) << "no tutorial bubble on the second visit";
}
