#pragma once

#include <string>
#include <vector>

#include "ChatDialog.h"
#include "ChatDialogDelegate.h"
#include "ChatFloatingBar.h"
#include "DataManager.h"
#include "DialogNickName.h"
#include "DialogNickNameDelegate.h"
#include "QVChatManager.h"
#include "QVChatManagerImpl.h"
#include "engine/scene/Layer.h"
#include "engine/textures/SpriteFrameCache.h"

// Whether the chat window or the nick-name dialog is up.
inline bool chatUp() { return QVChatManager::GetChatDialog() || QVChatManager::GetNickNameDialog(); }

// The ticker among the node's children, or null.
inline ChatFloatingBar* chatBarOf(engine::Node* parent) {
    if (!parent) return nullptr;
    for (engine::Node* child : parent->getChildren())
        if (auto* bar = dynamic_cast<ChatFloatingBar*>(child)) return bar;
    return nullptr;
}

// A screen layer that hosts the chat as every hosting screen does: its chat
// button opens the window or the nick-name dialog and gives up its touches
// while one is up; the window's close hides it; the dialog's answers take
// the touches back, forget the dialog and remove it, and a chosen name is
// saved and the button pressed again. It writes down what it is told:
// "close:<tag>", "click:<tag>:<button>", "name:<name>".
class ChatTestHost : public engine::Layer, public ChatDialogDelegate, public DialogNickNameDelegate {
public:
    static ChatTestHost* create() { return engine::createAutoreleased<ChatTestHost>(); }
    bool init() override {
        if (!engine::Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }

    // The chat button: the chat's sheet first, then the chat with the layer's
    // size and the screens' distances.
    bool press() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/uiChat.plist");
        const bool shown = QVChatManager::ShowChatDialog(this, this, getContentSize(), 20, 110,
                                                         QVChatManager::CHAT_DIALOG_FULL);
        if (shown) setTouchEnabled(false);
        return shown;
    }

    void onDialogClose(engine::Node* dialog) override {
        if (!dialog) return;
        const int tag = dialog->getTag();
        calls.push_back("close:" + std::to_string(tag));
        if (tag == QVChatManager::GetChatDialogTag()) {
            QVChatManager::HideChatDialog();
            setTouchEnabled(true);
        } else if (tag == QVChatManager::GetNickNameDialogTag()) {
            dialog->removeFromParentAndCleanup(true);
            setTouchEnabled(true);
            QVChatManager::ResetNickDialog();
        }
    }
    void onDialogClicked(engine::Node* dialog, int button) override {
        if (!dialog) return;
        engine::Ref<engine::Node> keep(dialog);
        calls.push_back("click:" + std::to_string(dialog->getTag()) + ":" + std::to_string(button));
        if (dialog->getTag() != QVChatManager::GetNickNameDialogTag()) return;
        setTouchEnabled(true);
        QVChatManager::ResetNickDialog();
        DataManager::sharedManager()->saveUserData(true);
        press();
        dialog->removeFromParentAndCleanup(true);
    }
    void UpdateNickName(const std::string& name) override { calls.push_back("name:" + name); }

    std::vector<std::string> calls;
};
