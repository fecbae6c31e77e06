/*
 * Puts the game's shared singletons into a known state, opens the room scene on top of them, and
 * reads back what the room, its saved data and the Java side hold. SetUp fixes the app id and the
 * clock first; a test can then log in, load a save and call openRoom, which leaves the new scene
 * in `scene`. The lookups start again from that pointer or from DataManager on each call, so they
 * follow the current state.
 */
#include "support/jvm/RoomDriver.h"

#include "DataManager.h"
#include "MyRoomScene.h"
#include "QVGameIServiceAPI.h"
#include "QVGameUtils.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Alert.h"
#include "support/DataManagerReset.h"
#include "support/jvm/LauncherFrames.h"

using namespace engine;

namespace testsupport {

void RoomTest::SetUp() {
    PlayTest::SetUp();
    Alert::clear();
    AudioEngine::getInstance()->reset();
    SoundManager::sharedManager()->stopBG();
    QVGameIServiceAPI::sharedInstance()->setAppId("tumbleroo");
    setNow(kNow);
}

void RoomTest::TearDown() {
    Director::getInstance()->reset();
    PlayTest::TearDown();
}

void RoomTest::loadSave(const std::string& text) {
    // A failed assertion leaves only this helper, not the calling test, and skips the two steps
    // after it.
    ASSERT_TRUE(dm->loadUserData(text.c_str())) << text;
    dm->makeDataNewType();
    DataManagerTestAccess::takeDailyRewardForGood(dm);
}

// `room` is spliced between two members and must not bring its own trailing comma: "x":1 becomes
// "x":1,"visit_history":{}, while an empty text adds no comma either, which keeps the JSON valid.
std::string RoomTest::savePastTutorial(const std::string& room, int diamonds) {
    return "{\"diamond\":" + std::to_string(diamonds) +
           ",\"costume_list\":[\"costume.none\"],\"select_costume\":\"costume.none\",\"is_new_user\":false,"
           "\"room\":{\"show_tutorial\":0,\"gold\":0,\"weather\":\"day_sunny.png\","
           "\"bought_room_items\":[\"wall1\",\"floor1\",\"window1\",\"rug1\",\"table1\"]," +
           (room.empty() ? std::string() : room + ",") +
           "\"visit_history\":{}}}";
}

void RoomTest::setNow(const std::string& now) { JavaSide::setClock(now, "Asia/Seoul"); }

std::string RoomTest::timeFrom(const std::string& time, int seconds) {
    return QVGameUtils::sharedInstance()->getTimeWithDelta(time, seconds);
}

void RoomTest::logIn() {
    QVGameIServiceAPI::sharedInstance()->playerRegisterToRealm("facebook_tumbleroo");
    JavaSide::pump();
    ASSERT_TRUE(QVGameIServiceAPI::sharedInstance()->isLoggedIn());
    // Cleared last, so that calls made while registering do not count in uploads().
    JavaSide::clearCalls();
}

int RoomTest::uploads() {
    return static_cast<int>(JavaSide::calls("QVGameIServiceAPI.playerSetMetaByKey").size());
}

MyRoomLayer* RoomTest::openRoom(float fade) {
    MyRoomScene* next = MyRoomScene::create();
    EXPECT_NE(next, nullptr);
    // Kept here because during a fade the director is given the transition, not the room scene
    // that room() has to look into.
    scene = next;
    Director* director = Director::getInstance();
    // A fade needs a scene to fade from: with none running, `fade` is ignored and the room starts
    // directly.
    if (fade > 0 && director->getRunningScene())
        director->replaceScene(TransitionCrossFade::create(fade, next));
    else if (director->getRunningScene())
        director->replaceScene(next);
    else
        director->runWithScene(next);
    launcherFrame();
    return room();
}

MyRoomLayer* RoomTest::room() const {
    auto* base = dynamic_cast<BaseScene*>(scene);
    return base ? dynamic_cast<MyRoomLayer*>(base->getBaseNode()) : nullptr;
}

Node* RoomTest::tagged(int tag) const { return Utils::getChildByTagRecursive(room(), tag); }

RoomData* RoomTest::roomData() const { return DataManager::sharedManager()->getRoomData(); }

Dictionary* RoomTest::roomStatus(const char* key) const {
    RoomData* r = roomData();
    auto* status = r ? dynamic_cast<Dictionary*>(r->objectForKey("room_status")) : nullptr;
    return status ? dynamic_cast<Dictionary*>(status->objectForKey(key)) : nullptr;
}

std::string RoomTest::roomText(const char* key) const {
    RoomData* r = roomData();
    // An absent entry, one that is not a String and an empty String all read as "".
    auto* s = r ? dynamic_cast<String*>(r->objectForKey(key)) : nullptr;
    return s ? s->str() : "";
}

std::vector<std::string> RoomTest::webLogOf(const std::string& event) {
    std::vector<std::string> out;
    // The closing quote is part of the search, so "room" does not also match "room_open".
    for (const std::string& line : JavaSide::webLog())
        if (line.find("\"name\":\"" + event + "\"") != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace testsupport
