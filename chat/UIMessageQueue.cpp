/*
 * Hands messages and their items between threads in posting order, with one mutex guarding both
 * the entries and the closed flag.
 */
#include "UIMessageQueue.h"

#include <utility>

void QVChatManager::UIMessageQueue::Post(QVCHAT_UI_MSG msg, ChatItem* item) {
    // Owning the item before the closed check frees it on the early return, once the lock,
    // declared later, has been released.
    Entry entry{msg, std::unique_ptr<ChatItem>(item)};
    std::lock_guard<std::mutex> lock(mMutex);
    if (mClosed) return;  // the entry and its item go with it
    mEntries.push_back(std::move(entry));
}

bool QVChatManager::UIMessageQueue::Take(QVCHAT_UI_MSG& msg, std::unique_ptr<ChatItem>& item) {
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mEntries.empty()) return false;
        entry = std::move(mEntries.front());
        mEntries.pop_front();
    }
    msg = entry.msg;
    item = std::move(entry.item);
    return true;
}

void QVChatManager::UIMessageQueue::Close() {
    // Declared outside the locked block so the dropped items are destroyed after the mutex is
    // released.
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mClosed = true;
        dropped.swap(mEntries);
    }
}

bool QVChatManager::UIMessageQueue::IsClosed() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mClosed;
}

std::size_t QVChatManager::UIMessageQueue::Size() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries.size();
}
