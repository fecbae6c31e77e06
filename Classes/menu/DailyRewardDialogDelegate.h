#pragma once

namespace engine {
class Node;
}

// The listener of the daily reward board.
class DailyRewardDialogDelegate {
public:
    virtual ~DailyRewardDialogDelegate() = default;
    // The board's close button was touched.
    virtual void onDailyRewardClose(engine::Node*) {}
};
