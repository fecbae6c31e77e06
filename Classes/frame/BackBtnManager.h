#pragma once

#include <vector>

#include "BackBtnHandler.h"

// The stack of back-key listeners; a press goes to the one pushed last.
class BackBtnManager {
public:
    static BackBtnManager* Inst();

    // Duplicates allowed.
    void pushHandler(BackBtnHandler* handler);
    // Removes every occurrence, keeping the others' order.
    void popHandler(BackBtnHandler* handler);
    void process();
    BackBtnHandler* getCurrHandler() const;
    std::size_t size() const { return mHandlers.size(); }
    // Empties the stack (tests).
    void clear() { mHandlers.clear(); }

private:
    BackBtnManager() = default;
    std::vector<BackBtnHandler*> mHandlers;
};
