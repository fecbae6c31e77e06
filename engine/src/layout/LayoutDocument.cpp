/*
 * Reads the JSON text of a layout into plain descriptions: a tree of nodes with properties and
 * animation tracks, and a list of sequences. parse() first scans for excessive nesting, then lets
 * RapidJSON build its values, then has Parser walk and check them while copying. Sequences are
 * read before nodes, because tracks refer to them by index. The first fault ends the walk and
 * comes back with its path, or with a line and column when the text itself is at fault. No nodes
 * are created here; footprint() estimates the memory a finished description takes.
 */
#include "LayoutDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdlib>
#include <map>
#include <set>

#include "engine/render/BlendFunc.h"
#include "engine/ui/ControlButton.h"

namespace engine {
namespace layoutdoc {

namespace {

using Json = rapidjson::Value;
using Ease = AnimationManager::Ease;
using Property = AnimationManager::Property;

// What a property the engine knows must look like. Names not listed are
// custom properties: any value of a supported kind goes to the loader.
enum class Shape {
    Bool,
    Int,
    Number,
    Text,
    Byte,      // 0..255
    Dims2,     // [x, y] of numbers or "N%"
    Numbers2,  // [x, y]
    Scale,     // s or [sx, sy]
    Color,     // [r, g, b] or "#rrggbb"
    Color4,    // [r, g, b, a], 0..1
    Blend,     // [src, dst] or a name
    ValueVar,  // v or [v, variance]
    Align,
    VAlign,
    EmitterMode,
    PositionType,
};

// Properties every node takes, then those of the engine's own classes. A
// custom class's other properties are its own: their kind follows the value.
const std::map<std::string, Shape>& commonProperties() {
    // Built on the first call and shared from then on, like the other tables below.
    static const std::map<std::string, Shape> shapes = {
        {"pos", Shape::Dims2},    {"anchor", Shape::Numbers2}, {"size", Shape::Dims2}, {"scale", Shape::Scale},
        {"rot", Shape::Number},   {"visible", Shape::Bool},    {"tag", Shape::Int},    {"color", Shape::Color},
        {"opacity", Shape::Byte}, {"blend", Shape::Blend},
    };
    return shapes;
}

// Adding a property here makes the parser check its form. A class that is absent still parses,
// with its own properties taken as custom ones.
const std::map<std::string, std::map<std::string, Shape>>& classProperties() {
    static const std::map<std::string, std::map<std::string, Shape>> shapes = {
        {"Sprite", {{"frame", Shape::Text}, {"flipX", Shape::Bool}, {"flipY", Shape::Bool}}},
        {"LabelTTF",
         {{"text", Shape::Text},
          {"font", Shape::Text},
          {"fontSize", Shape::Number},
          {"dim", Shape::Dims2},
          {"align", Shape::Align},
          {"valign", Shape::VAlign}}},
        {"MenuItemImage", {{"normal", Shape::Text}, {"selected", Shape::Text}, {"disabled", Shape::Text}}},
        {"MenuItemSprite", {{"normal", Shape::Text}, {"selected", Shape::Text}, {"disabled", Shape::Text}}},
        {"ControlButton",
         {{"title", Shape::Text},
          {"titleColor", Shape::Color},
          {"font", Shape::Text},
          {"fontSize", Shape::Number},
          {"bg", Shape::Text},
          {"bgHighlighted", Shape::Text},
          {"bgDisabled", Shape::Text},
          {"preferredSize", Shape::Dims2},
          {"zoomOnTouchDown", Shape::Bool}}},
        {"ParticleSystem", {{"texture", Shape::Text},         {"total", Shape::Int},
                            {"emissionRate", Shape::Number},  {"duration", Shape::Number},
                            {"mode", Shape::EmitterMode},     {"positionType", Shape::PositionType},
                            {"posVar", Shape::Numbers2},      {"gravity", Shape::Numbers2},
                            {"life", Shape::ValueVar},        {"angle", Shape::ValueVar},
                            {"startSize", Shape::ValueVar},   {"endSize", Shape::ValueVar},
                            {"startSpin", Shape::ValueVar},   {"endSpin", Shape::ValueVar},
                            {"speed", Shape::ValueVar},       {"tangentialAccel", Shape::ValueVar},
                            {"radialAccel", Shape::ValueVar}, {"startRadius", Shape::ValueVar},
                            {"endRadius", Shape::ValueVar},   {"rotatePerSecond", Shape::ValueVar},
                            {"startColor", Shape::Color4},    {"startColorVar", Shape::Color4},
                            {"endColor", Shape::Color4},      {"endColorVar", Shape::Color4},
                            {"blendAdditive", Shape::Bool}}},
        {"File", {{"startFromVisible", Shape::Bool}}},
    };
    return shapes;
}

// Common names are looked up first, so a class cannot give "pos" or "color" another shape. Null
// sends the value to inferred().
const Shape* shapeFor(const std::string& cls, const std::string& key) {
    auto common = commonProperties().find(key);
    if (common != commonProperties().end()) return &common->second;
    auto own = classProperties().find(cls);
    if (own == classProperties().end()) return nullptr;
    auto it = own->second.find(key);
    return it == own->second.end() ? nullptr : &it->second;
}

// Names a file may use in a [src, dst] pair in place of the plain numbers.
const std::map<std::string, unsigned>& blendFactors() {
    static const std::map<std::string, unsigned> factors = {
        {"zero", blend::kZero},         {"one", blend::kOne},
        {"srcColor", blend::kSrcColor}, {"oneMinusSrcColor", blend::kOneMinusSrcColor},
        {"srcAlpha", blend::kSrcAlpha}, {"oneMinusSrcAlpha", blend::kOneMinusSrcAlpha},
        {"dstAlpha", blend::kDstAlpha}, {"oneMinusDstAlpha", blend::kOneMinusDstAlpha},
        {"dstColor", blend::kDstColor}, {"oneMinusDstColor", blend::kOneMinusDstColor},
    };
    return factors;
}

const std::map<std::string, unsigned>& controlEventNames() {
    static const std::map<std::string, unsigned> events = {
        {"touchDown", control::kTouchDown},           {"dragInside", control::kTouchDragInside},
        {"dragOutside", control::kTouchDragOutside},  {"dragEnter", control::kTouchDragEnter},
        {"dragExit", control::kTouchDragExit},        {"touchUpInside", control::kTouchUpInside},
        {"touchUpOutside", control::kTouchUpOutside}, {"touchCancel", control::kTouchCancel},
        {"valueChanged", control::kValueChanged},
    };
    return events;
}

// Spelling and case must match exactly, so "inout" is known and "inOut" is not.
const std::map<std::string, Ease>& easeNames() {
    static const std::map<std::string, Ease> eases = {
        {"linear", Ease::Linear},
        {"instant", Ease::Instant},
        {"in", Ease::In},
        {"out", Ease::Out},
        {"inout", Ease::InOut},
        {"sineIn", Ease::SineIn},
        {"sineOut", Ease::SineOut},
        {"sineInOut", Ease::SineInOut},
        {"backOut", Ease::BackOut},
        {"bounceOut", Ease::BounceOut},
        {"elasticOut", Ease::ElasticOut},
    };
    return eases;
}

// The properties that may appear under "anim". A new entry also needs a shape in the table inside
// keys(), which is read with at() and throws for a missing one.
const std::map<std::string, Property>& animatedProperties() {
    static const std::map<std::string, Property> props = {
        {"pos", Property::Position},    {"rot", Property::Rotation}, {"scale", Property::Scale},
        {"opacity", Property::Opacity}, {"color", Property::Color},  {"visible", Property::Visible},
        {"frame", Property::Frame},
    };
    return props;
}

// Collects the first fault with the path of the value it was found at.
class Parser {
public:
    std::string error;

    // Returns false so that callers can report and leave in one statement. Later faults do not
    // overwrite the first, which lets an outer check add its own message after an inner one has
    // already given a more exact one.
    bool fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }

    static bool isNumber(const Json& v) { return v.IsNumber(); }

    // A number, or a text "N%".
    bool dim(const Json& v, const std::string& path, Dim& out, bool allowPercent) {
        if (v.IsNumber()) {
            out.value = static_cast<float>(v.GetDouble());
            out.percent = false;
            return true;
        }
        if (allowPercent && v.IsString()) {
            std::string s = v.GetString();
            // Two characters at least, so a lone "%" is refused.
            if (s.size() >= 2 && s.back() == '%') {
                char* end = nullptr;
                // "50%" leaves "50", which becomes the value 50 with percent set. It is not
                // divided by 100 here.
                std::string num = s.substr(0, s.size() - 1);
                double d = std::strtod(num.c_str(), &end);
                // The number must reach the end of the text, so "5x%" is refused although it
                // starts with a number.
                if (end && *end == '\0') {
                    out.value = static_cast<float>(d);
                    out.percent = true;
                    return true;
                }
            }
        }
        return fail(path, allowPercent ? "expected a number or a percentage like \"50%\"" : "expected a number");
    }

    // Demands exactly n entries. An entry's fault is reported with its index, as in "root.pos[1]".
    // On failure, out may already hold the earlier entries, but callers give up on it then.
    bool numbers(const Json& v, const std::string& path, std::size_t n, bool allowPercent, Prop& out) {
        if (!v.IsArray() || v.Size() != n) return fail(path, "expected a list of " + std::to_string(n) + " numbers");
        out.kind = LayoutValue::Kind::List;
        out.dims.clear();
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            Dim d;
            if (!dim(v[i], path + "[" + std::to_string(i) + "]", d, allowPercent)) return false;
            out.dims.push_back(d);
        }
        return true;
    }

    // Stores computed values in the same form numbers() gives, so a loader sees one form however
    // the file wrote them.
    static void setList(Prop& out, std::initializer_list<float> values) {
        out.kind = LayoutValue::Kind::List;
        out.dims.clear();
        for (float f : values)
            out.dims.push_back(Dim{f, false});
    }

    // Checks a text against fixed names and stores the matching one. The failure message lists the
    // choices, so a name added at the call is in the message too.
    bool oneOf(const Json& v, const std::string& path, std::initializer_list<const char*> names, Prop& out) {
        if (v.IsString()) {
            for (const char* n : names) {
                if (v.GetString() == std::string(n)) {
                    out.kind = LayoutValue::Kind::Text;
                    out.text = n;
                    return true;
                }
            }
        }
        std::string list;
        for (const char* n : names)
            list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
        return fail(path, "expected one of " + list);
    }

    // Both spellings end as a list of three numbers from 0 to 255.
    bool color(const Json& v, const std::string& path, Prop& out) {
        if (v.IsString()) {
            std::string s = v.GetString();
            // Seven characters are "#" and six digits; the short three-digit form is refused.
            if (s.size() == 7 && s[0] == '#') {
                char* end = nullptr;
                unsigned long rgb = std::strtoul(s.c_str() + 1, &end, 16);
                if (end && *end == '\0') {
                    // Takes the channels out from the top byte down: "#ff8800" gives 0xff, 0x88
                    // and 0x00, stored as 255, 136 and 0.
                    setList(out, {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                                  static_cast<float>(rgb & 0xFF)});
                    return true;
                }
            }
            return fail(path, "expected a colour like \"#ff8800\" or [255, 136, 0]");
        }
        if (!numbers(v, path, 3, false, out)) return false;
        // Applies to the list form alone, and fractions such as 127.5 pass.
        for (const Dim& d : out.dims)
            if (d.value < 0 || d.value > 255) return fail(path, "colour channels go from 0 to 255");
        return true;
    }

    // A preset name and a pair both end as a list of two numbers, source then destination.
    bool blendValue(const Json& v, const std::string& path, Prop& out) {
        if (v.IsString()) {
            std::string s = v.GetString();
            BlendFunc f;
            if (s == "premultiplied")
                f = BlendFunc::premultiplied();
            else if (s == "straight")
                f = BlendFunc::straight();
            else if (s == "additive")
                f = BlendFunc::additive();
            else
                return fail(path, "expected \"premultiplied\", \"straight\", \"additive\" or [src, dst]");
            setList(out, {static_cast<float>(f.src), static_cast<float>(f.dst)});
            return true;
        }
        if (!v.IsArray() || v.Size() != 2) return fail(path, "expected a blend name or [src, dst]");
        unsigned factors[2] = {0, 0};
        for (rapidjson::SizeType i = 0; i < 2; ++i) {
            const Json& f = v[i];
            // Plain numbers are taken as they are, without a check that they name a known factor.
            // Names go through the table, and the two kinds may be mixed in one pair.
            if (f.IsUint()) {
                factors[i] = f.GetUint();
            } else if (f.IsString() && blendFactors().count(f.GetString())) {
                factors[i] = blendFactors().at(f.GetString());
            } else {
                return fail(path + "[" + std::to_string(i) + "]", "expected a blend factor such as \"srcAlpha\"");
            }
        }
        // Factors travel as floats, which hold whole numbers exactly up to 16,777,216.
        setList(out, {static_cast<float>(factors[0]), static_cast<float>(factors[1])});
        return true;
    }

    // A value whose shape the engine knows.
    bool shaped(const Json& v, Shape shape, const std::string& path, Prop& out) {
        switch (shape) {
            case Shape::Bool:
                if (!v.IsBool()) return fail(path, "expected true or false");
                out.kind = LayoutValue::Kind::Check;
                out.flag = v.GetBool();
                return true;
            case Shape::Int:
                if (!v.IsInt()) return fail(path, "expected a whole number");
                out.kind = LayoutValue::Kind::Integer;
                out.number = v.GetInt();
                return true;
            case Shape::Number:
                if (!v.IsNumber()) return fail(path, "expected a number");
                // The way the number is written decides the kind: 12 becomes an Integer and 12.0 a
                // Float, with the value in out.number either way. A reader of such a property has
                // to accept both kinds.
                out.kind = v.IsDouble() ? LayoutValue::Kind::Float : LayoutValue::Kind::Integer;
                out.number = v.GetDouble();
                return true;
            case Shape::Text:
                if (!v.IsString()) return fail(path, "expected a text");
                out.kind = LayoutValue::Kind::Text;
                out.text = v.GetString();
                return true;
            case Shape::Byte:
                // IsInt() comes first, so the range tests never read a non-integer. That also
                // refuses 128.0, which is a whole number but not written as one.
                if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) return fail(path, "expected 0 to 255");
                out.kind = LayoutValue::Kind::Integer;
                out.number = v.GetInt();
                return true;
            case Shape::Dims2:
                return numbers(v, path, 2, true, out);
            case Shape::Numbers2:
                return numbers(v, path, 2, false, out);
            case Shape::Scale:
            case Shape::ValueVar:
                // One number stays a number: s for both axes, or v without variance.
                if (v.IsNumber()) return shaped(v, Shape::Number, path, out);
                return numbers(v, path, 2, false, out);
            case Shape::Color:
                return color(v, path, out);
            case Shape::Color4:
                // Same check as for colors above but on four channels from 0 to 1; there is no "#"
                // form here.
                if (!numbers(v, path, 4, false, out)) return false;
                for (const Dim& d : out.dims)
                    if (d.value < 0 || d.value > 1) return fail(path, "colour channels go from 0 to 1");
                return true;
            case Shape::Blend:
                return blendValue(v, path, out);
            case Shape::Align:
                return oneOf(v, path, {"left", "center", "right"}, out);
            case Shape::VAlign:
                return oneOf(v, path, {"top", "center", "bottom"}, out);
            case Shape::EmitterMode:
                return oneOf(v, path, {"gravity", "radius"}, out);
            case Shape::PositionType:
                return oneOf(v, path, {"free", "relative", "grouped"}, out);
        }
        return fail(path, "unsupported value");
    }

    // A custom property: the kind follows the JSON value.
    bool inferred(const Json& v, const std::string& path, Prop& out) {
        if (v.IsBool()) {
            out.kind = LayoutValue::Kind::Check;
            out.flag = v.GetBool();
        } else if (v.IsNumber()) {
            out.kind = v.IsDouble() ? LayoutValue::Kind::Float : LayoutValue::Kind::Integer;
            out.number = v.GetDouble();
        } else if (v.IsString()) {
            out.kind = LayoutValue::Kind::Text;
            out.text = v.GetString();
        } else if (v.IsArray()) {
            out.kind = LayoutValue::Kind::List;
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                Dim d;
                if (!dim(v[i], path + "[" + std::to_string(i) + "]", d, true)) return false;
                out.dims.push_back(d);
            }
        } else if (v.IsObject() && v.MemberCount() == 1 && v.HasMember("file") && v["file"].IsString()) {
            // An object passes only as {"file": "name"} with no other key. The File kind tells
            // such a name apart from an ordinary text.
            out.kind = LayoutValue::Kind::File;
            out.text = v["file"].GetString();
        } else {
            return fail(path, "expected true/false, a number, a text, a list of numbers or {\"file\": ...}");
        }
        return true;
    }

    // "owner" sets the flag and "root" clears it. On a fault the flag keeps its former value.
    bool target(const Json& v, const std::string& path, bool& owner) {
        if (v.IsString()) {
            std::string s = v.GetString();
            if (s == "owner" || s == "root") {
                owner = s == "owner";
                return true;
            }
        }
        return fail(path, "expected \"owner\" or \"root\"");
    }

    bool text(const Json& v, const std::string& path, std::string& out) {
        if (!v.IsString()) return fail(path, "expected a text");
        out = v.GetString();
        return true;
    }

    // Reads one property's keyframes, each a list of 2 to 4 entries: time, value, easing, easing
    // parameter. At least one keyframe is required, which matches AnimationManager::addTrack()
    // ignoring empty tracks.
    bool keys(const Json& v, const std::string& path, Property prop, std::vector<Key>& out) {
        if (!v.IsArray() || v.Empty()) return fail(path, "expected a list of keyframes [time, value]");
        // Animated values obey the same shapes as the plain properties of the same name, so a
        // position may use percentages and a scale may be one number.
        static const std::map<Property, Shape> shapes = {
            {Property::Position, Shape::Dims2}, {Property::Rotation, Shape::Number}, {Property::Scale, Shape::Scale},
            {Property::Opacity, Shape::Byte},   {Property::Color, Shape::Color},     {Property::Visible, Shape::Bool},
            {Property::Frame, Shape::Text},
        };
        float last = 0;
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            const std::string kp = path + "[" + std::to_string(i) + "]";
            const Json& k = v[i];
            if (!k.IsArray() || k.Size() < 2 || k.Size() > 4)
                return fail(kp, "expected [time, value], [time, value, ease] or [time, value, ease, parameter]");
            Key key;
            // The type test must come before GetDouble(), and the size test above guarantees that
            // entries 0 and 1 exist.
            if (!k[0].IsNumber() || k[0].GetDouble() < 0) return fail(kp + "[0]", "expected a time of 0 or more");
            key.time = static_cast<float>(k[0].GetDouble());
            // Equal times are allowed: keys at 0, 0.5 and 0.5 pass and make the last step take no
            // time. Keys at 0, 0.5 and 0.4 fail at the third.
            if (i > 0 && key.time < last) return fail(kp + "[0]", "keyframes must be in time order");
            last = key.time;
            if (!shaped(k[1], shapes.at(prop), kp + "[1]", key.value)) return false;
            if (k.Size() >= 3) {
                // Without a third entry the key keeps the default easing of Key.
                if (!k[2].IsString() || !easeNames().count(k[2].GetString())) return fail(kp + "[2]", "unknown easing");
                key.ease = easeNames().at(k[2].GetString());
            }
            if (k.Size() == 4) {
                // Zero is refused here because the animation side treats 0 or less as no parameter
                // given and would use its own default.
                if (!k[3].IsNumber() || k[3].GetDouble() <= 0) return fail(kp + "[3]", "expected a positive number");
                key.param = static_cast<float>(k[3].GetDouble());
            }
            out.push_back(key);
        }
        return true;
    }

    // Reads one node and, by recursion, its children. Known structural keys fill fields of the
    // description, and what is left becomes a property. The sequences map turns the names under
    // "anim" into indexes and must be complete before the first call.
    bool node(const Json& v, const std::string& path, const std::map<std::string, int>& sequences, NodeDesc& out) {
        if (!v.IsObject()) return fail(path, "expected a node {...}");
        // The class first: it decides what its properties look like.
        const bool hasClass = v.HasMember("class");
        // If the class is not a text, text() has already recorded its fault, and the second
        // message is ignored. The second message counts for an empty name.
        if (hasClass && (!text(v["class"], path + ".class", out.cls) || out.cls.empty()))
            return fail(path + ".class", "expected a class name");
        // A nested file is given the class "File", whether or not the file says so, so that
        // shapeFor() finds the properties of that class. Any other class beside "file" is refused.
        if (v.HasMember("file")) {
            if (!text(v["file"], path + ".file", out.file) || out.file.empty())
                return fail(path + ".file", "expected a file name");
            if (hasClass && out.cls != "File") return fail(path + ".class", "a nested file node takes no class");
            out.cls = "File";
        } else if (out.cls == "File") {
            return fail(path, "a \"File\" node needs \"file\"");
        }
        // Members are taken in file order, so props keeps the order in which the file lists the
        // properties.
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string key = m->name.GetString();
            const std::string kp = path + "." + key;
            const Json& val = m->value;
            // Both were read before the loop; without this they would end up among the properties.
            if (key == "class" || key == "file") {
                continue;
            } else if (key == "corner") {
                static const std::map<std::string, Corner> corners = {{"bl", Corner::BottomLeft},
                                                                      {"br", Corner::BottomRight},
                                                                      {"tl", Corner::TopLeft},
                                                                      {"tr", Corner::TopRight}};
                if (!val.IsString() || !corners.count(val.GetString()))
                    return fail(kp, "expected \"bl\", \"br\", \"tl\" or \"tr\"");
                out.corner = corners.at(val.GetString());
            } else if (key == "z") {
                if (!val.IsInt()) return fail(kp, "expected a whole number");
                // Tells an explicit z of 0 from a node without one.
                out.hasZ = true;
                out.z = val.GetInt();
            } else if (key == "tags") {
                if (!val.IsArray()) return fail(kp, "expected a list of texts");
                for (rapidjson::SizeType i = 0; i < val.Size(); ++i) {
                    std::string t;
                    if (!text(val[i], kp + "[" + std::to_string(i) + "]", t)) return false;
                    out.tags.push_back(t);
                }
            } else if (key == "member") {
                // The target keys set separate flags and may come before or after the names they
                // belong to.
                if (!text(val, kp, out.member)) return false;
            } else if (key == "memberTarget") {
                if (!target(val, kp, out.memberOwner)) return false;
            } else if (key == "selector") {
                if (!text(val, kp, out.selector)) return false;
            } else if (key == "selectorTarget") {
                if (!target(val, kp, out.selectorOwner)) return false;
            } else if (key == "control") {
                if (!text(val, kp, out.control)) return false;
            } else if (key == "controlTarget") {
                if (!target(val, kp, out.controlOwner)) return false;
            } else if (key == "controlEvents") {
                if (!val.IsArray() || val.Empty()) return fail(kp, "expected a list of control events");
                // Clears the default mask, so the listed events replace it instead of joining it.
                // Without this key the default stays.
                out.controlEvents = 0;
                for (rapidjson::SizeType i = 0; i < val.Size(); ++i) {
                    if (!val[i].IsString() || !controlEventNames().count(val[i].GetString()))
                        return fail(kp + "[" + std::to_string(i) + "]", "unknown control event");
                    // Events are bits in one mask, so naming the same event twice changes nothing.
                    out.controlEvents |= controlEventNames().at(val[i].GetString());
                }
            } else if (key == "children") {
                if (!val.IsArray()) return fail(kp, "expected a list of nodes");
                for (rapidjson::SizeType i = 0; i < val.Size(); ++i) {
                    // The child is built in place. The recursive call grows the child's own list
                    // and not this one, so the reference to back() stays good.
                    out.children.emplace_back();
                    if (!node(val[i], kp + "[" + std::to_string(i) + "]", sequences, out.children.back())) return false;
                }
            } else if (key == "anim") {
                if (!val.IsObject()) return fail(kp, "expected {\"sequence name\": {\"property\": [keyframes]}}");
                for (auto s = val.MemberBegin(); s != val.MemberEnd(); ++s) {
                    const std::string seqName = s->name.GetString();
                    const std::string sp = kp + "." + seqName;
                    auto seq = sequences.find(seqName);
                    // A misspelt sequence name is a fault here instead of a track that never
                    // plays.
                    if (seq == sequences.end()) return fail(sp, "no sequence of this name in \"sequences\"");
                    if (!s->value.IsObject()) return fail(sp, "expected {\"property\": [keyframes]}");
                    for (auto p = s->value.MemberBegin(); p != s->value.MemberEnd(); ++p) {
                        const std::string propName = p->name.GetString();
                        auto prop = animatedProperties().find(propName);
                        if (prop == animatedProperties().end())
                            return fail(sp + "." + propName,
                                        "not an animated property (pos, rot, scale, opacity, color, visible, frame)");
                        // One track for each property within a sequence, so a node that animates
                        // "pos" and "rot" in two sequences gets four.
                        Track t;
                        t.sequence = seq->second;
                        t.property = prop->second;
                        if (!keys(p->value, sp + "." + propName, prop->second, t.keys)) return false;
                        out.tracks.push_back(t);
                    }
                }
            } else {
                // No node key is refused as unknown. A misspelt one is read as a custom property,
                // and it is up to the loader whether anything takes it.
                Prop p;
                p.name = key;
                const Shape* shape = shapeFor(out.cls, key);
                bool ok = shape ? shaped(val, *shape, kp, p) : inferred(val, kp, p);
                if (!ok) return false;
                out.props.push_back(p);
            }
        }
        return true;
    }

    // Unlike a node, a sequence has a fixed set of keys, and an unknown one is a fault. "next"
    // stays a name here, because the sequence it points to may not have been read yet.
    bool sequence(const Json& v, const std::string& path, SequenceDesc& out) {
        if (!v.IsObject()) return fail(path, "expected a sequence {\"name\": ...}");
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string key = m->name.GetString();
            const std::string kp = path + "." + key;
            const Json& val = m->value;
            if (key == "name") {
                if (!text(val, kp, out.name)) return false;
            } else if (key == "length") {
                if (!val.IsNumber() || val.GetDouble() < 0) return fail(kp, "expected a length of 0 or more");
                out.length = static_cast<float>(val.GetDouble());
            } else if (key == "autoPlay") {
                if (!val.IsBool()) return fail(kp, "expected true or false");
                out.autoPlay = val.GetBool();
            } else if (key == "next") {
                if (!text(val, kp, out.next)) return false;
            } else if (key == "callbacks") {
                if (!val.IsArray()) return fail(kp, "expected a list of [time, name] or [time, name, target]");
                for (rapidjson::SizeType i = 0; i < val.Size(); ++i) {
                    const std::string cp = kp + "[" + std::to_string(i) + "]";
                    const Json& c = val[i];
                    // The size is tested before the entries are read, since indexing past the end
                    // of a RapidJSON array asserts.
                    if (!c.IsArray() || c.Size() < 2 || c.Size() > 3 || !c[0].IsNumber() || c[0].GetDouble() < 0 ||
                        !c[1].IsString())
                        return fail(cp, "expected [time, name] or [time, name, \"owner\"|\"root\"]");
                    AnimationManager::Callback cb;
                    cb.time = static_cast<float>(c[0].GetDouble());
                    cb.name = c[1].GetString();
                    // Leaving out the third entry keeps the default target of Callback.
                    if (c.Size() == 3 && !target(c[2], cp + "[2]", cb.ownerTarget)) return false;
                    out.callbacks.push_back(cb);
                }
            } else {
                return fail(kp, "unknown key of a sequence");
            }
        }
        // Catches a missing name as well as an empty one. Tracks and "next" find a sequence by its
        // name, so it must have one.
        if (out.name.empty()) return fail(path, "a sequence needs a \"name\"");
        return true;
    }

    // Works in a fixed order: sequences, then the links between them, then unknown keys, then the
    // root. When a file has several faults, this order decides which one is reported.
    bool document(const Json& v, Document& out) {
        if (!v.IsObject()) return fail("file", "expected an object {\"root\": ...}");
        std::map<std::string, int> ids;
        if (v.HasMember("sequences")) {
            const Json& seqs = v["sequences"];
            if (!seqs.IsArray()) return fail("sequences", "expected a list of sequences");
            for (rapidjson::SizeType i = 0; i < seqs.Size(); ++i) {
                const std::string sp = "sequences[" + std::to_string(i) + "]";
                SequenceDesc s;
                if (!sequence(seqs[i], sp, s)) return false;
                if (ids.count(s.name)) return fail(sp + ".name", "a second sequence named \"" + s.name + "\"");
                // The size before the push is the index the sequence is about to get: the first
                // gets 0, the second 1. out must start with no sequences and this order must hold,
                // because tracks store these numbers.
                ids[s.name] = static_cast<int>(out.sequences.size());
                out.sequences.push_back(s);
            }
            int autoPlays = 0;
            // A second pass, because "next" may name a sequence further down the list, or the
            // sequence itself.
            for (std::size_t i = 0; i < out.sequences.size(); ++i) {
                const SequenceDesc& s = out.sequences[i];
                // The counter goes up for sequences with autoPlay alone. With the flag on entries
                // 0 and 2, the fault is reported at sequences[2].
                if (s.autoPlay && ++autoPlays > 1)
                    return fail("sequences[" + std::to_string(i) + "].autoPlay", "only one sequence plays on load");
                if (!s.next.empty() && !ids.count(s.next))
                    return fail("sequences[" + std::to_string(i) + "].next", "no sequence named \"" + s.next + "\"");
            }
        }
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string key = m->name.GetString();
            if (key != "root" && key != "sequences")
                return fail(key, "unknown key (a file has \"root\" and \"sequences\")");
        }
        // "sequences" may be left out, but "root" may not.
        if (!v.HasMember("root")) return fail("file", "no \"root\" node");
        return node(v["root"], "root", ids, out.root);
    }
};

// Line and column (from 1) of a byte offset.
std::string position(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// JSON nested deeper than this is refused before it is parsed: the parser
// and the reader recurse once a level.
constexpr int kMaxNesting = 256;

// Where the text first opens a level past the limit (outside strings), or
// the size when it never does.
std::size_t tooDeepAt(const std::vector<unsigned char>& bytes) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = bytes[i];
        if (inString) {
            // The byte after a backslash is skipped, so an escaped quote does not end the string
            // and brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Objects and lists count alike. The 256th open level passes, and the bracket that
            // opens the 257th is the one reported.
            if (++depth > kMaxNesting) return i;
        } else if (c == '}' || c == ']') {
            // Closers are not matched to their openers, and stray ones can take the depth below
            // zero. Malformed text is left for the JSON parser to report.
            --depth;
        }
    }
    return bytes.size();
}

namespace {

// A string's own buffer beyond the object, when it is not held inline.
std::size_t heap(const std::string& text) {
    // An empty string's capacity shows how much fits inside the object. If that is 15, a capacity
    // of 15 adds nothing, while a capacity of 20 adds 21 bytes with the terminator.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

std::size_t heap(const Prop& p) {
    // Capacity rather than size, because spare slots take memory as well. The Prop object itself
    // is counted by whoever holds it.
    return heap(p.name) + heap(p.text) + p.dims.capacity() * sizeof(Dim);
}

// Adds up what the node owns outside its own object. The slots of a vector are counted here with
// sizeof, and the recursive calls add only what those elements own in turn, so nothing is counted
// twice. A field added to NodeDesc that allocates memory has to be added here too.
std::size_t heap(const NodeDesc& d) {
    std::size_t n = heap(d.cls) + heap(d.file) + heap(d.member) + heap(d.selector) + heap(d.control);
    n += d.tags.capacity() * sizeof(std::string);
    for (const std::string& t : d.tags)
        n += heap(t);
    n += d.props.capacity() * sizeof(Prop);
    for (const Prop& p : d.props)
        n += heap(p);
    n += d.tracks.capacity() * sizeof(Track);
    for (const Track& t : d.tracks) {
        n += t.keys.capacity() * sizeof(Key);
        for (const Key& k : t.keys)
            n += heap(k.value);
    }
    // Covers the child objects themselves; the loop below adds what lies beyond them. The
    // recursion goes as deep as the node tree.
    n += d.children.capacity() * sizeof(NodeDesc);
    for (const NodeDesc& c : d.children)
        n += heap(c);
    return n;
}

}  // namespace

std::size_t footprint(const Document& doc) {
    // sizeof(Document) already includes the root node's own fields, so heap() adds just its
    // outside memory. The result is an estimate, without the allocator's own overhead.
    std::size_t n = sizeof(Document) + heap(doc.root) + doc.sequences.capacity() * sizeof(SequenceDesc);
    for (const SequenceDesc& s : doc.sequences) {
        n += heap(s.name) + heap(s.next) + s.callbacks.capacity() * sizeof(AnimationManager::Callback);
        for (const AnimationManager::Callback& cb : s.callbacks)
            n += heap(cb.name);
    }
    return n;
}

// Returns false with error set on any fault. out is filled during the walk, so after a failure it
// may hold part of the layout and should be thrown away. Pass an empty Document, since sequences
// and properties are appended.
bool parse(const std::vector<unsigned char>& bytes, Document& out, std::string& error) {
    // Comes before the JSON parser because that parser recurses once for each level and could use
    // up the stack first. A result equal to the size means no level was too deep, which is also
    // the answer for empty input.
    const std::size_t deep = tooDeepAt(bytes);
    if (deep < bytes.size()) {
        error = position(bytes, deep) + ": nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    rapidjson::Document json;
    // The length is passed along, so the bytes need no terminating zero.
    json.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (json.HasParseError()) {
        // RapidJSON gives a byte offset, which position() turns into a place a person can find in
        // an editor.
        error = position(bytes, json.GetErrorOffset()) + ": " + rapidjson::GetParseError_En(json.GetParseError());
        return false;
    }
    Parser p;
    if (!p.document(json, out)) {
        // Faults in the content carry a path such as "root.children[2].pos" instead, because
        // RapidJSON's values do not remember where in the text they stood.
        error = p.error;
        return false;
    }
    return true;
}

}  // namespace layoutdoc
}  // namespace engine
