#pragma once

#include <cstdint>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// The object a copy is written into: the zone's object when it is a T (or
// derives from one), otherwise null and the caller makes a new one.
template <typename T>
T* copyZoneTarget(CopyZone* zone) {
    return zone && zone->target ? dynamic_cast<T*>(zone->target) : nullptr;
}

// A node whose fill can be driven by ProgressFromTo (the progress timer).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

// A node with named float properties that ActionTween can drive.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Moves the node by `delta` from where it is when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool initWithDuration(float duration, const Point& delta);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point delta_;
    Point start_;
};

// Moves the node to `position`.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point end_;
    Point start_;
};

// Shared by ScaleTo and ScaleBy: goes from the start scale to an end scale.
class ScaleAction : public ActionInterval {
public:
    void update(float t) override;

protected:
    float startX_ = 1.f, startY_ = 1.f;
    float endX_ = 1.f, endY_ = 1.f;
};

// Scales the node to a scale (both axes, or each).
class ScaleTo : public ScaleAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;

protected:
    float toX_ = 1.f, toY_ = 1.f;
};

// Multiplies the node's scale at start by a factor (both axes, or each).
class ScaleBy : public ScaleAction {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithDuration(float duration, float factorX, float factorY);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;

protected:
    float factorX_ = 1.f, factorY_ = 1.f;
};

// Turns the node to an angle the shorter way round (at most 180 degrees).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0.f;
    float start_ = 0.f;
    float diff_ = 0.f;
};

// Turns the node by an angle from its rotation at start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float angle_ = 0.f;
    float start_ = 0.f;
};

// Opacity actions act on nodes with colour and opacity (RGBAProtocol); on
// other nodes they let the time pass and change nothing.

// Opacity from 0 to 255.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;
};

// Opacity from 255 to 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;
};

// Opacity from the present value to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool initWithDuration(float duration, std::uint8_t opacity);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t to_ = 255;
    std::uint8_t from_ = 255;
};

// Colour from the present one to (r, g, b).
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool initWithDuration(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B to_;
    Color3B from_;
};

// Shared by JumpBy and JumpTo: `jumps` parabolic hops of `height` while
// moving by a delta; ends exactly at the start position plus the delta.
class JumpAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initJump(float duration, float height, int jumps);

    Point start_;
    Point delta_;
    float height_ = 0.f;
    int jumps_ = 1;
};

// Hops by `delta`. Null for a negative jump count.
class JumpBy : public JumpAction {
public:
    static JumpBy* create(float duration, const Point& delta, float height, int jumps);
    bool initWithDuration(float duration, const Point& delta, float height, int jumps);
    Object* copy(CopyZone* zone = nullptr) const override;
};

// Hops to `position`. Null for a negative jump count.
class JumpTo : public JumpAction {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    bool initWithDuration(float duration, const Point& position, float height, int jumps);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;

protected:
    Point end_;
};

// Does nothing for a while (in sequences).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float) override {}
};

// Drives a ProgressTarget's percentage from one value to another. Without a
// duration the final value is set as soon as the action starts.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float from_ = 0.f;
    float to_ = 0.f;
};

// Drives the named float property `key` of an ActionTweenDelegate node.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    bool initWithDuration(float duration, const std::string& key, float from, float to);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;
    const std::string& getKey() const { return key_; }

protected:
    std::string key_;
    float from_ = 0.f;
    float to_ = 0.f;
};

}  // namespace engine
