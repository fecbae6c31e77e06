/*
 * Shows the latest chat lines in a small bar, each for a limited time. New items and expired
 * timers both become messages in a queue guarded by a mutex; update takes one per frame and Handle
 * changes the lines, so arrivals and expiries are dealt with in the order they were posted. An
 * item goes into the slot after the lowest visible line, or pushes the lines up when there is
 * none. Each slot remembers when its text was shown, so a text that moves up keeps just its
 * remaining time. onEnter finds the slots by tag and onExit drops them.
 */
#include "ChatFloatingBar.h"

#include <algorithm>
#include <vector>

#include "DataManager.h"
#include "Dialog.h"
#include "StringUtil.h"
#include "Utils.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/TextMetrics.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;
using ChatItem = QVChatManager::ChatItem;

namespace {

constexpr const char* kAtlas = "ccbResources/uiChat.plist";
constexpr const char* kNormalAvatar = "m55_i.png";
constexpr float kMeasureFontSize = 60.f;

// From 10 s and 100000 us to 12 s and 600000 us this gives 2 + 0.5 = 2.5.
double secondsBetween(const WallTime& from, const WallTime& to) {
    return static_cast<double>(to.sec - from.sec) + static_cast<double>(to.usec - from.usec) / 1e6;
}

// The frame a costume's icon names, loading the chat's sheet once when it is
// not cached yet; null when the catalogue or the sheet lacks it.
SpriteFrame* costumeIconFrame(unsigned avatar, bool& known) {
    CostumeSetInfo* costume = DataManager::sharedManager()->getCostumeByUid(avatar);
    // Tells a uid the catalogue lacks from a picture that cannot be found: SetChatItem falls back
    // to the normal avatar when this is false.
    known = costume != nullptr;
    if (!costume) return nullptr;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache->spriteFrameByName(costume->icon);
    if (!frame) {
        ChatFloatingBar::CacheTextureAtlas();
        frame = cache->spriteFrameByName(costume->icon);
    }
    return frame;
}

}  // namespace

ChatFloatingBar* ChatFloatingBar::create() { return createAutoreleased<ChatFloatingBar>(); }

bool ChatFloatingBar::init() { return ColoredNode::init(); }

ChatFloatingBar::~ChatFloatingBar() {
    QVChatManager::Forget(this);
    ClearQueue();
}

// ---- stage ----

void ChatFloatingBar::onEnter() {
    ColoredNode::onEnter();
    CacheTextureAtlas();
    Utils::changeAllLabelFontRecursive(this);
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
    mRoot = Utils::getChildByTagRecursive(this, kRootTag);
    mBackground = dynamic_cast<Scale9Sprite*>(Utils::getChildByTagRecursive(this, kBackgroundTag));
    if (mBackground) mBackground->setVisible(false);
    for (int j = 0; j < kLineCount; ++j) {
        LineSlot& slot = mLines[j];
        // The avatar and the label carry the two tags after their line's own and are searched
        // below that line. A line the layout lacks leaves its slot empty, which the methods below
        // check for.
        const int tag = kFirstLineTag + kLineTagStep * j;
        slot = LineSlot();
        slot.line = Utils::getChildByTagRecursive(this, tag);
        if (!slot.line) continue;
        slot.avatar = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(slot.line, tag + 1));
        slot.label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(slot.line, tag + 2));
        slot.line->setVisible(false);
    }
    // Drops what was posted before this entry, so update starts with an empty queue.
    ClearQueue();
    scheduleUpdate();
    Dialog::updateMenuTouchPriority(this, kMenuPriority);
}

void ChatFloatingBar::onExit() {
    // The slots refer to nodes of the layout removed here, which is why they are reset below.
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    ClearQueue();
    mRoot = nullptr;
    mBackground = nullptr;
    for (LineSlot& slot : mLines)
        slot = LineSlot();
    ColoredNode::onExit();
}

void ChatFloatingBar::AddChatBar(Node* parent) {
    if (!parent) return;
    mParent = parent;
    parent->addChild(this, kZOrder);
}

void ChatFloatingBar::RemoveChatBar() {
    Node* parent = mParent;
    // Cleared first, because removeChild may destroy the bar; after it no member is touched.
    mParent = nullptr;
    if (parent && getParent() == parent) parent->removeChild(this, true);
}

void ChatFloatingBar::ShowChatBar(bool show) {
    // Switches the layout's root and not the single lines, so the queue and the timers go on and
    // the lines are up to date when the bar shows again.
    if (mRoot) mRoot->setVisible(show);
}

// ---- the queue ----

void ChatFloatingBar::Post(BarMsg kind, int line, ChatItem* item) {
    // Takes ownership of the item, which is null for timer messages. The message is built before
    // locking, so the mutex is held just for the push.
    auto message = std::make_unique<BarUIMessage>(BarUIMessage{kind, line, std::unique_ptr<ChatItem>(item)});
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.push_back(std::move(message));
}

void ChatFloatingBar::ClearQueue() {
    // Declared before the lock and so destroyed after it: locals go in reverse order, and the
    // items are freed with the mutex already released.
    std::deque<std::unique_ptr<BarUIMessage>> dropped;
    std::lock_guard<std::mutex> lock(mQueueMutex);
    dropped.swap(mQueue);
}

std::size_t ChatFloatingBar::QueuedCount() {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueue.size();
}

void ChatFloatingBar::update(float) {
    std::unique_ptr<BarUIMessage> message;
    {
        // The lock covers just the removal. Handle runs without it, so posters need not wait for
        // the drawing work, and code it reaches may lock the same non-recursive mutex. With one
        // message per frame, five queued items take five frames.
        std::lock_guard<std::mutex> lock(mQueueMutex);
        if (mQueue.empty()) return;
        message = std::move(mQueue.front());
        mQueue.pop_front();
    }
    Handle(*message);
}

void ChatFloatingBar::Handle(BarUIMessage& message) {
    switch (message.kind) {
        case BAR_MSG_NEW_ITEM: {
            if (!message.item) return;
            int target = 0;
            // The target ends up one past the lowest visible line, even when a line above is
            // hidden. With two lines and just the second visible it is 2, so the bar counts as
            // full and the second text moves up.
            for (int j = 0; j < kLineCount; ++j)
                if (IsLineVisible(j)) target = j + 1;
            if (target < kLineCount) {
                SetChatItem(target, message.item.get());
            } else {
                SwitchUpChatBar(false);
                SetChatItem(kLineCount - 1, message.item.get());
            }
            return;
        }
        case BAR_MSG_HIDE_LINE:
            // Lines count from 1 in this message. When the first expires while the second shows,
            // the second's text moves up, gets its remaining time on the switch-up timer, and its
            // old slot is hidden. The visibility tests make a message that comes too late
            // harmless.
            if (message.line == 1) {
                if (IsLineVisible(1)) {
                    CancelInvoke(1);
                    SwitchUpChatBar(true);
                    HideLine(1);
                } else if (IsLineVisible(0)) {
                    if (mBackground) mBackground->setVisible(false);
                    HideLine(0);
                }
            } else if (message.line == 2) {
                if (IsLineVisible(1)) HideLine(1);
            }
            FitBackgroundSize();
            return;
        case BAR_MSG_SWITCH_UP:
            // Ends the time of a text that SwitchUpChatBar(true) moved to the first line.
            if (IsLineVisible(0)) {
                HideLine(0);
                FitBackgroundSize();
            }
            return;
    }
}

// ---- the listener ----

void ChatFloatingBar::OnChatMessage(QVChatManager::ChatDelegateMsgType type, unsigned long, ChatItem* item) {
    if (type != QVChatManager::CHAT_MSG_ITEM || !item) return;
    // The queue gets a copy of its own, so the item can wait there whatever happens to the
    // manager's, whose text ChatDialog may wrap in place. Handle does not read the line number of
    // a new item, hence -1.
    Post(BAR_MSG_NEW_ITEM, -1, DuplicateChatItem(item));
}

void ChatFloatingBar::ClearChatBar() {
    // Runs up to and including kLineCount, the number SwitchUpChatBar uses for its extra timer.
    // Cancelling comes before emptying the queue, so no timer can post a hide afterwards.
    for (int type = 0; type <= kLineCount; ++type)
        CancelInvoke(type);
    for (int j = 0; j < kLineCount; ++j)
        HideLine(j);
    if (mBackground) mBackground->setVisible(false);
    ClearQueue();
}

ChatItem* ChatFloatingBar::DuplicateChatItem(const ChatItem* item) {
    if (!item) return nullptr;
    // The caller owns the copy. User and channel items pass on their grade, user items their
    // avatar too; other kinds keep the constructor's values.
    auto* copy = new ChatItem(item->type, item->text);
    copy->name = item->name;
    copy->identifier = item->identifier;
    if (item->type == ChatItem::CHAT_ITEM_USER) {
        copy->grade = item->grade;
        copy->avatar = item->avatar;
    } else if (item->type == ChatItem::CHAT_ITEM_CHANNEL) {
        copy->grade = item->grade;
    }
    return copy;
}

void ChatFloatingBar::DeleteChatItem(ChatItem* item) { delete item; }

void ChatFloatingBar::CacheTextureAtlas() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas); }

// ---- the lines ----

bool ChatFloatingBar::IsLineVisible(int line) const {
    return line >= 0 && line < kLineCount && mLines[line].line && mLines[line].line->isVisible();
}

void ChatFloatingBar::HideLine(int line) {
    if (line >= 0 && line < kLineCount && mLines[line].line) mLines[line].line->setVisible(false);
}

void ChatFloatingBar::SetChatItem(int line, const ChatItem* item) {
    if (line < 0 || line >= kLineCount || !item) return;
    LineSlot& slot = mLines[line];
    if (!slot.line) return;
    slot.line->setVisible(true);
    DataManager* dm = DataManager::sharedManager();
    std::string text;
    std::string color;
    if (item->type == ChatItem::CHAT_ITEM_USER) {
        if (slot.avatar) slot.avatar->setVisible(true);
        color = dm->getUserMessageColor(item->grade);
        bool known = false;
        if (item->avatar != 0) {
            if (SpriteFrame* frame = costumeIconFrame(static_cast<unsigned>(item->avatar), known))
                if (slot.avatar) slot.avatar->setDisplayFrame(frame);
        }
        if (item->avatar == 0 || !known) SetNormalAvatar(line);
        text = "[" + StringUtil::TrimString(item->name, " \t\r\n") + "] " + item->text;
    } else {
        text = item->text;
        color = dm->getSystemMessageColor();
        if (slot.avatar) slot.avatar->setVisible(false);
    }
    // An item gets a single line here, so line breaks, such as those ChatDialog inserts, go before
    // the width is measured.
    text = TrimNewLine(text);
    float w = 0;
    if (IsOverDisplaySize(text, w)) {
        const int count = StringUtil::GetStringCount(text);
        // Divides the limit by the average character width. If the limit were 1000 and 100
        // characters came back as 2000, each would take 20 and n would be 50.
        const int n = static_cast<int>(kMaxTextWidth / (w / static_cast<float>(count)));
        text = StringUtil::TruncateString(text, n, "...");
    }
    // The start of this text's time, from which SwitchUpChatBar works out what is left of it.
    slot.shown = Clock::now();
    if (slot.label) {
        slot.label->setColor(StringUtil::GetColorByString(color));
        slot.label->setString(text);
    }
    FitBackgroundSize();
    // A line's timer has the line's own index. Cancelling the old one gives the new text its full
    // time instead of the rest of its predecessor's.
    CancelInvoke(line);
    FireInvoke(line, mDispDuration);
}

void ChatFloatingBar::SetNormalAvatar(int line) {
    // There is no range check here: the line must be valid, as SetChatItem has made sure.
    Sprite* avatar = mLines[line].avatar;
    if (!avatar) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache->spriteFrameByName(kNormalAvatar);
    if (!frame) {
        CacheTextureAtlas();
        frame = cache->spriteFrameByName(kNormalAvatar);
    }
    if (frame) avatar->setDisplayFrame(frame);
}

void ChatFloatingBar::SwitchUpChatBar(bool fromTimer) {
    const WallTime now = Clock::now();
    // Works from the top down, so each slot takes over the one below before that is overwritten.
    // The lowest slot keeps its content; the callers hide or refill it.
    for (int i = 0; i + 1 < kLineCount; ++i) {
        LineSlot& upper = mLines[i];
        const LineSlot& lower = mLines[i + 1];
        if (!upper.line || !lower.line) continue;
        if (!upper.line->isVisible()) upper.line->setVisible(true);
        if (upper.avatar && lower.avatar) {
            if (SpriteFrame* frame = lower.avatar->displayFrame()) upper.avatar->setDisplayFrame(frame);
            upper.avatar->setVisible(lower.avatar->isVisible());
        }
        if (upper.label && lower.label) {
            upper.label->setColor(lower.label->getColor());
            upper.label->setString(lower.label->getString());
        }
        // The start time moves along with the text, so moving up gains it no time: with a display
        // time of 5 seconds, a text shown 3 seconds ago has 2 left.
        upper.shown = lower.shown;
        // A line whose time is already up still goes, on the next tick.
        const double remaining = std::max(0.0, mDispDuration - secondsBetween(upper.shown, now));
        // After an expiry the moved text runs on the switch-up timer, which ends in
        // BAR_MSG_SWITCH_UP; when a new item pushes it up, it takes the timer of its new line.
        if (fromTimer) {
            CancelInvoke(kLineCount);
            FireInvoke(kLineCount, remaining);
        } else {
            CancelInvoke(i);
            FireInvoke(i, remaining);
        }
    }
}

void ChatFloatingBar::FitBackgroundSize() {
    if (!mBackground) return;
    float width = 0;
    int lastVisible = 0;
    for (int j = 0; j < kLineCount; ++j) {
        if (!IsLineVisible(j)) continue;
        const LineSlot& slot = mLines[j];
        float w = kWidthMargin;
        if (slot.avatar) w += slot.avatar->getContentSize().width * slot.avatar->getScaleX();
        if (slot.label) w += slot.label->getContentSize().width * slot.label->getScaleX();
        width = std::max(width, w);
        // The height reaches down to the lowest visible line and does not count the visible ones:
        // the second line alone still needs two line heights. With none visible both sizes stay 0
        // and the background is hidden.
        lastVisible = j + 1;
    }
    const float height = static_cast<float>(lastVisible) * kLineHeight;
    if (width > 0.00005f || height > 0.00005f) {
        mBackground->setContentSize(Size(width, height));
        mBackground->setVisible(true);
    } else {
        mBackground->setVisible(false);
    }
}

bool ChatFloatingBar::IsOverDisplaySize(const std::string& text, float& w) const {
    const float width = TextMetrics::get()->lineWidth(text, Utils::getFontName(), kMeasureFontSize);
    // A text exactly as wide as the limit still fits. w is written only for one that is too wide,
    // so callers may use it only after a true result.
    if (width <= kMaxTextWidth) return false;
    w = width * kWidthFactor;
    return true;
}

std::string ChatFloatingBar::TrimNewLine(const std::string& text) {
    std::vector<std::string> pieces;
    // The pieces are joined with nothing between them. When the split yields none, the text comes
    // back unchanged.
    if (!StringUtil::Split(text, "\r\n\t", pieces) || pieces.empty()) return text;
    std::string out;
    for (const std::string& piece : pieces)
        out += piece;
    return out;
}

// ---- timers ----

void ChatFloatingBar::FireInvoke(int type, double seconds) {
    // A time that has already run out becomes a delay of 0, so the timer still fires. Types other
    // than 0, 1 and 2 are ignored, here and in CancelInvoke.
    const float delay = static_cast<float>(std::max(0.0, seconds));
    switch (type) {
        case 0:
            scheduleOnce(selSchedule(&ChatFloatingBar::InvokeBar1), delay);
            break;
        case 1:
            scheduleOnce(selSchedule(&ChatFloatingBar::InvokeBar2), delay);
            break;
        case 2:
            scheduleOnce(selSchedule(&ChatFloatingBar::InvokeSwitchup), delay);
            break;
        default:
            break;
    }
}

void ChatFloatingBar::CancelInvoke(int type) {
    switch (type) {
        case 0:
            unschedule(selSchedule(&ChatFloatingBar::InvokeBar1));
            break;
        case 1:
            unschedule(selSchedule(&ChatFloatingBar::InvokeBar2));
            break;
        case 2:
            unschedule(selSchedule(&ChatFloatingBar::InvokeSwitchup));
            break;
        default:
            break;
    }
}

// The timers post instead of hiding a line themselves, so an expiry waits its turn behind items
// already queued.
void ChatFloatingBar::InvokeBar1(float) { Post(BAR_MSG_HIDE_LINE, 1, nullptr); }
void ChatFloatingBar::InvokeBar2(float) { Post(BAR_MSG_HIDE_LINE, 2, nullptr); }
void ChatFloatingBar::InvokeSwitchup(float) { Post(BAR_MSG_SWITCH_UP, 0, nullptr); }
