#pragma once

class NoloScrollView;

// Listener of a scroll view: told after every change of the content offset
// and of the zoom.
class NoloScrollViewDelegate {
public:
    virtual ~NoloScrollViewDelegate();
    virtual void scrollViewDidScroll(NoloScrollView* view) = 0;
    virtual void scrollViewDidZoom(NoloScrollView* view);
};
