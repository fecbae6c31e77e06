/*
 * Runs the chat window from the moment it enters the stage until it leaves. onEnter sizes the
 * parts of the loaded layout and builds the list and the two edit boxes from them; onExit takes
 * them down again. Typed text goes from the edit box callbacks to the chat manager, whose answers
 * come back through OnChatMessage, which updates the channel field or wraps the new line and
 * reloads the table. A flags word ties buttons, edits and the keyboard delay together. Opening a
 * keyboard from a button and ending an edit switch off touch dispatching, and a timer or
 * EndTouchDelay must switch it on again.
 */
#include "ChatDialog.h"

#include <cstdlib>

#include "ChatDialogCell.h"
#include "ChatDialogDelegate.h"
#include "DataManager.h"
#include "Dialog.h"
#include "NoloTableView.h"
#include "SoundManager.h"
#include "StringUtil.h"
#include "UIMessageQueue.h"
#include "Utils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/TextMetrics.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/TableCell.h"

using namespace engine;
using ChatItem = QVChatManager::ChatItem;

namespace {

constexpr float kFieldFontSize = 35.f;
// InsertNewLine measures a line at this size, so raising it widens the measured text, lowers the
// number of characters allowed per row and wraps earlier.
constexpr float kMeasureFontSize = 30.f;

TouchDispatcher* touchDispatcher() { return Director::getInstance()->getTouchDispatcher(); }

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

// Null when the layout lacks the tag. The callers test for that, directly or after a dynamic_cast,
// which passes null through.
Node* part(Node* root, int tag) { return Utils::getChildByTagRecursive(root, tag); }

}  // namespace

ChatDialog* ChatDialog::create() { return createAutoreleased<ChatDialog>(); }

bool ChatDialog::init() {
    if (!ColoredNode::init()) return false;
    // A height of 0 means the row has not been measured yet: tableCellAtIndex then computes the
    // size itself, and EnsureVisible counts such a row as nothing.
    mRowHeights.assign(kRowCacheSize, 0.f);
    mQueue = std::make_shared<QVChatManager::UIMessageQueue>();
    return true;
}

ChatDialog::~ChatDialog() {
    // Does nothing when onExit has already given the touches back, as the delay flag is then
    // clear.
    EndTouchDelay();
    QVChatManager::Forget(this);
    // The queue is held by shared_ptr, so another holder could keep it longer than the window
    // lives; closing it does not depend on who drops the last reference.
    if (mQueue) mQueue->Close();
    if (mChannelField) mChannelField->setDelegate(nullptr);
    if (mMessageField) mMessageField->setDelegate(nullptr);
}

std::size_t ChatDialog::QueuedCount() { return mQueue ? mQueue->Size() : 0; }

// ---- stage ----

void ChatDialog::onEnter() {
    ColoredNode::onEnter();
    Utils::changeAllLabelFontRecursive(this);
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
    Dialog::updateMenuTouchPriority(this, kMenuPriority);
    // The next steps build on one another: ResizeChatDialog computes mListSize, which the table is
    // created with, and SetTextField makes the message field whose placeholder CheckAvailable then
    // picks by the connection's state.
    ResizeChatDialog();
    InitTableViewForChat();
    SetTextField();
    SetStrings();
    CheckAvailable();
    // On the first entry FLAG_INPUT_ENABLED is still unset, so ButtonsAnswer turns down presses
    // until this timer fires 0.2 seconds later.
    CancelInvoke(INVOKE_ENABLE);
    FireInvoke(INVOKE_ENABLE, kEnableDelay);
    // Scheduled only while on the stage: the scheduler would otherwise keep
    // a window that was never shown alive.
    scheduleUpdate();
}

void ChatDialog::onExit() {
    // Leaving within a keyboard delay must not leave the game deaf.
    EndTouchDelay();
    unscheduleUpdate();
    // The boxes call back into this window through their delegate. The link is cut before the
    // references are dropped, so a box that lives on elsewhere has no window left to call.
    if (mChannelField) mChannelField->setDelegate(nullptr);
    if (mMessageField) mMessageField->setDelegate(nullptr);
    mChannelField = nullptr;
    mMessageField = nullptr;
    mTableView = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

void ChatDialog::update(float) {
    QVChatManager::QVCHAT_UI_MSG msg;
    std::unique_ptr<ChatItem> item;
    // Join failures and refused channels are only drained here; the field
    // already shows the channel again.
    if (mQueue) mQueue->Take(msg, item);
}

void ChatDialog::ShowDialog(bool show) {
    // ChatDialogDelegate is not a Node itself, so this casts across to the Node side of the screen
    // layer. No host, or a host that is no node, gives null and nothing happens.
    auto* host = dynamic_cast<Node*>(mHost);
    if (!host) return;
    if (show) {
        if (!getParent()) host->addChild(this, kZOrder, getTag());
    } else if (getParent() == host) {
        // This may drop the last reference to the window, so no member may be touched after it.
        host->removeChild(this, true);
    }
}

// ---- layout ----

void ChatDialog::ResizeChatDialog() {
    Node* top = part(this, kTopBarTag);
    Node* list = part(this, kListHolderTag);
    Node* listModel = part(this, kListModelTag);
    Node* bottom = part(this, kBottomBarTag);
    Node* bottomModel = part(this, kBottomModelTag);
    if (!top || !list || !listModel || !bottom || !bottomModel) return;
    // The list gets what both bars and the bottom margin leave of 640. With a top bar of 60, a
    // bottom model of 70 and no margin that is 510: a full window keeps 510 - 42 = 468, a half one
    // 255 - 42 = 213.
    float d = 640.f - top->getContentSize().height - bottomModel->getContentSize().height - mBottom;
    if (mDialogType == QVChatManager::CHAT_DIALOG_HALF)
        d = d * 0.5f - 42.f;
    else
        d = d - 42.f;
    const Size& frame = Director::getInstance()->getFrameSize();
    // A frame narrower than 1.775 to 1 shrinks the window in proportion: 4:3 gives 1.333 / 1.775,
    // a scale of about 0.75. Testing the height first avoids a division by zero.
    if (frame.height > 0 && frame.width / frame.height < 1.775f) setScale((frame.width / frame.height) / 1.775f);
    mListSize = Size(listModel->getContentSize().width, d);
    listModel->setContentSize(mListSize);
    // Stacks the heights downwards from the top bar, so the bottom bar follows the list when its
    // height changes. For the full window above, with the top bar at y 0, this is 0 - 60 - 468 -
    // 70 = -598.
    bottom->setPosition(Point(bottom->getPositionX(), top->getPositionY() - top->getContentSize().height - d -
                                                          bottomModel->getContentSize().height));
}

void ChatDialog::InitTableViewForChat() {
    Node* holder = part(this, kListHolderTag);
    if (!holder || !part(this, kListModelTag)) return;
    NoloTableView* table = NoloTableView::create(this, mListSize);
    if (!table) return;
    table->setHeadBounceHeight(mListSize.height * 0.5f);
    table->setTailBounceHeight(mListSize.height * 0.5f);
    table->setAnchorPoint(Point(0.5f, 0.f));
    table->tableDelegate = this;
    // The anchor at the bottom centre has to count here: the table is placed one list height below
    // the holder's origin, which brings its top edge exactly to that origin.
    table->ignoreAnchorPointForPosition(false);
    table->setPosition(Point(0, -mListSize.height));
    table->setDirection(NoloScrollView::kDirectionVertical);
    table->setVerticalFillOrder(NoloTableView::kFillTopDown);
    holder->addChild(table);
    // EnsureVisible does nothing without this pointer. It also needs the reload first, because
    // tableCellSizeForIndex fills the heights it adds up. An empty list skips the call, since
    // count - 1 would wrap around.
    mTableView = table;
    table->reloadData();
    const std::size_t count = QVChatManager::GetChatList().size();
    if (count > 0) EnsureVisible(static_cast<unsigned>(count - 1));
    table->setTouchEnabled(true);
}

EditBox* ChatDialog::MakeField(int holderTag, int modelTag, const Point& anchor, const std::string& placeholder,
                               int maxLength, EditBox::ReturnType returnType) {
    Node* holder = part(this, holderTag);
    if (!holder) return nullptr;
    Node* model = part(this, modelTag);
    EditBox* box = EditBox::create(model ? model->getContentSize() : Size(),
                                   Scale9Sprite::createWithSpriteFrameName("chatting_input.png", Rect()));
    if (!box) return nullptr;
    const char* font = Utils::getFontName();
    box->setPosition(Point(5, 0));
    box->setAnchorPoint(anchor);
    box->setPlaceHolder(placeholder);
    box->setPlaceholderFont(font, kFieldFontSize);
    box->setFont(font, kFieldFontSize);
    box->setPlaceholderFontColor(Color3B::WHITE);
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setKeyboardToolbarAdded(true);
    box->setNoShowAnimation(true);
    box->setMaxLength(maxLength);
    box->setReturnType(returnType);
    box->setDelegate(this);
    holder->addChild(box);
    return box;
}

void ChatDialog::SetTextField() {
    mChannelField = MakeField(kChannelHolderTag, kChannelModelTag, Point(0, 1),
                              Utils::formatLocalized("1~%d", QVChatManager::GetChatSettings().maxChannel),
                              kChannelLength, EditBox::ReturnType::Done);
    if (mChannelField) SetChannelText(QVChatManager::GetCurrnetChannel());
    // This placeholder is provisional: CheckAvailable, called later in onEnter, replaces it
    // according to the connection.
    mMessageField = MakeField(kMessageHolderTag, kMessageModelTag, Point(0, 0), localized("str.chat.touch.to.chat"),
                              kMessageLength, EditBox::ReturnType::Send);
}

void ChatDialog::SetStrings() {
    if (auto* label = dynamic_cast<LabelTTF*>(part(this, kChannelButtonLabelTag)))
        label->setString(localized("str.chat.button.change.channel"));
    if (auto* label = dynamic_cast<LabelTTF*>(part(this, kSendLabelTag))) label->setString(localized("str.char.send"));
}

void ChatDialog::SetChannelText(int channel) {
    if (!mChannelField) return;
    // Zero, a negative number or one above the maximum empties the field, so the placeholder with
    // the allowed range shows instead.
    if (channel <= 0 || channel > QVChatManager::GetChatSettings().maxChannel) {
        mChannelField->setText("");
        return;
    }
    // The localized text is a format of its own; it only ever gets the number.
    mChannelField->setText(Utils::formatLocalized(localized("str.chat.msg.channel.info"), channel));
}

// ---- the list ----

int ChatDialog::GetLineCount(const std::string& text) {
    if (text.empty()) return 0;
    int lines = 1;
    for (char c : text)
        if (c == '\n') ++lines;
    return lines;
}

unsigned ChatDialog::numberOfCellsInTableView(NoloTableView*) {
    return static_cast<unsigned>(QVChatManager::GetChatList().size());
}

Size ChatDialog::tableCellSizeForIndex(NoloTableView*, unsigned idx) {
    const auto& list = QVChatManager::GetChatList();
    if (idx >= list.size()) return Size(kRowWidth, kRowLineHeight);
    // A text with one newline has 2 lines and a height of 2 * 32 + 8 = 72; an empty text has 0
    // lines and gets just the 8. The height is also cached, and the cache grows on demand: index
    // 25 with the initial 20 entries resizes it to 26, leaving the skipped rows at 0.
    const float height = static_cast<float>(GetLineCount(list[idx]->text)) * kRowLineHeight + kExtraRowHeight;
    if (idx >= mRowHeights.size()) mRowHeights.resize(idx + 1, 0.f);
    mRowHeights[idx] = height;
    return Size(kRowWidth, height);
}

TableCell* ChatDialog::tableCellAtIndex(NoloTableView* table, unsigned idx) {
    TableCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = TableCell::create();
    // A reused cell still carries its former row, which would otherwise lie under the new one. The
    // row itself is read from the layout file on each call, so no state of an earlier line is left
    // in it.
    cell->removeAllChildrenWithCleanup(true);
    auto* line = dynamic_cast<ChatDialogCell*>(Utils::readNodeFromLayoutFile("ui/ui_cell_chatdlg.ccbi", 0, 0));
    const auto& list = QVChatManager::GetChatList();
    if (line && idx < list.size()) {
        const ChatItem& item = *list[idx];
        if (item.type == ChatItem::CHAT_ITEM_USER) {
            // Takes the cached height and measures only a row that has none. ChatDialogCell uses
            // the size just to lift the avatar of a user's line, so a system line can pass an
            // empty one.
            const Size size = idx < mRowHeights.size() && mRowHeights[idx] > 0 ? Size(kRowWidth, mRowHeights[idx])
                                                                               : tableCellSizeForIndex(table, idx);
            line->SetItem(item.text, item.grade, &item.name, static_cast<unsigned>(item.avatar), size);
        } else {
            line->SetItem(item.text, 0, nullptr, 0, Size(0, 0));
        }
    }
    if (line) {
        line->setTag(kLineTag);
        line->setScale(1.f);
        cell->addChild(line);
    }
    cell->setIndex(idx);
    return cell;
}

void ChatDialog::EnsureVisible(unsigned idx) {
    if (!mTableView || idx >= mRowHeights.size()) return;
    // Adds up the rows to idx and moves the content only when they fill the view. With a view of
    // 468 and single-line rows of 40, 11 rows make 440 and leave the offset alone, while 12 make
    // 480 and set it.
    float sum = 0;
    for (unsigned i = 0; i <= idx; ++i)
        sum += mRowHeights[i];
    if (mTableView->getViewSize().height <= sum) mTableView->setContentOffset(Point(0, 0), false);
}

void ChatDialog::InsertNewLine(std::string& text, const std::string& name) {
    // A text that already holds a newline stays as it is, which keeps a second pass over a wrapped
    // item from breaking it again.
    if (text.find('\n') != std::string::npos) return;
    std::vector<std::string> words;
    StringUtil::Split(text, " ", words);
    if (words.empty()) return;
    // The row shows the name in front of the text, so both are measured together.
    const std::string measured = name + " " + text;
    const float w = TextMetrics::get()->lineWidth(measured, Utils::getFontName(), kMeasureFontSize);
    if (w <= kRowWidth) return;
    const int c = StringUtil::GetStringCount(measured);
    if (c <= 0) return;
    // Turns the average character width, raised by a fifth, into a number of characters per row.
    // For 100 characters measuring 2188 the average is 21.88, raised to 26.256, and 1094 / 26.256
    // allows 41.
    const int maxChars = static_cast<int>(kRowWidth / ((w / static_cast<float>(c)) * 1.2f));
    int lineLen = StringUtil::GetStringCount(name) + 1;
    std::size_t lastTried = 0;
    std::size_t i = 0;
    std::string out;
    // A word that fits is appended. One that does not starts a new line and is tried again;
    // lastTried equal to i means that this try failed too, and the word is cut. With 41 per row
    // and a name of 3, lineLen starts at 4, a word of 30 brings it to 34, and a word of 10 would
    // make 44, so it moves to the next line. As lastTried starts at 0, an overlong first word is
    // cut at once.
    while (i < words.size()) {
        const int wc = StringUtil::GetStringCount(words[i]);
        if (lineLen + wc <= maxChars) {
            out += words[i] + " ";
            lineLen += wc;
            lastTried = i;
            ++i;
        } else if (i != lastTried) {
            out += "\n";
            lineLen = 0;
            lastTried = i;
        } else {
            // On a fresh line with 41 allowed, a word of 60 gives n = 42, and the 60 - 42 = 18
            // characters left after the cut count against the words that follow.
            const int n = maxChars - lineLen + 1;
            // A cut of less than one code point cannot be made.
            out += (n > 1 ? StringUtil::InsertChar(words[i], n, '\n') : words[i]) + " ";
            lineLen = wc - n;
            lastTried = i;
            ++i;
        }
    }
    text = out;
}

// ---- the manager's listener ----

void ChatDialog::OnChatMessage(QVChatManager::ChatDelegateMsgType type, unsigned long index, ChatItem* item) {
    switch (type) {
        case QVChatManager::CHAT_MSG_CHANNEL:
            // For this kind the index carries the channel number; for a chat line it is the row in
            // the list.
            SetChannelText(static_cast<int>(index));
            break;
        case QVChatManager::CHAT_MSG_ITEM:
            if (!item) return;
            // The wrap must come before reloadData, because the row heights count the newlines it
            // inserts, and EnsureVisible needs the heights of that reload. It runs without a table
            // too, so the text is ready when one is built.
            if (item->type == ChatItem::CHAT_ITEM_USER) InsertNewLine(item->text, item->name);
            if (mTableView) {
                mTableView->reloadData();
                EnsureVisible(static_cast<unsigned>(index));
            }
            break;
        case QVChatManager::CHAT_MSG_JOIN_FAILED:
            if (mQueue) mQueue->Post(QVChatManager::QVCHAT_UI_MSG_JOIN_FAILED, nullptr);
            SetChannelText(QVChatManager::GetCurrnetChannel());
            break;
    }
}

void ChatDialog::CheckAvailable() {
    if (!mMessageField) return;
    // A closed connection outranks the enabled state, which is asked for only once the connection
    // is open.
    if (!QVChatManager::IsOpen())
        mMessageField->setPlaceHolder(localized("str.chat.noconnection"));
    else if (QVChatManager::IsEnable())
        mMessageField->setPlaceHolder(localized("str.chat.touch.to.chat"));
    else
        mMessageField->setPlaceHolder(localized("str.chat.msg.channel.connect"));
}

void ChatDialog::onDialogClicked(Node* dialog, int) {
    if (dialog && dialog->getParent() == this) removeChild(dialog, true);
}

void ChatDialog::onDialogClose(Node* dialog) {
    if (dialog && dialog->getParent() == this) removeChild(dialog, true);
}

void ChatDialog::setTouchEnabled(bool enabled) {
    if (mTableView) mTableView->setTouchEnabled(enabled);
}

void ChatDialog::cancelMenuTouches(Node* node) {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child))
            if (menu->isTrackingTouch()) menu->cancelTouch();
        cancelMenuTouches(child);
    }
}

// ---- buttons ----

SelMenuHandler ChatDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    // Two layout names lead to each handler, so closing, changing the channel and sending can each
    // be reached from two places. Any other name yields null.
    LAYOUT_MENU_SELECTOR(this, "onBtnClose", ChatDialog::OnBtnClose);
    LAYOUT_MENU_SELECTOR(this, "onBtnCloseBg", ChatDialog::OnBtnClose);
    LAYOUT_MENU_SELECTOR(this, "onBtnChannel", ChatDialog::onBtnChannel);
    LAYOUT_MENU_SELECTOR(this, "onBtnChInput", ChatDialog::onBtnChannel);
    LAYOUT_MENU_SELECTOR(this, "onBtnSend", ChatDialog::onBtnSend);
    LAYOUT_MENU_SELECTOR(this, "onBtnChatInput", ChatDialog::onBtnSend);
    return nullptr;
}

bool ChatDialog::ButtonsAnswer() {
    // Must come first, as it clears an edit flag left behind by a keyboard that is gone. The flags
    // are then read once, so both tests see the same value: 2 lets a button work, while 6 (delay
    // running) and 10 (edit on) do not.
    CheckKeypadUp();
    const std::uint32_t now = flags.load();
    return (now & FLAG_INPUT_ENABLED) && !(now & (FLAG_KEYPAD_DELAY | FLAG_EDITING));
}

void ChatDialog::onBackBtnClicked() {
    // The back button then passes the same gate as the close button, so it too is ignored during a
    // keyboard delay.
    CheckKeypadUp();
    OnBtnClose(nullptr);
}

void ChatDialog::OnBtnClose(Object*) {
    if (!ButtonsAnswer()) return;
    // The host may remove the window inside onDialogClose and drop the last other reference; this
    // one keeps the object alive until the method returns.
    Ref<ChatDialog> keep(this);
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (mHost)
        mHost->onDialogClose(this);
    else
        removeFromParentAndCleanup(true);
}

void ChatDialog::onBtnChannel(Object*) {
    if (!ButtonsAnswer() || !mChannelField) return;
    // Started before the keyboard opens, so touches are already off while it comes up, and the
    // delay flag turns down a second press.
    TouchDelay();
    mChannelField->openKeyboard();
}

void ChatDialog::onBtnSend(Object*) {
    if (!ButtonsAnswer() || !mMessageField) return;
    // Without an open and enabled connection no keyboard appears; the manager is asked to verify
    // the connection instead.
    if (!QVChatManager::IsOpen() || !QVChatManager::IsEnable()) {
        QVChatManager::VerifyingConnection();
        return;
    }
    TouchDelay();
    mMessageField->openKeyboard();
    mMessageField->setText("");
}

// ---- editing ----

void ChatDialog::editBoxEditingDidBegin(EditBox* box) {
    if (!box) return;
    // The channel field normally shows a localized text with the number in it, while
    // OnChangeChannel accepts bare digits, so typing has to start from an empty field.
    box->setText("");
    SetFlags(FLAG_EDITING);
}

void ChatDialog::editBoxReturn(EditBox* box) {
    if (!box) return;
    if (box == mMessageField) {
        OnSendMessage(box->getText());
        box->setText("");
    } else if (box == mChannelField) {
        // A refused number puts the current channel back. An accepted one leaves the digits
        // standing until the manager's report reaches OnChatMessage, which rewrites the field.
        OnChangeChannel(box->getText());
    }
}

void ChatDialog::editBoxEditingDidEnd(EditBox* box, bool confirmed) {
    Ref<ChatDialog> keep(this);
    if (!confirmed && box == mChannelField) SetChannelText(QVChatManager::GetCurrnetChannel());
    // The delay flag is set before the edit flag is cleared: with input enabled the flags go from
    // 10 through 14 to 6, and ButtonsAnswer refuses at each step.
    TouchDelay();
    ClearFlags(FLAG_EDITING);
    // With dispatching off, a menu still following a touch would not hear of its end, so it has to
    // let go here.
    cancelMenuTouches(this);
}

void ChatDialog::CheckKeypadUp() {
    // Handles an edit that ended without editBoxEditingDidEnd: the flag is set, yet neither box is
    // selected. Without this the flag would go on blocking the buttons.
    if (!HasFlags(FLAG_EDITING)) return;
    if ((mChannelField && mChannelField->isSelected()) || (mMessageField && mMessageField->isSelected())) return;
    SetChannelText(QVChatManager::GetCurrnetChannel());
    if (mMessageField) mMessageField->setText("");
    ClearFlags(FLAG_EDITING);
}

void ChatDialog::OnChangeChannel(const std::string& text) {
    // "12a", "-5" and " 7" are turned down here without a message. "0" passes and fails the range
    // check below, which also posts one; "007" counts as 7.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
        SetChannelText(QVChatManager::GetCurrnetChannel());
        return;
    }
    // At most six digits: no overflow.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value <= 0 || value > QVChatManager::GetChatSettings().maxChannel) {
        if (mQueue) mQueue->Post(QVChatManager::QVCHAT_UI_MSG_INVALID_CHANNEL, nullptr);
        SetChannelText(QVChatManager::GetCurrnetChannel());
        return;
    }
    QVChatManager::MoveRoom(static_cast<int>(value));
}

void ChatDialog::OnSendMessage(const std::string& text) {
    if (!text.empty()) QVChatManager::SendInstantMessage(text);
}

// ---- timers ----

void ChatDialog::TouchDelay() {
    // Cancelling first restarts the half second instead of adding to it. The flag records that
    // this window holds the touches off. Dispatching is a plain switch and not a counter, so one
    // re-enable undoes several calls.
    CancelInvoke(INVOKE_KEYPAD_ANIMATION);
    FireInvoke(INVOKE_KEYPAD_ANIMATION, kKeypadDelay);
    SetFlags(FLAG_KEYPAD_DELAY);
    touchDispatcher()->setDispatchEvents(false);
}

void ChatDialog::EndTouchDelay() {
    // Without the flag it is not this window that holds the touches off, and it must not switch on
    // what somebody else switched off.
    if (!HasFlags(FLAG_KEYPAD_DELAY)) return;
    CancelInvoke(INVOKE_KEYPAD_ANIMATION);
    ClearFlags(FLAG_KEYPAD_DELAY);
    touchDispatcher()->setDispatchEvents(true);
}

void ChatDialog::FireInvoke(InvokeType type, float seconds) {
    if (type == INVOKE_KEYPAD_ANIMATION)
        scheduleOnce(selSchedule(&ChatDialog::InvokeKeypadAnimation), seconds);
    else
        scheduleOnce(selSchedule(&ChatDialog::InvokeEnable), seconds);
}

void ChatDialog::CancelInvoke(InvokeType type) {
    // Must name the same methods as FireInvoke, or the pending timer would stay scheduled.
    if (type == INVOKE_KEYPAD_ANIMATION)
        unschedule(selSchedule(&ChatDialog::InvokeKeypadAnimation));
    else
        unschedule(selSchedule(&ChatDialog::InvokeEnable));
}

void ChatDialog::InvokeKeypadAnimation(float) {
    // The regular end of the delay. The timer fires once, so unlike EndTouchDelay there is nothing
    // to cancel.
    ClearFlags(FLAG_KEYPAD_DELAY);
    touchDispatcher()->setDispatchEvents(true);
}

void ChatDialog::InvokeEnable(float) { SetFlags(FLAG_INPUT_ENABLED); }
