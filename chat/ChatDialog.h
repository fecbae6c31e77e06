#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DialogDelegate.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "QVBaseObject.h"
#include "QVChatManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/ui/EditBox.h"

class ChatDialogDelegate;
class NoloTableView;

// The chat window a screen opens from its chat button: the latest lines, a
// channel field that shows the current channel and takes a new one, and a
// message field that sends what is typed. It is the manager's window
// listener; it reads the chat list and settings and never changes them, but
// for wrapping a new user line in place.
class ChatDialog : public engine::ColoredNode,
                   public QVBaseObject,
                   public engine::SelectorResolver,
                   public engine::MemberAssigner,
                   public DialogDelegate,
                   public NoloTableViewDataSource,
                   public NoloTableViewDelegate,
                   public engine::EditBoxDelegate,
                   public QVChatManager::QVChatManagerDelegate {
public:
    enum InvokeType { INVOKE_KEYPAD_ANIMATION = 0, INVOKE_ENABLE = 1 };
    // The flags word: the buttons answer, a keyboard delay runs, an edit is on.
    enum : std::uint32_t { FLAG_INPUT_ENABLED = 2, FLAG_KEYPAD_DELAY = 4, FLAG_EDITING = 8 };

    static constexpr int kTopBarTag = 14110;
    static constexpr int kChannelHolderTag = 14120;
    static constexpr int kChannelModelTag = 14121;
    static constexpr int kChannelButtonLabelTag = 14130;
    static constexpr int kListHolderTag = 14200;
    static constexpr int kLineTag = 14201;
    static constexpr int kListModelTag = 14210;
    static constexpr int kBottomBarTag = 14300;
    static constexpr int kBottomModelTag = 14301;
    static constexpr int kMessageHolderTag = 14310;
    static constexpr int kMessageModelTag = 14311;
    static constexpr int kSendLabelTag = 14320;
    static constexpr int kChannelLength = 6;
    static constexpr int kMessageLength = 200;
    static constexpr float kExtraRowHeight = 8.f;
    static constexpr float kRowLineHeight = 32.f;
    static constexpr float kRowWidth = 1094.f;
    static constexpr float kKeypadDelay = 0.5f;
    static constexpr float kEnableDelay = 0.2f;
    static constexpr int kZOrder = 99;
    static constexpr int kMenuPriority = -100000;
    static constexpr std::size_t kRowCacheSize = 20;

    static ChatDialog* create();
    ~ChatDialog() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object*, const std::string&, engine::Node*) override { return false; }

    void SetDialogType(QVChatManager::ChatDialogType type) { mDialogType = type; }
    void SetAnchorPositionFromTop(float top) { mTop = top; }
    void SetAnchorPositionFromBottom(float bottom) { mBottom = bottom; }
    // Not owned: the screen layer that hosts the window.
    void SetHost(ChatDialogDelegate* host) { mHost = host; }
    ChatDialogDelegate* GetHost() const { return mHost; }
    // Onto the host's node at z-order 99, or off it; nothing without a host.
    void ShowDialog(bool show);
    void onBackBtnClicked();
    // Every menu below the node that follows a touch drops it.
    void cancelMenuTouches(engine::Node* node);
    void setTouchEnabled(bool enabled);

    // The manager's window listener.
    void OnChatMessage(QVChatManager::ChatDelegateMsgType type, unsigned long index,
                       QVChatManager::ChatItem* item) override;
    void CheckAvailable() override;
    void ClearChatBar() override {}

    // The popups shown over the window remove themselves through here.
    void onDialogClicked(engine::Node* dialog, int button) override;
    void onDialogClose(engine::Node* dialog) override;

    engine::Size tableCellSizeForIndex(NoloTableView* table, unsigned idx) override;
    engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(NoloTableView* table) override;
    void tableCellTouched(NoloTableView*, engine::TableCell*) override {}
    void scrollViewDidScroll(NoloScrollView*) override {}

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box, bool confirmed) override;
    void editBoxTextChanged(engine::EditBox*, const std::string&) override {}
    void editBoxReturn(engine::EditBox* box) override;

    // Breaks a user line with newlines so that it fits the row; the text
    // changes in place.
    static void InsertNewLine(std::string& text, const std::string& name);
    // 0 for an empty text, else one more than its newlines.
    static int GetLineCount(const std::string& text);

    // The parts the tests look at.
    engine::EditBox* GetChannelField() const { return mChannelField; }
    engine::EditBox* GetMessageField() const { return mMessageField; }
    NoloTableView* GetTableView() const { return mTableView; }
    const engine::Size& GetListSize() const { return mListSize; }
    std::size_t QueuedCount();

    void OnBtnClose(engine::Object* sender);
    void onBtnChannel(engine::Object* sender);
    void onBtnSend(engine::Object* sender);

private:
    void ResizeChatDialog();
    void InitTableViewForChat();
    void SetTextField();
    // An edit box over the chat's input picture, the size of its model,
    // added to its holder; null without the holder or the picture.
    engine::EditBox* MakeField(int holderTag, int modelTag, const engine::Point& anchor, const std::string& placeholder,
                               int maxLength, engine::EditBox::ReturnType returnType);
    void SetStrings();
    void SetChannelText(int channel);
    void EnsureVisible(unsigned idx);
    void OnChangeChannel(const std::string& text);
    void OnSendMessage(const std::string& text);
    // Whether the buttons answer now (after closing a keyboard left up).
    bool ButtonsAnswer();
    void CheckKeypadUp();
    void TouchDelay();
    // Gives the touches back when a keyboard delay is still running.
    void EndTouchDelay();
    void FireInvoke(InvokeType type, float seconds);
    void CancelInvoke(InvokeType type);
    void InvokeKeypadAnimation(float);
    void InvokeEnable(float);

    ChatDialogDelegate* mHost = nullptr;
    QVChatManager::ChatDialogType mDialogType = QVChatManager::CHAT_DIALOG_FULL;
    float mTop = 0;
    float mBottom = 0;
    engine::Ref<engine::EditBox> mChannelField;
    engine::Ref<engine::EditBox> mMessageField;
    engine::Size mListSize;
    engine::Ref<NoloTableView> mTableView;
    std::vector<float> mRowHeights;
    std::shared_ptr<QVChatManager::UIMessageQueue> mQueue;
};
