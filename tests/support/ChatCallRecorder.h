/*
 * Turns the chat manager's callbacks into an ordered list of texts that a test can compare or
 * search. Recorders may be nested, but must end in reverse order of creation, because each one
 * puts back the listener it found. No callback is passed on to that earlier listener, so it hears
 * nothing from the manager while a recorder stands in its place.
 */
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "QVChatManager.h"

// Writes down, while alive, what the chat manager's screen operations are
// told: "AddChatBar(x,y,yOffset,type)" (numbers as %g), "RemoveChatBar()",
// "HideChatDialog()", "ShowChatDialog(width,height,top,bottom,type)" (with its
// two listeners kept), "OnBackBtn()" and "ResetNickDialog()". It is the
// manager's call listener for its lifetime and gives the previous one back
// when it goes.
class ChatCallRecorder final : public QVChatManager::CallListener {
public:
    ChatCallRecorder() : previous_(QVChatManager::getCallListener()) { QVChatManager::setCallListener(this); }
    ~ChatCallRecorder() { QVChatManager::setCallListener(previous_); }
    ChatCallRecorder(const ChatCallRecorder&) = delete;
    ChatCallRecorder& operator=(const ChatCallRecorder&) = delete;

    void onAddChatBar(engine::Node*, float x, float y, float yOffset, int type) override {
        // %g drops trailing zeros and keeps six significant digits, so 20.0f is written as 20 and
        // 0.5f as 0.5; expected texts must be spelled that way.
        char text[96];
        std::snprintf(text, sizeof text, "AddChatBar(%g,%g,%g,%d)", static_cast<double>(x), static_cast<double>(y),
                      static_cast<double>(yOffset), type);
        calls_.push_back(text);
    }
    void onRemoveChatBar() override { calls_.push_back("RemoveChatBar()"); }
    void onHideChatDialog() override {
        ++hidden_;
        calls_.push_back("HideChatDialog()");
    }
    void onShowChatDialog(ChatDialogDelegate* chatListener, DialogNickNameDelegate* nickListener,
                          const engine::Size& size, float top, float bottom, int type) override {
        char text[128];
        std::snprintf(text, sizeof text, "ShowChatDialog(%g,%g,%g,%g,%d)", static_cast<double>(size.width),
                      static_cast<double>(size.height), static_cast<double>(top), static_cast<double>(bottom), type);
        calls_.push_back(text);
        // Both pointers are borrowed and replaced by each later show, null included, so they are
        // usable only while the hosting screen lives.
        chatListener_ = chatListener;
        nickListener_ = nickListener;
    }
    void onBackBtn() override { calls_.push_back("OnBackBtn()"); }
    void onResetNickDialog() override { calls_.push_back("ResetNickDialog()"); }
    ChatDialogDelegate* chatListener() const { return chatListener_; }
    DialogNickNameDelegate* nickListener() const { return nickListener_; }

    const std::vector<std::string>& calls() const { return calls_; }
    // Matches the whole text, arguments included: "ShowChatDialog" alone finds nothing.
    bool called(const std::string& call) const { return std::find(calls_.begin(), calls_.end(), call) != calls_.end(); }
    // Empties the texts only; the hide count and the two listeners carry on from before.
    void clear() { calls_.clear(); }
    int hideChatDialogCount() const { return hidden_; }

private:
    QVChatManager::CallListener* previous_;
    std::vector<std::string> calls_;
    int hidden_ = 0;
    ChatDialogDelegate* chatListener_ = nullptr;
    DialogNickNameDelegate* nickListener_ = nullptr;
};
