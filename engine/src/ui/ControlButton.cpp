/*
 * Runs a push button that draws a title and background per state and reports touches to registered
 * targets. Setters store into a per-state look and then call needsLayout, which picks the current
 * state, falls back to the Normal look for what is unset, and updates the child nodes. Touches
 * arrive from the dispatcher while the button is registered, move it between pushed and
 * highlighted, and end in sendActionsForControlEvents. The looks own their backgrounds, while
 * background_ just points at the one now shown.
 */
#include "engine/ui/ControlButton.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

namespace {
TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
constexpr const char* kDefaultFont = "Helvetica";
constexpr float kDefaultFontSize = 12.f;
}  // namespace

ControlButton* ControlButton::create() { return create(nullptr, nullptr); }

ControlButton* ControlButton::create(Scale9Sprite* background) { return create(nullptr, background); }

ControlButton* ControlButton::create(LabelTTF* title, Scale9Sprite* background) {
    auto* b = new ControlButton();
    if (!b->initWithLabelAndBackground(title, background)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return create(LabelTTF::create(title, fontName, fontSize), nullptr);
}

ControlButton::~ControlButton() {
    // Each look holds its own reference to its background, including those not currently attached
    // as a child.
    for (auto& entry : looks_) safeRelease(entry.second.background);
    safeRelease(pushedBy_);
}

bool ControlButton::init() { return initWithLabelAndBackground(nullptr, nullptr); }

bool ControlButton::initWithLabelAndBackground(LabelTTF* title, Scale9Sprite* background) {
    setAnchorPoint(Point(0.5f, 0.5f));
    // The Normal look must exist before the rest: look() falls back to it with at(), which throws
    // if it is missing, and needsLayout returns early without it.
    StateLook& normal = lookFor(ControlState::Normal);
    normal.font = kDefaultFont;
    normal.size = kDefaultFontSize;
    if (title) {
        titleLabel_ = title;
        titleLabel_->setAnchorPoint(Point(0.5f, 0.5f));
        addChild(titleLabel_, 1);
        normal.title = title->getString();
        normal.hasTitle = true;
        normal.font = title->getFontName();
        normal.size = title->getFontSize();
        normal.color = title->getColor();
        normal.hasColor = true;
    }
    // The look's own reference keeps the sprite alive while another state's background is attached
    // in its place.
    if (background) assignRetained(normal.background, background);
    needsLayout();
    return true;
}

// ---- handlers ----

void ControlButton::addTargetWithActionForControlEvents(Object* target, SelControlHandler action,
                                                        ControlEvent events) {
    if (!action || !events) return;
    for (Target& t : targets_) {
        if (t.target == target && t.action == action) {
            // The same target and action are kept as one entry with merged bits: adding event 1
            // and then event 2 leaves one entry with 3, so the handler is not called twice for one
            // event.
            t.events |= events;
            return;
        }
    }
    targets_.push_back({target, action, events});
}

void ControlButton::removeTargetWithActionForControlEvents(Object* target, SelControlHandler action,
                                                           ControlEvent events) {
    for (Target& t : targets_)
        if (t.target == target && (!action || t.action == action)) t.events &= ~events;
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.events == 0; }),
                   targets_.end());
}

void ControlButton::sendActionsForControlEvents(ControlEvent events) {
    // A handler may drop the last outside reference to the button, so it is held until the loop is
    // done.
    Ref keep(this);
    // Events go out one bit at a time from the lowest, so a handler receives a single event even
    // when several were passed.
    for (ControlEvent bit = 1; bit <= control::kValueChanged; bit <<= 1) {
        if (!(events & bit)) continue;
        // Handlers may add or remove targets, which would upset a walk over targets_ itself. The
        // copy is taken anew for each bit, so such changes count from the next bit on.
        const std::vector<Target> targets = targets_;
        for (const Target& t : targets) {
            if (!(t.events & bit) || !t.target) continue;
            Ref keepTarget(t.target);
            (t.target->*t.action)(this, bit);
        }
    }
}

// ---- state ----

ControlState ControlButton::getState() const {
    // The order sets the priority: a disabled button shows as Disabled even when it is also
    // selected or highlighted.
    if (!enabled_) return ControlState::Disabled;
    if (selected_) return ControlState::Selected;
    if (highlighted_) return ControlState::Highlighted;
    return ControlState::Normal;
}

void ControlButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    needsLayout();
}

void ControlButton::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
    // The zoomed_ flag makes repeated calls harmless: the scale is saved and multiplied once, and
    // the saved value is put back when the highlight ends.
    if (highlighted && zoomOnTouchDown_ && !zoomed_) {
        zoomed_ = true;
        scaleBeforeZoom_ = getScale();
        setScale(scaleBeforeZoom_ * kZoomFactor);
    } else if (!highlighted && zoomed_) {
        zoomed_ = false;
        setScale(scaleBeforeZoom_);
    }
}

// ---- look ----

const ControlButton::StateLook& ControlButton::look(ControlState state) const {
    // This falls back only when the state has no look at all. A look with some values set is
    // returned as it is, and the getters fill each gap from Normal.
    auto it = looks_.find(state);
    if (it != looks_.end()) return it->second;
    return looks_.at(ControlState::Normal);
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    StateLook& l = lookFor(state);
    l.title = title;
    l.hasTitle = true;
    needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
    const StateLook& l = look(state);
    // The flag tells a title set to an empty string, which is shown as empty, from one that was
    // not set, which comes from Normal.
    return l.hasTitle ? l.title : look(ControlState::Normal).title;
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    StateLook& l = lookFor(state);
    l.color = color;
    l.hasColor = true;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    const StateLook& l = look(state);
    if (l.hasColor) return l.color;
    const StateLook& n = look(ControlState::Normal);
    return n.hasColor ? n.color : Color3B::WHITE;
}

void ControlButton::setTitleTTFForState(const std::string& fontName, ControlState state) {
    lookFor(state).font = fontName;
    needsLayout();
}

std::string ControlButton::getTitleTTFForState(ControlState state) const {
    const StateLook& l = look(state);
    // An empty font name means unset; for the size, the same holds for zero or less.
    return l.font.empty() ? look(ControlState::Normal).font : l.font;
}

void ControlButton::setTitleTTFSizeForState(float size, ControlState state) {
    lookFor(state).size = size;
    needsLayout();
}

float ControlButton::getTitleTTFSizeForState(ControlState state) const {
    const StateLook& l = look(state);
    return l.size > 0 ? l.size : look(ControlState::Normal).size;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    StateLook& l = lookFor(state);
    if (l.background == sprite) return;
    // A sprite on display must leave the node tree before its look lets go of it, or background_
    // could point at a freed object. needsLayout then attaches the replacement.
    if (l.background && l.background == background_) {
        removeChild(background_, true);
        background_ = nullptr;
    }
    assignRetained(l.background, sprite);
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state) {
    if (Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame)) setBackgroundSpriteForState(s, state);
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    const StateLook& l = look(state);
    return l.background ? l.background : look(ControlState::Normal).background;
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool on) {
    adjustBackground_ = on;
    needsLayout();
}

void ControlButton::ensureTitleLabel() {
    // The label is made on first need, so a button without a title has no label child. It is
    // placed at order 1, above the background at -1.
    if (titleLabel_) return;
    titleLabel_ = LabelTTF::create("", kDefaultFont, kDefaultFontSize);
    titleLabel_->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(titleLabel_, 1);
}

void ControlButton::needsLayout() {
    // The layout is done at once rather than queued. Setters can therefore call this at any time,
    // and before the Normal look exists it does nothing.
    if (looks_.find(ControlState::Normal) == looks_.end()) return;
    const ControlState state = getState();
    const std::string title = getTitleForState(state);
    if (!title.empty()) ensureTitleLabel();
    Size titleSize;
    if (titleLabel_) {
        // Text, font and size are set before the label is measured, since the button's size
        // depends on the result. An existing label is updated with an empty title too, to clear
        // the old text.
        titleLabel_->setString(title);
        titleLabel_->setFontName(getTitleTTFForState(state));
        titleLabel_->setFontSize(getTitleTTFSizeForState(state));
        titleLabel_->setColor(getTitleColorForState(state));
        titleLabel_->setOpacity(opacity_);
        titleSize = titleLabel_->getContentSize();
    }

    Scale9Sprite* bg = getBackgroundSpriteForState(state);
    if (bg != background_) {
        // No cleanup is asked for, because the look still owns the sprite and may show it again
        // when the state changes back.
        if (background_) removeChild(background_, false);
        background_ = bg;
        if (background_) {
            background_->setAnchorPoint(Point(0.5f, 0.5f));
            addChild(background_, -1);
        }
    }
    Size size = titleSize;
    if (background_) {
        Size bgSize;
        if (adjustBackground_) {
            // The background covers the title plus margins but does not go below the preferred
            // size. A 60 by 20 title with margins 10 and 5 and a preferred size of 100 by 25 gives
            // 100 by 30.
            bgSize = Size(std::max(titleSize.width + 2 * marginH_, preferredSize_.width),
                          std::max(titleSize.height + 2 * marginV_, preferredSize_.height));
        } else {
            // Without adjustment the title is ignored, and the preferred size counts only when
            // both sides are above zero.
            bgSize = preferredSize_.width > 0 && preferredSize_.height > 0 ? preferredSize_
                                                                           : background_->getOriginalSize();
        }
        background_->setPreferredSize(bgSize);
        background_->setOpacity(opacity_);
        // The button takes in the larger of title and background on each axis, so a title wider
        // than its background still lies within the touch area.
        size = Size(std::max(size.width, bgSize.width), std::max(size.height, bgSize.height));
    } else {
        size = Size(std::max(size.width, preferredSize_.width), std::max(size.height, preferredSize_.height));
    }
    setContentSize(size);
    Point centre(size.width / 2.f, size.height / 2.f);
    if (titleLabel_) titleLabel_->setPosition(centre);
    if (background_) background_->setPosition(centre);
}

void ControlButton::setOpacity(std::uint8_t opacity) {
    ColoredNode::setOpacity(opacity);
    // The layout pass hands the new opacity on to the title and the background.
    needsLayout();
}

void ControlButton::setColor(const Color3B& color) {
    ColoredNode::setColor(color);
    if (background_) background_->setColor(color);
}

// ---- touches ----

void ControlButton::registerTouches() {
    dispatcher()->addOneByOneDelegate(this, touchPriority_, true);
    registered_ = true;
}

void ControlButton::unregisterTouches() {
    dispatcher()->removeDelegate(static_cast<TouchDelegate*>(this));
    registered_ = false;
}

void ControlButton::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Outside a running scene just the flag changes; onEnter registers later if it is set.
    if (!running_) return;
    if (enabled)
        registerTouches();
    else
        unregisterTouches();
}

void ControlButton::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // A registered button is added again with the new priority; otherwise the stored value is used
    // at the next registration.
    if (registered_) registerTouches();
}

void ControlButton::onEnter() {
    Ref keep(this);
    if (touchEnabled_) registerTouches();
    ColoredNode::onEnter();
}

void ControlButton::onExit() {
    Ref keep(this);
    if (registered_) unregisterTouches();
    // A press still under way is dropped without any event being sent.
    unpush();
    ColoredNode::onExit();
}

void ControlButton::unpush() {
    pushed_ = false;
    releaseAndNull(pushedBy_);
    // Clearing the highlight also undoes the touch zoom.
    if (highlighted_) setHighlighted(false);
}

bool ControlButton::hasVisibleParents() const {
    // The walk starts at the parent, as touchBegan tests the button's own visibility itself.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

bool ControlButton::isTouchInside(Touch* touch) const {
    // The point is tested in the button's own coordinates, so its scale and position are already
    // accounted for.
    Point local = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool ControlButton::touchBegan(Touch* touch) {
    if (pushed_) {
        // One touch at a time owns the button; a second is refused while the first is active.
        if (pushedBy_ && dispatcher()->isTouchActive(pushedBy_)) return false;
        // Its end never came (dispatch was off when it lifted).
        unpush();
    }
    if (!visible_ || !enabled_ || !hasVisibleParents() || !isTouchInside(touch)) return false;
    Ref keep(this);
    pushed_ = true;
    // The touch is retained so that later comparisons by pointer cannot match a new touch at a
    // reused address.
    assignRetained(pushedBy_, touch);
    setHighlighted(true);
    sendActionsForControlEvents(control::kTouchDown);
    return true;
}

void ControlButton::touchMoved(Touch* touch) {
    if (!pushed_ || touch != pushedBy_) return;
    // A button disabled or selected during the press loses its highlight and sends no drag events,
    // but stays pushed until the touch ends or is cancelled.
    if (!enabled_ || selected_) {
        if (highlighted_) setHighlighted(false);
        return;
    }
    Ref keep(this);
    bool inside = isTouchInside(touch);
    // The highlight doubles as a memory of whether the finger was inside at the last move. Sliding
    // out sends one exit, further moves send outside, and coming back sends one enter.
    if (inside && !highlighted_) {
        setHighlighted(true);
        sendActionsForControlEvents(control::kTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(control::kTouchDragInside);
    } else if (highlighted_) {
        setHighlighted(false);
        sendActionsForControlEvents(control::kTouchDragExit);
    } else {
        sendActionsForControlEvents(control::kTouchDragOutside);
    }
}

void ControlButton::touchEnded(Touch* touch) {
    if (!pushed_ || touch != pushedBy_) return;
    Ref keep(this);
    // The press is cleared before handlers run, so they see the button already released and
    // without its highlight.
    unpush();
    if (!enabled_) return;
    sendActionsForControlEvents(isTouchInside(touch) ? control::kTouchUpInside : control::kTouchUpOutside);
}

void ControlButton::touchCancelled(Touch* touch) {
    if (!pushed_ || touch != pushedBy_) return;
    Ref keep(this);
    unpush();
    // Cancel is reported even when the button has been disabled, unlike the end of a touch.
    sendActionsForControlEvents(control::kTouchCancel);
}

}  // namespace engine
