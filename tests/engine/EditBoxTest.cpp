/*
 * Plays the part of the platform keyboard and checks what an edit box tells its delegate and when.
 * Input injected through EditBoxHost waits for the next frame, so the tests run a frame before
 * they read the listener's events. The listener writes every callback as one string that starts
 * with the box's placeholder, so a single list shows the order across several boxes. A separate
 * test checks that alerts are recorded and logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Alert.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

class Listener : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox* box) override { add(box, "begin"); }
    void editBoxEditingDidEnd(EditBox* box, bool confirmed) override {
        add(box, confirmed ? "end(confirmed)" : "end(dismissed)");
        // Notes whether the box still counts as selected while the end callback runs. The flag
        // starts as true, so a callback that never came would fail the test's check for false.
        selectedAtEnd = box->isSelected();
    }
    void editBoxTextChanged(EditBox* box, const std::string& text) override { add(box, "text:" + text); }
    void editBoxReturn(EditBox* box) override { add(box, "return:" + box->getText()); }

    void add(EditBox* box, const std::string& what) { events.push_back(box->getPlaceHolder() + " " + what); }
    std::vector<std::string> events;
    bool selectedAtEnd = true;
};

}  // namespace

class EditBoxTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Supplies a 30x30 frame under the name makeBox asks for, so the box gets a background
        // without a real sheet. It has to be added before the sheet is loaded by the same name.
        SpriteFrameCache::getInstance()->addFakeSheet("ccbResources/uiChat.plist", {{"chatting_input.png", {30, 30}}});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/uiChat.plist");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // The scene becomes the running one in this frame, so boxes added later are on stage from
        // the start.
        FrameDriver::frame();
    }

    // The name becomes the placeholder, which the listener uses to tell the boxes apart. The scene
    // holds the box and the pool keeps it alive even after it is removed from its parent.
    EditBox* makeBox(const std::string& name, int maxLength) {
        EditBox* box =
            EditBox::create(Size(400, 60), Scale9Sprite::createWithSpriteFrameName("chatting_input.png", Rect()));
        box->setPlaceHolder(name);
        box->setMaxLength(maxLength);
        box->setInputMode(EditBox::InputMode::SingleLine);
        box->setReturnType(EditBox::ReturnType::Send);
        box->setDelegate(&listener);
        scene->addChild(box);
        return box;
    }

    ReleasePool pool;
    Scene* scene = nullptr;
    Listener listener;
};

TEST_F(EditBoxTest, InjectedEditingReachesTheDelegateInTheFrame) {
    EditBox* channel = makeBox("channel", 6);
    // The 30x30 frame has been stretched to the size given to the box.
    EXPECT_EQ(channel->getBackground()->getContentSize(), Size(400, 60));
    EXPECT_EQ(channel->getReturnType(), EditBox::ReturnType::Send);

    channel->openKeyboard();
    EXPECT_TRUE(listener.events.empty()) << "the keyboard opens on the next frame";
    FrameDriver::frame();
    EXPECT_TRUE(channel->isSelected());
    EditBoxHost::typeText("12345678");
    EditBoxHost::pressReturn();
    EditBoxHost::endEditing(true);
    // Typing, return and end are still waiting: the one event is "begin" from the frame before.
    EXPECT_EQ(listener.events.size(), 1u);
    FrameDriver::frame();
    // The text is already cut to six characters when the delegate first hears of it, and return
    // comes before the end of editing.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"channel begin", "channel text:123456",
                                                         "channel return:123456", "channel end(confirmed)"}));
    EXPECT_FALSE(listener.selectedAtEnd);
    EXPECT_FALSE(channel->isSelected());
    EXPECT_EQ(channel->getText(), "123456") << "cut to six characters";
}

TEST_F(EditBoxTest, FocusMovesBetweenBoxesAndNothingReachesABoxThatLeft) {
    EditBox* channel = makeBox("channel", 6);
    EditBox* message = makeBox("message", 200);
    EditBoxHost::focus(channel);
    FrameDriver::frame();
    // Moving the focus ends the first box as dismissed, not confirmed, before the second box
    // begins.
    EditBoxHost::focus(message);
    FrameDriver::frame();
    EXPECT_EQ(EditBoxHost::focused(), message);
    EditBoxHost::typeText("안녕하세요 여러분");
    FrameDriver::frame();
    EXPECT_EQ(message->getText(), "안녕하세요 여러분");
    EXPECT_EQ(listener.events, (std::vector<std::string>{"channel begin", "channel end(dismissed)",
                                                         "message begin", "message text:안녕하세요 여러분"}));

    listener.events.clear();
    // Leaving the stage drops the focus at once, without a frame.
    message->removeFromParent();
    EXPECT_EQ(EditBoxHost::focused(), nullptr);
    // With no focused box the text and the end have no receiver. The frame still runs, so a queued
    // event would have had its chance to arrive.
    EditBoxHost::typeText("lost");
    EditBoxHost::endEditing(false);
    FrameDriver::frame();
    EXPECT_TRUE(listener.events.empty());
    message->setText("가나다");
    // Lowering the limit cuts text that is already there. It counts characters, not bytes: each of
    // these syllables takes three bytes in UTF-8, yet two whole ones remain.
    message->setMaxLength(2);
    EXPECT_EQ(message->getText(), "가나");
}

TEST(AlertTest, RecordsEveryAlert) {
    // The record is shared by the whole process, so it is emptied before and after to keep alerts
    // from other tests out of the count.
    Alert::clear();
    LogCapture log;
    // The message comes first and the title second.
    Alert::show("Unknown Error. Please, restart.", "Message");
    Alert::show("no_world_data", "notice");
    auto shown = Alert::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Message");
    EXPECT_EQ(shown[0].message, "Unknown Error. Please, restart.");
    EXPECT_EQ(shown[1].title, "notice");
    EXPECT_TRUE(log.contains("no_world_data"));
    Alert::clear();
    EXPECT_TRUE(Alert::shown().empty());
}
