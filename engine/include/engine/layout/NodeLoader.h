#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class LayoutReader;
class Node;

// One property of a node as a layout file gives it (see engine/layout/FORMAT.md).
// The kind follows the JSON value: true/false a check box, a whole number an
// integer (an integer with labels is written as its integer), a number with a
// fraction a float, a text, a list of numbers (sizes, points, colours), or a
// nested-file reference {"file": "..."}. Percentages in lists are already
// resolved against the parent size. The accessors convert leniently (an
// integer reads as a float; a list of two as a size or a point).
class LayoutValue {
public:
    enum class Kind { Check, Integer, Float, Text, List, File };

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Float; }
    bool asBool() const { return kind_ == Kind::Check ? flag_ : number_ != 0; }
    // A list answers its first number.
    int asInt() const { return static_cast<int>(at(0)); }
    float asFloat() const { return at(0); }
    const std::string& asString() const { return text_; }
    std::size_t count() const { return list_.size(); }
    // The i-th number of a list; a single number is a list of one.
    float at(std::size_t i) const {
        if (kind_ != Kind::List) return i == 0 ? static_cast<float>(number_) : 0.f;
        return i < list_.size() ? list_[i] : 0.f;
    }
    Size asSize() const { return Size(at(0), at(1)); }
    Point asPoint() const { return Point(at(0), at(1)); }
    // A nested-file reference: the file's name and its root (null when the
    // file could not be read).
    const std::string& fileName() const { return text_; }
    Node* asNode() const { return node_; }

    static LayoutValue check(bool v);
    static LayoutValue integer(long long v);
    static LayoutValue real(double v);
    static LayoutValue text(const std::string& v);
    static LayoutValue list(std::vector<float> v);
    static LayoutValue file(const std::string& name, Node* root);

private:
    Kind kind_ = Kind::Integer;
    bool flag_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<float> list_;
    Node* node_ = nullptr;
};

// Makes the nodes of one class and applies their properties. The reader asks
// the loader registered under a node's class for the node, then hands it
// every property of the node in file order. A loader of a custom class
// derives from the loader of its base kind (NodeLoader or LayerLoader for
// most), overrides createNode, handles its own properties and passes every
// other one to its base.
class NodeLoader : public Object {
public:
    static NodeLoader* create() { return createAutoreleased<NodeLoader>(); }
    bool init() { return true; }

    // A new node, autoreleased; null when the class's set-up fails (no node
    // is made for this entry of the file, nor for its children).
    virtual Node* createNode(Node* parent, LayoutReader* reader);

    // Applies one property; false when this loader does not know the name
    // (the reader then logs it and goes on).
    virtual bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                  LayoutReader* reader);
};

// Layers: the window's size unless the file gives one.
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* create() { return createAutoreleased<LayerLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* create() { return createAutoreleased<LayerColorLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

// "frame", "flip".
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* create() { return createAutoreleased<SpriteLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

// "text", "font", "fontSize", "dim", "align", "valign".
class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* create() { return createAutoreleased<LabelTTFLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

// Placed at (0, 0) unless the file says otherwise, like every node.
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* create() { return createAutoreleased<MenuLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

// Image items: "normal", "selected", "disabled" frames.
class MenuItemImageLoader : public NodeLoader {
public:
    static MenuItemImageLoader* create() { return createAutoreleased<MenuItemImageLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

// Sprite items: the same three frames, each shown by a sprite of its own.
class MenuItemSpriteLoader : public NodeLoader {
public:
    static MenuItemSpriteLoader* create() { return createAutoreleased<MenuItemSpriteLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

// Nine-slice pictures: "frame", "insets" ([x, y, w, h], the centre part in
// the picture's points; zeros: the middle third), "preferredSize".
class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* create() { return createAutoreleased<Scale9SpriteLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

// "title", "titleColor", "font", "fontSize", "bg", "bgHighlighted",
// "bgDisabled", "preferredSize", "zoomOnTouchDown".
class ControlButtonLoader : public NodeLoader {
public:
    static ControlButtonLoader* create() { return createAutoreleased<ControlButtonLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

// The emitter's settings (FORMAT.md lists them).
class ParticleSystemLoader : public NodeLoader {
public:
    static ParticleSystemLoader* create() { return createAutoreleased<ParticleSystemLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

// The container of a nested layout file (LayoutFileNode): "startFromVisible".
class FileLoader : public NodeLoader {
public:
    static FileLoader* create() { return createAutoreleased<FileLoader>(); }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                          LayoutReader* reader) override;
};

}  // namespace engine
