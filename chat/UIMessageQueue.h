#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "QVChatManager.h"

// A list of entries under a mutex: any thread posts, the rendering thread
// takes one entry a frame and handles it outside the lock. Once closed it
// frees what it holds and frees every later post unread, so a watchdog that
// wakes after the chat is gone posts into nothing.
class QVChatManager::UIMessageQueue {
public:
    UIMessageQueue() = default;
    UIMessageQueue(const UIMessageQueue&) = delete;
    UIMessageQueue& operator=(const UIMessageQueue&) = delete;

    // Takes the item (may be null).
    void Post(QVCHAT_UI_MSG msg, ChatItem* item);
    // The front entry, its item handed over; false when empty.
    bool Take(QVCHAT_UI_MSG& msg, std::unique_ptr<ChatItem>& item);
    void Close();
    bool IsClosed();
    std::size_t Size();

private:
    struct Entry {
        QVCHAT_UI_MSG msg;
        std::unique_ptr<ChatItem> item;
    };
    std::mutex mMutex;
    std::deque<Entry> mEntries;
    bool mClosed = false;
};
