/*
 * Makes nodes for a layout and applies its properties to them. For each kind of node, createNode
 * returns a blank instance and onHandleProperty matches a property name and turns its LayoutValue
 * into setter calls, one property per call, in the order the caller chooses. Handlers for
 * particular kinds try their own names first and hand the rest to NodeLoader::onHandleProperty,
 * the end of the chain. A result of true means the name was recognised, even if the picture it
 * refers to could not be found; false means no handler in the chain could use it on this node.
 */
#include "engine/layout/NodeLoader.h"

#include <algorithm>

#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

// ---- values ----

LayoutValue LayoutValue::check(bool v) {
    LayoutValue r;
    r.kind_ = Kind::Check;
    r.flag_ = v;
    // The flag is mirrored as 1 or 0 in number_, the field that integer and real fill too, so true
    // is stored as flag_ true with number_ 1.
    r.number_ = v ? 1 : 0;
    return r;
}

LayoutValue LayoutValue::integer(long long v) {
    LayoutValue r;
    r.kind_ = Kind::Integer;
    // Integers share a double with reals, which is exact for whole numbers only up to 2^53:
    // 9007199254740992 is kept, 9007199254740993 is rounded to its neighbour. Only kind_ records
    // that the value began as an integer.
    r.number_ = static_cast<double>(v);
    return r;
}

LayoutValue LayoutValue::real(double v) {
    LayoutValue r;
    r.kind_ = Kind::Float;
    r.number_ = v;
    return r;
}

LayoutValue LayoutValue::text(const std::string& v) {
    LayoutValue r;
    r.kind_ = Kind::Text;
    r.text_ = v;
    return r;
}

LayoutValue LayoutValue::list(std::vector<float> v) {
    LayoutValue r;
    r.kind_ = Kind::List;
    // The list arrives by value and is moved into the result, so a caller passing a temporary pays
    // for no copy of the elements.
    r.list_ = std::move(v);
    return r;
}

LayoutValue LayoutValue::file(const std::string& name, Node* root) {
    LayoutValue r;
    r.kind_ = Kind::File;
    // The name goes into the same field that text uses, so kind_ and node_ are what set a File
    // value apart from a Text value.
    r.text_ = name;
    r.node_ = root;
    return r;
}

namespace {

// Narrows the first three items to bytes. The cast drops the fraction, so 127.9 becomes 127, and
// does not clamp, so each component has to lie within 0 to 255 already.
Color3B colorOf(const LayoutValue& v) {
    return Color3B(static_cast<std::uint8_t>(v.at(0)), static_cast<std::uint8_t>(v.at(1)),
                   static_cast<std::uint8_t>(v.at(2)));
}

Color4F color4Of(const LayoutValue& v) {
    return Color4F(v.at(0), v.at(1), v.at(2), v.at(3));
}

}  // namespace

// ---- node ----

Node* NodeLoader::createNode(Node*, LayoutReader*) {
    return Node::create();
}

// Handles the names shared by all kinds of node. Names are compared exactly, case included. The
// result is false both for an unknown name and for a known one whose interface the node does not
// implement, so a caller cannot tell these two cases apart.
bool NodeLoader::onHandleProperty(Node* node, Node*, const std::string& name, const LayoutValue& value, LayoutReader*) {
    if (name == "pos") {
        node->setPosition(value.asPoint());
    } else if (name == "anchor") {
        node->setAnchorPoint(value.asPoint());
    } else if (name == "size") {
        node->setContentSize(value.asSize());
    } else if (name == "scale") {
        // Exactly two items mean separate factors, so [2, 3] gives x 2 and y 3. With another count
        // the first item serves both axes, so a lone 2 gives 2 and 2.
        const bool pair = value.count() == 2;
        node->setScaleX(value.at(0));
        node->setScaleY(pair ? value.at(1) : value.at(0));
    } else if (name == "rot") {
        node->setRotation(value.asFloat());
    } else if (name == "visible") {
        node->setVisible(value.asBool());
    } else if (name == "tag") {
        node->setTag(value.asInt());
    } else if (name == "color" || name == "opacity") {
        // Colour and opacity are not part of Node's own interface as used here, so the node is
        // asked at run time whether it also implements RGBAProtocol. On a node that does not, the
        // property is refused rather than ignored.
        auto* rgba = dynamic_cast<RGBAProtocol*>(node);
        if (!rgba) return false;
        // Opacity is narrowed from an int modulo 256: 255 stays 255, but 256 wraps to 0, so
        // layouts have to stay within 0 to 255.
        if (name == "color")
            rgba->setColor(colorOf(value));
        else
            rgba->setOpacity(static_cast<std::uint8_t>(value.asInt()));
    } else if (name == "blend") {
        auto* b = dynamic_cast<BlendProtocol*>(node);
        if (!b) return false;
        // Both factors are given as numbers, not names, and fill BlendFunc in its field order.
        b->setBlendFunc(BlendFunc{static_cast<unsigned>(value.at(0)), static_cast<unsigned>(value.at(1))});
    } else {
        return false;
    }
    return true;
}

// ---- layers ----

Node* LayerLoader::createNode(Node*, LayoutReader*) {
    return Layer::create();
}

Node* LayerColorLoader::createNode(Node*, LayoutReader*) {
    return LayerColor::create();
}

Node* MenuLoader::createNode(Node*, LayoutReader*) {
    // The position is reset here, at creation, so a pos property applied later still takes effect.
    Menu* menu = Menu::create();
    // Menus start at the window's centre; a file places its nodes from (0, 0).
    if (menu) menu->setPosition(Point());
    return menu;
}

// ---- sprite ----

Node* SpriteLoader::createNode(Node*, LayoutReader*) {
    return Sprite::create();
}

bool SpriteLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                    LayoutReader* reader) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && name == "frame") {
        // Without a frame the sprite keeps the picture it has. The property still counts as
        // handled, because the name is known and only the picture is lacking.
        if (SpriteFrame* frame = reader->spriteFrame(value.asString())) sprite->setDisplayFrame(frame);
        return true;
    }
    if (sprite && name == "flipX") {
        sprite->setFlipX(value.asBool());
        return true;
    }
    if (sprite && name == "flipY") {
        sprite->setFlipY(value.asBool());
        return true;
    }
    return NodeLoader::onHandleProperty(node, parent, name, value, reader);
}

// ---- label ----

Node* LabelTTFLoader::createNode(Node*, LayoutReader*) {
    return LabelTTF::create();
}

bool LabelTTFLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                      LayoutReader* reader) {
    auto* label = dynamic_cast<LabelTTF*>(node);
    // A node of another type is treated as a plain node, so label is never null in the branches
    // below.
    if (!label) return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    if (name == "text") {
        label->setString(value.asString());
    } else if (name == "font") {
        label->setFontName(value.asString());
    } else if (name == "fontSize") {
        label->setFontSize(value.asFloat());
    } else if (name == "dim") {
        label->setDimensions(value.asSize());
    } else if (name == "align") {
        // Only the exact words "center" and "right" are matched. Everything else, such as "left",
        // "Right" or a misspelling, gives Left.
        const std::string& a = value.asString();
        label->setHorizontalAlignment(a == "center"  ? TextAlignment::Center
                                      : a == "right" ? TextAlignment::Right
                                                     : TextAlignment::Left);
    } else if (name == "valign") {
        // Works like align with Top as the fallback, so an unknown word never makes the property
        // fail.
        const std::string& a = value.asString();
        label->setVerticalAlignment(a == "center"   ? VerticalTextAlignment::Center
                                    : a == "bottom" ? VerticalTextAlignment::Bottom
                                                    : VerticalTextAlignment::Top);
    } else {
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
    return true;
}

// ---- menu items ----

Node* MenuItemImageLoader::createNode(Node*, LayoutReader*) {
    return MenuItemImage::create();
}

bool MenuItemImageLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                           LayoutReader* reader) {
    auto* item = dynamic_cast<MenuItemImage*>(node);
    if (item && (name == "normal" || name == "selected" || name == "disabled")) {
        SpriteFrame* frame = reader->spriteFrame(value.asString());
        // A state whose frame is not found keeps its current picture, and the name is still
        // reported as handled.
        if (!frame) return true;
        if (name == "normal")
            item->setNormalSpriteFrame(frame);
        else if (name == "selected")
            item->setSelectedSpriteFrame(frame);
        else
            item->setDisabledSpriteFrame(frame);
        return true;
    }
    return NodeLoader::onHandleProperty(node, parent, name, value, reader);
}

Node* MenuItemSpriteLoader::createNode(Node*, LayoutReader*) {
    // Starts with no images at all; the normal, selected and disabled properties supply them one
    // by one.
    return MenuItemSprite::create(nullptr, nullptr);
}

bool MenuItemSpriteLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                            LayoutReader* reader) {
    auto* item = dynamic_cast<MenuItemSprite*>(node);
    if (item && (name == "normal" || name == "selected" || name == "disabled")) {
        // This item takes a node per state instead of a frame, so every property builds a new
        // Sprite. Using one frame for all three states therefore makes three sprites, not one
        // shared by them.
        Sprite* sprite = Sprite::createWithSpriteFrame(reader->spriteFrame(value.asString()));
        if (!sprite) return true;
        if (name == "normal")
            item->setNormalImage(sprite);
        else if (name == "selected")
            item->setSelectedImage(sprite);
        else
            item->setDisabledImage(sprite);
        return true;
    }
    return NodeLoader::onHandleProperty(node, parent, name, value, reader);
}

// ---- nine-slice picture ----

Node* Scale9SpriteLoader::createNode(Node*, LayoutReader*) {
    return Scale9Sprite::create();
}

bool Scale9SpriteLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                          LayoutReader* reader) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (!sprite) return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    if (name == "frame") {
        // The picture's own size until a size is given.
        if (SpriteFrame* frame = reader->spriteFrame(value.asString())) sprite->setSpriteFrame(frame);
    } else if (name == "insets") {
        sprite->setCapInsets(Rect(value.at(0), value.at(1), value.at(2), value.at(3)));
    } else if (name == "preferredSize") {
        // Not the same as size, which falls through to the base handler and calls setContentSize
        // instead.
        sprite->setPreferredSize(value.asSize());
    } else {
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
    return true;
}

// ---- control button ----

Node* ControlButtonLoader::createNode(Node*, LayoutReader*) {
    return ControlButton::create();
}

bool ControlButtonLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                           LayoutReader* reader) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (!button) return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    if (name == "title") {
        // Title text, colour, font and font size are set for the Normal state only. Backgrounds
        // are the one part of the button that a layout can set state by state through this
        // handler.
        button->setTitleForState(value.asString(), ControlState::Normal);
    } else if (name == "titleColor") {
        button->setTitleColorForState(colorOf(value), ControlState::Normal);
    } else if (name == "font") {
        button->setTitleTTFForState(value.asString(), ControlState::Normal);
    } else if (name == "fontSize") {
        button->setTitleTTFSizeForState(value.asFloat(), ControlState::Normal);
    } else if (name == "bg" || name == "bgHighlighted" || name == "bgDisabled") {
        Scale9Sprite* bg = Scale9Sprite::createWithSpriteFrame(reader->spriteFrame(value.asString()));
        if (!bg) return true;
        // The last case can stand for bgDisabled without a test because the enclosing condition
        // admits just three names. A fourth name added there needs its own case here, or it would
        // set the Disabled background.
        ControlState state = name == "bg"              ? ControlState::Normal
                             : name == "bgHighlighted" ? ControlState::Highlighted
                                                       : ControlState::Disabled;
        button->setBackgroundSpriteForState(bg, state);
    } else if (name == "preferredSize") {
        button->setPreferredSize(value.asSize());
    } else if (name == "zoomOnTouchDown") {
        button->setZoomOnTouchDown(value.asBool());
    } else {
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
    return true;
}

// ---- particles ----

Node* ParticleSystemLoader::createNode(Node*, LayoutReader*) {
    // 50 is only a starting size; a total property replaces it.
    return ParticleSystem::createWithTotalParticles(50);
}

bool ParticleSystemLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                            LayoutReader* reader) {
    auto* ps = dynamic_cast<ParticleSystem*>(node);
    if (!ps) return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    // Read before the name is known, so at() is also called on text values and on values with a
    // single item, and has to cope with both. The results matter only to the paired properties
    // below.
    const float v = value.at(0), var = value.at(1);
    if (name == "texture") {
        Texture* t = TextureCache::getInstance()->addImage(value.asString());
        // The picture comes straight from the texture cache, not through the reader's sprite
        // frames. A miss is reported as a warning and the system keeps its texture, but the
        // property still counts as handled.
        if (t)
            ps->setTexture(t);
        else
            reader->warn("no picture \"" + value.asString() + "\"");
    } else if (name == "total") {
        // Negative totals are raised to 0 before the cast; otherwise -5 would become 4294967291
        // with a 32-bit unsigned.
        ps->setTotalParticles(static_cast<unsigned>(std::max(0, value.asInt())));
    } else if (name == "emissionRate") {
        ps->setEmissionRate(value.asFloat());
    } else if (name == "duration") {
        ps->setDuration(value.asFloat());
    } else if (name == "mode") {
        // Every word but "radius" selects Gravity. The branches below never check the mode, so
        // gravity and radius settings are passed on whichever mode is set, in the order the
        // properties arrive.
        ps->setEmitterMode(value.asString() == "radius" ? ParticleSystem::Mode::Radius : ParticleSystem::Mode::Gravity);
    } else if (name == "positionType") {
        const std::string& t = value.asString();
        ps->setPositionType(t == "relative"  ? ParticleSystem::PositionType::Relative
                            : t == "grouped" ? ParticleSystem::PositionType::Grouped
                                             : ParticleSystem::PositionType::Free);
    } else if (name == "posVar") {
        ps->setPosVar(value.asPoint());
    } else if (name == "gravity") {
        ps->setGravity(value.asPoint());
    } else if (name == "life") {
        // Item 0 is the base value and item 1 its variance, so [2, 0.5] calls setLife(2) and then
        // setLifeVar(0.5). The other paired properties, down to rotatePerSecond, follow the same
        // pattern.
        ps->setLife(v), ps->setLifeVar(var);
    } else if (name == "angle") {
        ps->setAngle(v), ps->setAngleVar(var);
    } else if (name == "startSize") {
        ps->setStartSize(v), ps->setStartSizeVar(var);
    } else if (name == "endSize") {
        ps->setEndSize(v), ps->setEndSizeVar(var);
    } else if (name == "startSpin") {
        ps->setStartSpin(v), ps->setStartSpinVar(var);
    } else if (name == "endSpin") {
        ps->setEndSpin(v), ps->setEndSpinVar(var);
    } else if (name == "speed") {
        ps->setSpeed(v), ps->setSpeedVar(var);
    } else if (name == "tangentialAccel") {
        ps->setTangentialAccel(v), ps->setTangentialAccelVar(var);
    } else if (name == "radialAccel") {
        ps->setRadialAccel(v), ps->setRadialAccelVar(var);
    } else if (name == "startRadius") {
        ps->setStartRadius(v), ps->setStartRadiusVar(var);
    } else if (name == "endRadius") {
        ps->setEndRadius(v), ps->setEndRadiusVar(var);
    } else if (name == "rotatePerSecond") {
        ps->setRotatePerSecond(v), ps->setRotatePerSecondVar(var);
    } else if (name == "startColor") {
        // A colour uses all four items of its list, which leaves no room for a variance, so that
        // has a property name of its own.
        ps->setStartColor(color4Of(value));
    } else if (name == "startColorVar") {
        ps->setStartColorVar(color4Of(value));
    } else if (name == "endColor") {
        ps->setEndColor(color4Of(value));
    } else if (name == "endColorVar") {
        ps->setEndColorVar(color4Of(value));
    } else if (name == "blendAdditive") {
        ps->setBlendAdditive(value.asBool());
    } else {
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
    return true;
}

// ---- nested file ----

Node* FileLoader::createNode(Node*, LayoutReader*) {
    return LayoutFileNode::create();
}

bool FileLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                  LayoutReader* reader) {
    auto* container = dynamic_cast<LayoutFileNode*>(node);
    // Only this name is particular to the container. Others, such as pos and scale, go to the base
    // handler and so act on the container itself.
    if (container && name == "startFromVisible") {
        container->setStartFromVisible(value.asBool());
        return true;
    }
    return NodeLoader::onHandleProperty(node, parent, name, value, reader);
}

}  // namespace engine
