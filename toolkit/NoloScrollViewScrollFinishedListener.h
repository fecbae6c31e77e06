#pragma once

class NoloScrollView;

// Told when the fling on one axis of a scroll view comes to rest. Pagers use
// it to snap to a page. The view never owns or deletes its listener.
class NoloScrollViewScrollFinishedListener {
public:
    virtual void onScrollViewXScrollFinished(NoloScrollView* view) = 0;
    virtual void onScrollViewYScrollFinished(NoloScrollView* view) = 0;

protected:
    ~NoloScrollViewScrollFinishedListener() = default;
};
