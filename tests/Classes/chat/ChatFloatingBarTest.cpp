#include <gtest/gtest.h>

#include "ChatScreensFixture.h"
#include "support/FrameLists.h"

using namespace engine;
using Item = QVChatManager::ChatItem;

namespace {

class TickerTest : public ChatScreensTest {
protected:
    // The base set-up builds the host and the chat, so it has to run first. The ASSERT stops a
    // test before it starts, because the helpers below use bar without a null check.
    void SetUp() override {
        ChatScreensTest::SetUp();
        QVChatManager::AddChatBar(host, 60, 640, 95, QVChatManager::CHAT_BAR_DEFAULT);
        bar = chatBarOf(host);
        ASSERT_NE(bar, nullptr);
        frame();
    }
    Node* line(int j) const { return bar->getChildByTag(14500)->getChildByTag(14510 + 10 * j); }
    LabelTTF* label(int j) const { return dynamic_cast<LabelTTF*>(line(j)->getChildByTag(14512 + 10 * j)); }
    Sprite* avatar(int j) const { return dynamic_cast<Sprite*>(line(j)->getChildByTag(14511 + 10 * j)); }
    Scale9Sprite* background() const {
        return dynamic_cast<Scale9Sprite*>(bar->getChildByTag(14500)->getChildByTag(14501));
    }
    bool shows(int j) const { return line(j)->isVisible(); }
    std::string text(int j) const { return label(j)->getString(); }
    // A line as the manager hands it over; the ticker takes it a frame later.
    void post(const std::string& text, Item::ChatItemType type = Item::CHAT_ITEM_NOTICE, int avatarHash = 0) {
        Item item(type, text);
        if (type == Item::CHAT_ITEM_USER) {
            // The blanks and the grade serve the user line test, which expects the name squeezed
            // to "Kim" and the colour that the catalogue gives grade 2.
            item.name = "K i\tm";
            item.grade = 2;
            item.avatar = avatarHash;
        }
        bar->OnChatMessage(QVChatManager::CHAT_MSG_ITEM, 0, &item);
        item.text = "changed";  // the ticker keeps its own copy
        frame();
    }
    // Finds the name by comparing the sprite's frame with the two frames the tests expect. Another
    // frame gives an empty string, which then fails the caller's comparison.
    static std::string frameOf(Sprite* sprite) {
        for (const char* name : {"m55_i.png", "icon_kim.png"})
            if (sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName(name))) return name;
        return "";
    }

    // A plain pointer taken from the host in SetUp, so a test must not use it after RemoveChatBar.
    ChatFloatingBar* bar = nullptr;
};

TEST_F(TickerTest, TwoLinesGoInTurnAndTheSecondMovesUpWithItsTimeLeft) {
    EXPECT_FALSE(shows(0));
    EXPECT_FALSE(background()->isVisible());
    post("first");
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(text(0), "first");
    EXPECT_TRUE(background()->isVisible());
    advance(2);
    post("second");
    EXPECT_TRUE(shows(1));
    EXPECT_EQ(text(1), "second");
    // In frames: the first line appears on frame 1 and the second on frame 122, so with 300 frames
    // to live they end near 301 and 422. These 183 frames lead to 305, between the two.
    advance(3.05);  // t = 5: the first line's time is up
    EXPECT_EQ(text(0), "second");
    EXPECT_FALSE(shows(1));
    EXPECT_TRUE(shows(0));
    // These 111 frames lead to 416, just before the second line's end, and the next 12 pass it.
    // Had the move started its time afresh, it would still be up at the last check.
    advance(1.85);
    EXPECT_TRUE(shows(0)) << "two seconds left at the move";
    advance(0.2);  // t = 7
    EXPECT_FALSE(shows(0));
    EXPECT_FALSE(background()->isVisible());
}

TEST_F(TickerTest, AThirdLinePushesTheFirstOutAndTakesTheSecondPlace) {
    post("first");
    advance(2);
    post("second");
    advance(1);
    // The second and third lines begin on frames 122 and 183 and so end near 422 and 483. The
    // checks below fall on frames 417, 429, 480 and 492, just before and just after those two
    // ends.
    post("third");  // t = 3
    EXPECT_EQ(text(0), "second");
    EXPECT_EQ(text(1), "third");
    advance(3.9);
    EXPECT_EQ(text(0), "second") << "four seconds left at the push";
    advance(0.2);  // t = 7
    EXPECT_EQ(text(0), "third");
    EXPECT_FALSE(shows(1));
    advance(0.85);
    EXPECT_TRUE(shows(0));
    advance(0.2);  // t = 8
    EXPECT_FALSE(shows(0));
    EXPECT_FALSE(background()->isVisible());
}

TEST_F(TickerTest, ADisplayTimeOfZeroHidesWithinTwoFrames) {
    bar->SetDispDuration(0);
    post("quick");
    // post has already run one frame, so even with no display time the line is seen once before it
    // goes.
    EXPECT_TRUE(shows(0));
    frames(2);
    EXPECT_FALSE(shows(0));
}

TEST_F(TickerTest, LongTextsAreCutToTheWidthAndGetDots) {
    // 0.5 x 60 = 30 points per code point at the measuring size.
    struct Case {
        int codePoints;
        int kept;
    } cases[] = {{25, 25}, {40, 40}, {100, 59}};
    // 25 x 30 = 750 stays within 900 and is left alone. 40 x 30 = 1200 goes past it and gets the
    // dots with its 40 characters kept, while 100 x 30 = 3000 is cut to 59 characters before the
    // dots.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoints);
        bar->ClearChatBar();
        post(std::string(static_cast<std::size_t>(c.codePoints), 'x'));
        const std::string expected =
            std::string(static_cast<std::size_t>(c.kept), 'x') + (c.codePoints * 30 > 900 ? "..." : "");
        EXPECT_EQ(text(0), expected);
    }
}

TEST_F(TickerTest, UserLinesShowTheNameTheAvatarAndTheGradesColour) {
    // The hash of a costume's key picks that costume's icon from the catalogue. Zero, or a number
    // that matches no costume, falls back to m55_i.png.
    const int kim = StringUtil::GetHashCode("costume.kim");
    struct Case {
        int avatar;
        const char* frame;
    } cases[] = {{0, "m55_i.png"}, {kim, "icon_kim.png"}, {12345, "m55_i.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avatar);
        bar->ClearChatBar();
        post("hi\r\nthere\t!", Item::CHAT_ITEM_USER, c.avatar);
        EXPECT_EQ(text(0), "[Kim] hithere!") << "name squeezed, CR, LF and tab removed";
        EXPECT_TRUE(avatar(0)->isVisible());
        EXPECT_EQ(frameOf(avatar(0)), c.frame);
        EXPECT_EQ(label(0)->getColor(), Color3B(120, 220, 255));
    }
    // A system line: its colour, no avatar, also once moved up.
    post("server says", Item::CHAT_ITEM_SYSTEM);
    EXPECT_FALSE(avatar(1)->isVisible());
    EXPECT_EQ(label(1)->getColor(), Color3B(255, 220, 0));
    post("another", Item::CHAT_ITEM_NOTICE);
    EXPECT_EQ(text(0), "server says");
    EXPECT_FALSE(avatar(0)->isVisible()) << "the avatar follows the line up";
}

TEST_F(TickerTest, TheBackgroundFitsTheWidestLineAndTheLinesShown) {
    post("abcd");  // label 4 x 24 (0.5 x 48) x 0.5 = 48
    // The width is that of the avatar plus the scaled label plus 20, and the avatar's part counts
    // for these notices too, though they are not user lines.
    const float avatarWidth = avatar(0)->getContentSize().width * avatar(0)->getScaleX();
    const float first = avatarWidth + label(0)->getContentSize().width * label(0)->getScaleX() + 20;
    EXPECT_EQ(background()->getContentSize(), Size(first, 35));
    post("abcdefghij");
    // Ten characters give a label of 10 x 24 x 0.5 = 120 against 48 before, so the second line
    // sets the width. The height is 35 for a line shown, hence 35 and then 70.
    const float second = avatarWidth + label(1)->getContentSize().width * label(1)->getScaleX() + 20;
    EXPECT_GT(second, first);
    EXPECT_EQ(background()->getContentSize(), Size(second, 70));
}

TEST_F(TickerTest, ClearingHidesEverythingAtOnceAndDropsWhatIsQueued) {
    post("first");
    post("second");
    Item queued(Item::CHAT_ITEM_NOTICE, "queued");
    // No frame follows this call, so the item stays in the queue and the count can be seen; post
    // would have let the bar take it.
    bar->OnChatMessage(QVChatManager::CHAT_MSG_ITEM, 0, &queued);
    bar->OnChatMessage(QVChatManager::CHAT_MSG_CHANNEL, 3, nullptr);  // ignored
    EXPECT_EQ(bar->QueuedCount(), 1u);
    bar->ClearChatBar();
    EXPECT_FALSE(shows(0));
    EXPECT_FALSE(shows(1));
    EXPECT_FALSE(background()->isVisible());
    EXPECT_EQ(bar->QueuedCount(), 0u);
    // Eight seconds is longer than the five that either line had, so a timer that outlived the
    // clearing would have fired by now.
    advance(8);
    EXPECT_FALSE(shows(0)) << "no timer fired a line back";
    EXPECT_EQ(bar->QueuedCount(), 0u);

    // Leaving the stage with entries queued frees them.
    bar->OnChatMessage(QVChatManager::CHAT_MSG_ITEM, 0, &queued);
    QVChatManager::RemoveChatBar();
    EXPECT_EQ(chatBarOf(host), nullptr);
}

TEST_F(TickerTest, LinesFromTheManagerReachTheTickerAsCopies) {
    joinChannel(7);
    socket()->fireEvent("chat", userLine("hello", "Lee"));
    frames(3);
    EXPECT_EQ(text(0), "[Lee] hello");
    // The ticker hides while the window is open and shows when it goes.
    name("Kim");
    // The user has a name by now, so the press opens the chat window and not the nick-name dialog.
    ASSERT_TRUE(host->press());
    EXPECT_FALSE(bar->getChildByTag(14500)->isVisible());
    QVChatManager::HideChatDialog();
    EXPECT_TRUE(bar->getChildByTag(14500)->isVisible());
}

}  // namespace
