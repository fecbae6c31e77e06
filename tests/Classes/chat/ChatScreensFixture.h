/*
 * Builds and takes down the surroundings shared by the chat's screen tests, and gives them helpers
 * for time, server traffic and the user's name. Set-up goes from the ground up: resources, text
 * measuring and clock, then the game data, then the chat that reads it, and last the scene with
 * its host layer. Tests move time with frame, frames or advance, never by waiting. Those that need
 * a live channel call joinChannel, and can then fire events built by userLine at the client that
 * socket() returns.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChatDialog.h"
#include "ChatDialogCell.h"
#include "ChatFloatingBar.h"
#include "DataManager.h"
#include "DialogNickName.h"
#include "JsonManager.h"
#include "QVChatManager.h"
#include "QVChatManagerImpl.h"
#include "StringUtil.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextMetrics.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/EditBox.h"
#include "support/ChatScope.h"
#include "support/ChatTestHost.h"
#include "support/ClockScope.h"
#include "support/DataManagerReset.h"
#include "support/DefaultFakeSocketIo.h"
#include "support/FrameDriver.h"
#include "support/ResourceScope.h"
#include "support/jvm/JavaSide.h"

// The chat's screens over the content pack's layouts: a running scene with a
// hosting layer, the chat set up as the title sets it up over the fake socket
// client, a small catalogue (the chat's settings and texts, one costume
// "costume.kim" whose icon "icon_kim.png" is in the chat's sheet), the
// chat's sheet as frames without pictures, a pinned clock that the frames
// move, and text measured at 0.5 x size per code point.
class ChatScreensTest : public testsupport::JavaSideTest {
protected:
    // Seconds a ticker line stays up. SetUp hands it to the chat, and the ticker's GetDispDuration
    // is expected to give it back.
    static constexpr double kFadeTime = 5;

    void SetUp() override {
        JavaSideTest::SetUp();
        resources = std::make_unique<ResourceScope>(contentDir(), std::vector<std::string>{});
        useFrame(1136, 640);
        // With a fixed advance a width follows from the text's length alone: four characters at
        // size 48 measure 4 x 24 = 96, whatever fonts the machine has.
        engine::TextMetrics::set(std::make_unique<engine::FixedAdvanceMetrics>());
        // From here on time moves only by what frame() adds, so the timing checks do not depend on
        // how fast the test runs.
        clock = std::make_unique<ClockScope>(1700000000);
        dm = DataManagerTestAccess::reset();
        dm->parseGameDataFromJSON(catalogue().c_str());
        dm->loadUserData();
        dm->makeDataNewType();
        // The one forbidden word. The chat takes the table over when it connects, so a name that
        // contains the word still passes before that.
        dm->getForbiddenStringTable() = {{"bad", "bad"}};
        engine::SpriteFrameCache::getInstance()->addFakeSheet(
            "ccbResources/uiChat.plist", {{"chatting_input.png", {30, 30}},
                                          {"m55_i.png", {30, 30}},
                                          {"bar.png", {40, 40}},
                                          {"floating_bg.png", {40, 35}},
                                          {"icon_kim.png", {28, 28}}});
        // The limits 9999 and 100 are the same as chat_max_channel and chat_max_user_in_channel in
        // the catalogue; keep the two places in step.
        chat = std::make_unique<ChatScope>(9999, 100, "others", kFadeTime);
        // As the title does: the saved chat user, and the dialog loader the
        // nick-name dialog's notices use.
        dm->LoadChatUserInfo(QVChatManager::GetUserInfo());
        registerBuilderLoader<Dialog, engine::NodeLoader>("Dialog");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        host = ChatTestHost::create();
        scene->addChild(host);
        frame();
    }
    void TearDown() override {
        // The scene goes first and the pool is drained straight after, so that nodes still waiting
        // for release are freed while the chat, the clock and the resources they may use are still
        // there.
        engine::Director::getInstance()->reset();
        engine::ReleasePool::bottom().drain();
        // Does nothing if the test has already ended the chat itself.
        chat.reset();
        // The counterpart of JsonManager::Initialize in joinChannel, so that no protocol setting
        // carries over into the next test.
        JsonManager::Finalize();
        engine::EditBoxHost::reset();
        engine::SpriteFrameCache::getInstance()->reset();
        engine::TextMetrics::set(nullptr);
        clock.reset();
        DataManagerTestAccess::reset();
        resources.reset();
        JavaSideTest::TearDown();
    }

    static std::string catalogue() {
        // In a raw string the two backslashes before the n stay two, and JSON reads them as one
        // backslash and an n. The game's own text handling makes the line break of it, which is
        // why the tests expect "Choose\na name". Colours are written as dotted numbers:
        // "255.220.0" comes out as Color3B(255, 220, 0).
        return R"({"setting":{"chat_max_channel":9999,"chat_max_user_in_channel":100,)"
               R"("chat_message_color_system":"255.220.0","chat_message_color_grade2":"120.220.255",)"
               R"("chat_message_color_normal":"255.255.255","chat_count_prohibit_repeat_saying":3},)"
               R"("costume_set":{"order":["costume.none","costume.kim"],"data":{)"
               R"("costume.none":{"name":"Plain","dialog_prefix":"dialog_player","bounce":"normal",)"
               R"("v_bounce":"bounce_vertical","h_bounce":"bounce_horizontal","icon":"costume_none.png"},)"
               R"("costume.kim":{"name":"Kim","dialog_prefix":"dialog_player","bounce":"normal",)"
               R"("v_bounce":"bounce_vertical","h_bounce":"bounce_horizontal","icon":"icon_kim.png"}}},)"
               R"("string":{"en":{"str.chat.noconnection":"No connection","str.chat.touch.to.chat":"Touch to chat",)"
               R"("str.chat.msg.channel.connect":"Connecting","str.chat.msg.channel.info":"Channel %d",)"
               R"("str.chat.button.change.channel":"Change","str.char.send":"Send",)"
               R"("str.chat.msg.channel.welcome":"Welcome to channel %s",)"
               R"("str.msg.set.nickname":"Choose\\na name","str.title.set.nickname":"Nick name","ok":"OK",)"
               R"("notice":"Notice","str.placeholder.type.nickname":"Your name",)"
               R"("str.chat.msg.user.name.error.tooshort":"Too short","str.chat.msg.user.name.error.slang":"Not allowed",)"
               R"("str.chat.msg.user.name.filtered":"No spaces"}}})";
    }

    static void useFrame(float width, float height) {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(width, height));
        // NoBorder scales by the larger of the two ratios and cuts what hangs over. A 1024 x 768
        // frame scales by 768 / 640 = 1.2 and so shows 1024 / 1.2 = 853 of the 1136 points across,
        // losing about 141 on either side.
        director->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
    }
    // Frames of 1/60 s, the clock moving with them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        // The clock moves before the frame runs, so whatever the frame updates already reads the
        // new time.
        clock->advance(testsupport::FrameDriver::kFrame);
        testsupport::FrameDriver::frame();
    }
    // Rounds to the nearest whole frame: 0.25 gives 15 and 3.05 gives 183. Without the 0.5 a
    // product that falls a hair under a whole number would lose a frame in the cast.
    void advance(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

    // Once the user has a name, host->press() opens the chat window; until then it opens the
    // nick-name dialog.
    static void name(const std::string& nick) { QVChatManager::UpdateUserName(nick); }
    static QVChatManager::QVChatManagerImpl* manager() { return QVChatManager::GetChatManager(); }
    // The newest client, or null while there is no fake. A reconnect makes another client, so a
    // test that wants to look at the old one has to fetch it beforehand.
    static testsupport::FakeSocketIoClient* socket() {
        testsupport::FakeSocketIo* sockets = testsupport::defaultFakeSocketIo();
        return sockets ? sockets->last() : nullptr;
    }
    // Connected and joined to a channel, as the server answers.
    void joinChannel(int channel) {
        // A failed ASSERT in here leaves only this helper; the calling test goes on to its next
        // line.
        ASSERT_TRUE(QVChatManager::Connect());
        testsupport::FakeSocketIoClient* client = socket();
        ASSERT_NE(client, nullptr);
        // The fake client has no handshake to learn the protocol from.
        JsonManager::Initialize(1);
        client->fireOpen();
        frames(2);
        // The channel is padded to four digits, so 7 becomes "lobby::0007". It must not have more
        // than four: 4 minus a size of 5 wraps round to a huge count, and the string constructor
        // throws.
        client->fireEvent("join", "{\"room\":\"lobby::" + std::string(4 - std::to_string(channel).size(), '0') +
                                      std::to_string(channel) + "\"}");
        client->fireEvent("members", R"({"members":["a"]})");
        frames(3);
    }
    // A received user line, as the server sends it.
    static std::string userLine(const std::string& text, const std::string& sender, int avatar = 0) {
        // Text and sender go into the JSON as they are, so they must not contain quotes or
        // backslashes. The identifier is the hash of the sender's name, and the grade is fixed at
        // 2.
        return R"({"msg":")" + text + R"(","identifier":")" + std::to_string(StringUtil::GetHashCode(sender)) +
               R"(","name":")" + sender + R"(","metadata":{"userGrade":"2","msgType":"user","msgId":"5","avatar":")" +
               std::to_string(avatar) + R"("}})";
    }

    std::unique_ptr<ResourceScope> resources;
    std::unique_ptr<ClockScope> clock;
    std::unique_ptr<ChatScope> chat;
    DataManager* dm = nullptr;
    engine::Scene* scene = nullptr;
    // Neither the scene nor the host is retained here: the director holds the scene, and the scene
    // holds the host. A test that replaces the scene has to clear host.
    ChatTestHost* host = nullptr;
};
