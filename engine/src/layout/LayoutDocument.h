#pragma once

// The parsed form of a layout file: checked whole before any node is made,
// so a faulty file binds nothing and starts nothing.

#include <string>
#include <vector>

#include "engine/layout/AnimationManager.h"
#include "engine/layout/NodeLoader.h"

namespace engine {
namespace layoutdoc {

// A number of a list, or a percentage of the parent's size on its axis.
struct Dim {
    float value = 0;
    bool percent = false;
};

struct Prop {
    std::string name;
    LayoutValue::Kind kind = LayoutValue::Kind::Integer;
    bool flag = false;
    double number = 0;
    std::string text;       // Text; File: the file name
    std::vector<Dim> dims;  // List
};

struct Key {
    float time = 0;
    Prop value;
    AnimationManager::Ease ease = AnimationManager::Ease::Linear;
    float param = 0;
};

struct Track {
    int sequence = 0;
    AnimationManager::Property property = AnimationManager::Property::Position;
    std::vector<Key> keys;
};

enum class Corner { BottomLeft, BottomRight, TopLeft, TopRight };

struct NodeDesc {
    std::string cls = "Node";
    std::string file;  // a nested layout file
    Corner corner = Corner::BottomLeft;
    bool hasZ = false;
    int z = 0;
    std::vector<std::string> tags;
    std::string member;
    bool memberOwner = false;
    std::string selector;
    bool selectorOwner = false;
    std::string control;
    bool controlOwner = false;
    unsigned controlEvents = 0;
    std::vector<Prop> props;
    std::vector<Track> tracks;
    std::vector<NodeDesc> children;
};

struct SequenceDesc {
    std::string name;
    float length = -1;  // -1: up to its last keyframe or callback
    bool autoPlay = false;
    std::string next;
    std::vector<AnimationManager::Callback> callbacks;
};

struct Document {
    NodeDesc root;
    std::vector<SequenceDesc> sequences;
};

// Roughly the heap and object memory the document holds, in bytes.
std::size_t footprint(const Document& doc);

// False with a one-line error ("line 3, column 7: ..." or "root.children[0].pos: ...").
bool parse(const std::vector<unsigned char>& bytes, Document& out, std::string& error);

}  // namespace layoutdoc
}  // namespace engine
