#pragma once

#include <string>
#include <vector>

#include "MyRoomLayer.h"
#include "support/jvm/AdBridgeCalls.h"
#include "support/ChatTestHost.h"
#include "support/jvm/PlayDriver.h"

namespace testsupport {

// The room screen as the game opens it: everything PlayTest sets up (content
// pack, catalogue, the title's loaders "Dialog", "Effect" and "Loading", the
// frame size, log capture), a save text of the test's choosing, both clocks
// at a chosen "now", then a MyRoomScene and frames as the launcher runs
// them, with the chat set up as the title sets it up. The ad bridge's
// calls are written down.
class RoomTest : public PlayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a save text (as loaded from the store) and rebuilds the sets.
    void loadSave(const std::string& text);
    // A save text whose room is past its tutorial; `room` is the room's
    // other members, JSON without the braces (may be empty).
    static std::string savePastTutorial(const std::string& room, int diamonds = 0);
    // Both clocks at this 14-digit local time (Seoul).
    static void setNow(const std::string& now);
    // "now" moved by that many seconds, as 14 digits.
    static std::string timeFrom(const std::string& time, int seconds);

    // Registers with the desktop player server, as the title does (which
    // merges the server's copy: load the save afterwards), and
    // clears the Java call log.
    static void logIn();
    // Uploads of the save data to the player server since the call log was
    // last cleared.
    static int uploads();

    // A new MyRoomScene, shown at once or through a cross-fade of `fade`
    // seconds; the frame that shows it has run on return.
    MyRoomLayer* openRoom(float fade = 0);
    MyRoomLayer* room() const;
    // The node tagged so below the room screen, or null.
    engine::Node* tagged(int tag) const;
    RoomData* roomData() const;
    engine::Dictionary* roomStatus(const char* key) const;
    std::string roomText(const char* key) const;
    // The web log's events named so, one JSON line each.
    static std::vector<std::string> webLogOf(const std::string& event);

    static constexpr const char* kNow = "20140815143005";

    testsupport::AdBridgeCalls ads;
};

}  // namespace testsupport
