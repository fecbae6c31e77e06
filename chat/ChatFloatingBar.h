#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "QVChatManager.h"
#include "engine/base/Clock.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

namespace engine {
class LabelTTF;
class Scale9Sprite;
class Sprite;
}  // namespace engine

// The floating two-line ticker over the screens that host the chat: the
// latest received lines, each for the display time. It works on its own
// copies of the lines, through its own queue, drained one entry a frame;
// its timers only post into that queue.
class ChatFloatingBar : public engine::ColoredNode,
                        public engine::SelectorResolver,
                        public engine::MemberAssigner,
                        public QVChatManager::QVChatManagerDelegate {
public:
    enum BarMsg { BAR_MSG_NEW_ITEM = 0, BAR_MSG_HIDE_LINE = 1, BAR_MSG_SWITCH_UP = 2 };

    // One queue entry: a new line (line -1, with the copy), a line's time ran
    // out (line 1 or 2), or the time of a line that moved up ran out (line 0).
    struct BarUIMessage {
        BarMsg kind;
        int line;
        std::unique_ptr<QVChatManager::ChatItem> item;
    };

    static constexpr int kRootTag = 14500;
    static constexpr int kBackgroundTag = 14501;
    static constexpr int kFirstLineTag = 14510;
    static constexpr int kLineTagStep = 10;
    static constexpr int kLineCount = 2;
    static constexpr float kWidthMargin = 20.0f;
    static constexpr float kLineHeight = 35.0f;
    static constexpr float kMaxTextWidth = 900.0f;
    static constexpr float kWidthFactor = 0.5f;
    static constexpr int kZOrder = 99;
    static constexpr int kMenuPriority = -9800;

    static ChatFloatingBar* create();
    ~ChatFloatingBar() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object*, const std::string&) override { return nullptr; }
    bool onAssignMember(engine::Object*, const std::string&, engine::Node*) override { return false; }

    // Added at z-order 99 (nothing for null); removed from that parent.
    void AddChatBar(engine::Node* parent);
    void RemoveChatBar();
    void ShowChatBar(bool show);
    void SetBarType(QVChatManager::ChatBarType type) { mBarType = type; }
    QVChatManager::ChatBarType GetBarType() const { return mBarType; }
    void SetDispDuration(double seconds) { mDispDuration = seconds; }
    double GetDispDuration() const { return mDispDuration; }

    void OnChatMessage(QVChatManager::ChatDelegateMsgType type, unsigned long index,
                       QVChatManager::ChatItem* item) override;
    void CheckAvailable() override {}
    // Both lines and the background go at once, with the timers and
    // whatever is still queued.
    void ClearChatBar() override;

    static QVChatManager::ChatItem* DuplicateChatItem(const QVChatManager::ChatItem* item);
    static void DeleteChatItem(QVChatManager::ChatItem* item);
    static void CacheTextureAtlas();

    // Entries waiting in the queue.
    std::size_t QueuedCount();

private:
    struct LineSlot {
        engine::Node* line = nullptr;
        engine::Sprite* avatar = nullptr;
        engine::LabelTTF* label = nullptr;
        engine::WallTime shown;
    };

    void Post(BarMsg kind, int line, QVChatManager::ChatItem* item);
    void ClearQueue();
    void Handle(BarUIMessage& message);
    bool IsLineVisible(int line) const;
    void HideLine(int line);
    void SetChatItem(int line, const QVChatManager::ChatItem* item);
    void SetNormalAvatar(int line);
    void SwitchUpChatBar(bool fromTimer);
    void FitBackgroundSize();
    bool IsOverDisplaySize(const std::string& text, float& w) const;
    static std::string TrimNewLine(const std::string& text);

    void FireInvoke(int type, double seconds);
    void CancelInvoke(int type);
    void InvokeBar1(float);
    void InvokeBar2(float);
    void InvokeSwitchup(float);

    QVChatManager::ChatBarType mBarType = QVChatManager::CHAT_BAR_DEFAULT;
    double mDispDuration = 0;
    // Not owned: the screen the ticker was added to.
    engine::Node* mParent = nullptr;
    engine::Node* mRoot = nullptr;
    engine::Scale9Sprite* mBackground = nullptr;
    LineSlot mLines[kLineCount];
    std::mutex mQueueMutex;
    std::deque<std::unique_ptr<BarUIMessage>> mQueue;
};
