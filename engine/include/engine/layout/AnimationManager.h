#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class FiniteTimeAction;
class Node;
class SpriteFrame;

// Told each time a sequence of a layout file's timeline completes, by name;
// also for a sequence the file chains after another.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationCompleted(const std::string& sequenceName) = 0;
};

// Answers a callback keyframe of a timeline with the action to run at its
// time. The reader's manager asks the callback's target (the file's root, or
// the owner when the owner is a node) when the sequence starts; the action
// is run on the node the sequence completes on. Null runs nothing.
class CallbackResolver {
public:
    virtual ~CallbackResolver() = default;
    virtual FiniteTimeAction* onResolveTimelineCallback(Node* target, const std::string& name) = 0;
};

// The timelines of one layout file: its sequences, with the keyframes of
// every animated node. The reader keeps it as the user object of the file's
// root (and of the container of a nested file); others may retain it.
//
// Running a sequence stops what this manager runs on its nodes, sets every
// animated property to its first keyframe (tweening there over the tween
// duration when one is given), plays the keyframes with the engine's actions,
// puts properties that other sequences animate back to the values the file
// gave them, and tells the delegate when the sequence's length has passed.
// The actions run on the nodes themselves: they pause with their nodes and
// stop when the nodes are cleaned up. The manager keeps the animated nodes
// alive, but not the root (which keeps the manager).
class AnimationManager : public Object {
public:
    // The properties a timeline can animate.
    enum class Property { Position, Rotation, Scale, Opacity, Color, Visible, Frame };
    enum class Ease { Linear, Instant, In, Out, InOut, SineIn, SineOut, SineInOut, BackOut, BounceOut, ElasticOut };

    struct Value {
        Point point;       // Position; Scale (x, y)
        float number = 0;  // Rotation
        Color3B color;     // Color
        std::uint8_t opacity = 255;
        bool flag = true;              // Visible
        SpriteFrame* frame = nullptr;  // Frame (kept by the manager)
    };
    struct Keyframe {
        float time = 0;
        Value value;
        Ease ease = Ease::Linear;
        float easeParam = 0;  // the rate of In/Out/InOut, the period of ElasticOut; 0: the default
    };
    struct Track {
        Property property;
        std::vector<Keyframe> keys;  // by time
    };
    struct Callback {
        float time = 0;
        std::string name;
        bool ownerTarget = false;  // else the root
    };
    struct Sequence {
        std::string name;
        float duration = 0;
        int next = -1;  // the sequence chained after it, or -1
        std::vector<Callback> callbacks;
    };

    static AnimationManager* create();
    AnimationManager();
    bool init() { return true; }
    ~AnimationManager() override;

    // The manager a node keeps as its user object, or null.
    static AnimationManager* fromNode(const Node* node);

    // ---- sequences ----
    std::size_t sequenceCount() const { return sequences_.size(); }
    // In file order.
    std::vector<std::string> getSequenceNames() const;
    // -1 when there is none of that name.
    int getSequenceId(const std::string& name) const;
    bool hasSequence(const std::string& name) const { return getSequenceId(name) >= 0; }
    // "" when the file has no sequence.
    std::string getFirstSequenceName() const;
    // -1 when there is none of that name; in file seconds (before stretching).
    float getSequenceDuration(const std::string& name) const;
    // The sequence played when the file is read; "" for none.
    std::string getAutoPlaySequenceName() const;

    // ---- running ----
    // Runs the sequence from its start, also while it runs already. With
    // onSpecialTarget, the keyframes of the root play on the special target
    // instead (see runOnSpecialTarget). False when there is no such sequence
    // (nothing changes then).
    bool runSequence(const std::string& name, float tweenDuration = 0.f, bool onSpecialTarget = false);
    bool runSequence(int sequenceId, float tweenDuration = 0.f, bool onSpecialTarget = false);
    // The auto-play sequence, when there is one.
    bool runAutoPlaySequence(float tweenDuration = 0.f);
    // Stops what this manager runs; the delegate hears nothing.
    void stop();
    // "" when no sequence runs.
    std::string getRunningSequenceName() const;

    // Hands a node to the timeline as its special target: the keyframes of
    // the file's root in that sequence play on the node, and the sequence
    // starts at once. Answers the sequence's id; -1 when there is no such
    // sequence; -2 when the node is null or the sequence does not animate the
    // root (nothing to map).
    int runOnSpecialTarget(const std::string& sequenceName, Node* target);
    Node* getSpecialTarget() const { return specialTarget_; }

    // Not kept; set it to null before the delegate goes.
    void setDelegate(AnimationDelegate* delegate) { delegate_ = delegate; }
    AnimationDelegate* getDelegate() const { return delegate_; }

    // Key-frame times (and sequence lengths) are multiplied by it from the
    // next start on; above 1 is slower. Ignored unless positive.
    void setStretchFactor(float factor);
    float getStretchFactor() const { return stretch_; }

    Node* getRootNode() const { return root_; }

    // The tag of the actions this manager runs (one of its own per manager).
    int getActionTag() const { return actionTag_; }

    // ---- filled by the reader ----
    void setRootNode(Node* root) { root_ = root; }
    // Not kept: the owner of a read normally holds the file's root.
    void setOwner(Object* owner) { owner_ = owner; }
    // Returns the id.
    int addSequence(const Sequence& sequence);
    void setSequenceNext(int sequenceId, int nextId);
    void setAutoPlaySequenceId(int id) { autoPlay_ = id; }
    // Keyframes of a node in a sequence; the node's present properties become
    // the base values that other sequences put back.
    void addTrack(Node* node, int sequenceId, const Track& track);

private:
    struct NodeTimeline {
        Node* node = nullptr;
        std::map<int, std::vector<Track>> bySequence;
        std::map<Property, Value> base;
    };

    NodeTimeline* timelineOf(Node* node);
    void stopActions();
    void playOn(Node* node, const NodeTimeline& timeline, int sequenceId, float tween, bool resetOthers);
    void sequenceCompleted();

    std::vector<Sequence> sequences_;
    std::vector<NodeTimeline> timelines_;
    int autoPlay_ = -1;
    int running_ = -1;
    bool runningOnSpecial_ = false;
    Node* root_ = nullptr;
    Object* owner_ = nullptr;
    Node* specialTarget_ = nullptr;  // retained
    AnimationDelegate* delegate_ = nullptr;
    float stretch_ = 1.f;
    int actionTag_;
};

}  // namespace engine
