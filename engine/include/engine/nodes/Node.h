#pragma once

#include <string>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Selectors.h"

namespace engine {

class Action;
class Touch;

// A node of the scene graph: a transform, a content size, children kept in
// drawing order (z ascending, then order of arrival), timers and actions that
// run only while the node is on stage, and the lifecycle callbacks.
class Node : public Object {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void reorderChild(Node* child, int zOrder);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    // The children in drawing order. Copy it before changing the tree while
    // walking it.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // The first direct child with the tag, in child order.
    Node* getChildByTag(int tag) const;
    virtual Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of this node and of its whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- properties ----
    virtual void setPosition(const Point& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    virtual void setAnchorPoint(const Point& p) { anchorPoint_ = p; }
    const Point& getAnchorPoint() const { return anchorPoint_; }
    Point getAnchorPointInPoints() const {
        return Point(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
    }
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s) { scaleX_ = scaleY_ = s; }
    // The uniform scale (the x scale when they differ).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise positive.
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    int getZOrder() const { return zOrder_; }
    // Sets the z-order without moving the node in its parent (use the
    // parent's reorderChild for that).
    void setZOrderValue(int z) { zOrder_ = z; }
    void setZOrder(int z);

    // One retained user object, and any number more under string keys.
    void setUserObject(Object* o) { assignRetained(userObject_, o); }
    Object* getUserObject() const { return userObject_; }
    void setUserObject(const std::string& key, Object* o);
    Object* getUserObject(const std::string& key) const;

    // Text tags, kept in the order they were added.
    const std::vector<std::string>& getStringTags() const { return stringTags_; }
    void addStringTag(const std::string& tag) { stringTags_.push_back(tag); }
    void clearStringTags() { stringTags_.clear(); }
    bool hasStringTag(const std::string& tag) const;
    // The first text tag, or "" when there is none.
    std::string getStringTag() const { return stringTags_.empty() ? std::string() : stringTags_.front(); }
    void setStringTag(const std::string& tag) {
        stringTags_.clear();
        stringTags_.push_back(tag);
    }

    // The shader program its draw uses (retained; the GL renderer fills it).
    void setShaderProgram(Object* program) { assignRetained(shaderProgram_, program); }
    Object* getShaderProgram() const { return shaderProgram_; }

    // ---- transforms ----
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Point convertToWorldSpace(const Point& p) const { return nodeToWorldTransform().apply(p); }
    Point convertToNodeSpace(const Point& world) const { return worldToNodeTransform().apply(world); }
    Point convertToWorldSpaceAR(const Point& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
    Point convertToNodeSpaceAR(const Point& world) const {
        return convertToNodeSpace(world) - getAnchorPointInPoints();
    }
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // The content rectangle in the parent's space (axis-aligned, after scale
    // and rotation).
    virtual Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // ---- drawing ----
    virtual void visit();
    virtual void draw();
    // Grid effects hook in here; plain nodes have none.
    virtual void beforeDraw() {}
    virtual void afterDraw() {}

    // Clipping: whether this node clips its children, and whether a point in
    // this node's space is clipped away by it or an ancestor.
    virtual bool hasClippingArea() const { return false; }
    virtual bool checkClipped(const Point& p) const;

    // ---- timers ----
    void scheduleUpdate();
    void unscheduleUpdate();
    // Every frame.
    void schedule(SelSchedule selector);
    void schedule(SelSchedule selector, float interval);
    void schedule(SelSchedule selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SelSchedule selector, float delay);
    void unschedule(SelSchedule selector);
    bool isScheduled(SelSchedule selector) const;
    void unscheduleAllSelectors();
    // Freezes this node's own timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool doCleanup);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    Object* userObject_ = nullptr;
    Dictionary* userObjects_ = nullptr;
    Object* shaderProgram_ = nullptr;
    std::vector<std::string> stringTags_;
};

// Colour and opacity (0..255) of a node.
class RGBAProtocol {
public:
    virtual ~RGBAProtocol() = default;
    virtual void setColor(const Color3B& color) = 0;
    virtual const Color3B& getColor() const = 0;
    virtual void setOpacity(std::uint8_t opacity) = 0;
    virtual std::uint8_t getOpacity() const = 0;
};

// A node with colour and opacity: the base of most popups, cells and game
// objects.
class ColoredNode : public Node, public RGBAProtocol {
public:
    static ColoredNode* create();

    void setColor(const Color3B& color) override { color_ = color; }
    const Color3B& getColor() const override { return color_; }
    void setOpacity(std::uint8_t opacity) override { opacity_ = opacity; }
    std::uint8_t getOpacity() const override { return opacity_; }

protected:
    Color3B color_;
    std::uint8_t opacity_ = 255;
};

}  // namespace engine
