#pragma once

#include <memory>

#include "QVChatCompo.h"
#include "QVChatManager.h"
#include "UIMessageQueue.h"

// Test-only reach into the chat: the manager's queue, and the time unit of
// the connection's watchdogs, which tests shorten.
struct QVChatManagerTestAccess {
    static std::shared_ptr<QVChatManager::UIMessageQueue> queue() { return QVChatManager::LoadQueue(); }
    static void setQueue(std::shared_ptr<QVChatManager::UIMessageQueue> queue) {
        QVChatManager::StoreQueue(std::move(queue));
    }
    static void setTimeUnitMs(int ms) { QVChatManager::QVChatCompo::SetTimeUnitMs(ms); }
};
