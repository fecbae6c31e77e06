#pragma once

#include <string>
#include <utility>
#include <vector>

#include "QVChatManager.h"

// A chat window or ticker listener that writes what it is told into a shared
// log: "<name>:<type>:<index>:<item text>", "<name>:check", "<name>:clear".
class ChatListenerRecorder final : public QVChatManager::QVChatManagerDelegate {
public:
    ChatListenerRecorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    virtual ~ChatListenerRecorder() = default;

    void OnChatMessage(QVChatManager::ChatDelegateMsgType type, unsigned long index,
                       QVChatManager::ChatItem* item) override {
        log_.push_back(name_ + ":" + std::to_string(type) + ":" + std::to_string(index) + ":" + (item ? item->text : ""));
    }
    void CheckAvailable() override { log_.push_back(name_ + ":check"); }
    void ClearChatBar() override { log_.push_back(name_ + ":clear"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};
