#pragma once

#include <cstdint>
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Selectors.h"

namespace engine {

// Base of the call actions: holds a reference to the object whose method is
// called, for as long as the action lives. The callback may remove the node
// from its parent or stop its actions; the object is kept alive for the call.
class CallAction : public ActionInstant {
public:
    ~CallAction() override;
    Object* getCallTarget() const { return callTarget_; }
    void update(float t) override;
    // Makes the call.
    virtual void execute() = 0;

protected:
    CallAction() = default;
    void setCallTarget(Object* target) { assignRetained(callTarget_, target); }

    Object* callTarget_ = nullptr;
};

// Calls target->selector(). Null without a target or a selector.
class CallFunc : public CallAction {
public:
    static CallFunc* create(Object* target, SelCallFunc selector);
    CallFunc() = default;
    bool initWithTarget(Object* target, SelCallFunc selector);
    Object* copy(CopyZone* zone = nullptr) const override;
    void execute() override;

protected:
    SelCallFunc selector_ = nullptr;
};

// Calls target->selector(node), the node being the one the action runs on.
// Null without a target or a selector.
class CallFuncN : public CallAction {
public:
    static CallFuncN* create(Object* target, SelCallFuncN selector);
    CallFuncN() = default;
    bool initWithTarget(Object* target, SelCallFuncN selector);
    Object* copy(CopyZone* zone = nullptr) const override;
    void execute() override;

protected:
    SelCallFuncN selector_ = nullptr;
};

// Calls target->selector(object), holding a reference to the object (which
// may be null). Open to subclasses: they construct through the protected
// constructor, set themselves up with initWithTarget, may override execute(),
// and copy by passing their own new object in the zone to CallFuncO::copy.
class CallFuncO : public CallAction {
public:
    static CallFuncO* create(Object* target, SelCallFuncO selector, Object* object);
    ~CallFuncO() override;
    bool initWithTarget(Object* target, SelCallFuncO selector, Object* object);
    Object* copy(CopyZone* zone = nullptr) const override;
    void execute() override;

    Object* getObject() const { return object_; }
    void setObject(Object* object) { assignRetained(object_, object); }
    SelCallFuncO getSelector() const { return selector_; }

protected:
    CallFuncO() = default;

    SelCallFuncO selector_ = nullptr;
    Object* object_ = nullptr;
};

// Calls a function; for the engine's own use. Null for an empty function.
class CallLambda : public ActionInstant {
public:
    static CallLambda* create(std::function<void()> fn);
    CallLambda() = default;
    bool init(std::function<void()> fn);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;
};

// Sets the node's position.
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    bool init(const Point& position);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;

private:
    Point position_;
};

// Sets the opacity of an RGBAProtocol node; nothing on other nodes.
class SetOpacity : public ActionInstant {
public:
    static SetOpacity* create(std::uint8_t opacity);
    bool init(std::uint8_t opacity);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;

private:
    std::uint8_t opacity_ = 255;
};

// Removes the node from its parent, cleaning it up unless told not to.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    Object* copy(CopyZone* zone = nullptr) const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

}  // namespace engine
