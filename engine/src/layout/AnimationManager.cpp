/*
 * Plays keyframed sequences on nodes by turning stored tracks into tagged actions. addSequence()
 * and addTrack() fill the tables first, and addTrack() also notes the value a property had before
 * it was animated. runSequence() then stops the previous run, brings nodes to their first
 * keyframes, queues the rest as chains of tweens, and adds a timed action that calls
 * sequenceCompleted(). That starts the chained sequence, if there is one, and tells the delegate.
 * The actions of a manager share one tag, so a run can be stopped without touching other actions
 * on the same nodes.
 */
#include "engine/layout/AnimationManager.h"

#include <algorithm>
#include <atomic>

#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrame.h"

namespace engine {

namespace {

using Property = AnimationManager::Property;
using Value = AnimationManager::Value;
using Ease = AnimationManager::Ease;

// Tags from here up belong to timelines, one for each manager.
constexpr int kTagBase = 0x7A000000;
std::atomic<int> g_nextTag{0};

// Properties the node cannot take are passed over: color and opacity need an RGBAProtocol, a frame
// needs a Sprite and must not be null.
void apply(Node* node, Property p, const Value& v) {
    switch (p) {
        case Property::Position:
            node->setPosition(v.point);
            break;
        case Property::Rotation:
            node->setRotation(v.number);
            break;
        case Property::Scale:
            node->setScaleX(v.point.x);
            node->setScaleY(v.point.y);
            break;
        case Property::Opacity:
            if (auto* rgba = dynamic_cast<RGBAProtocol*>(node)) rgba->setOpacity(v.opacity);
            break;
        case Property::Color:
            if (auto* rgba = dynamic_cast<RGBAProtocol*>(node)) rgba->setColor(v.color);
            break;
        case Property::Visible:
            node->setVisible(v.flag);
            break;
        case Property::Frame:
            if (auto* sprite = dynamic_cast<Sprite*>(node))
                if (v.frame) sprite->setDisplayFrame(v.frame);
            break;
    }
}

// Reads the present values in the form apply() writes them. Both position and scale travel in
// v.point, so p decides which one is read.
Value capture(Node* node, Property p) {
    Value v;
    v.point = p == Property::Scale ? Point(node->getScaleX(), node->getScaleY()) : node->getPosition();
    v.number = node->getRotation();
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(node)) {
        v.color = rgba->getColor();
        v.opacity = rgba->getOpacity();
    }
    v.flag = node->isVisible();
    if (p == Property::Frame)
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            v.frame = sprite->displayFrame();
            // The returned value carries this reference, and whoever stores it must release it.
            // addTrack() keeps it in the timeline's base, which the destructor empties.
            v.frame->retain();
        }
    return v;
}

// Sets one property at once (steps of sprite frames and visibility, and the
// instant easing). Keeps its frame alive while it waits.
class SetTimelineValue : public ActionInstant {
public:
    static SetTimelineValue* create(Property p, const Value& v) {
        auto* a = new SetTimelineValue();
        a->property_ = p;
        a->value_ = v;
        // The action's own reference, since it may wait behind a delay after the track it came
        // from is gone.
        if (a->value_.frame) a->value_.frame->retain();
        a->autorelease();
        return a;
    }
    ~SetTimelineValue() override { safeRelease(value_.frame); }
    void update(float) override {
        if (target_) apply(target_, property_, value_);
    }

private:
    Property property_ = Property::Position;
    Value value_;
};

// Wraps the action in its easing curve. A param of 0 or less means none was given, and the default
// for that curve is used: 2 for the power curves, 0.3 for the elastic one. Linear returns the
// action unwrapped.
ActionInterval* eased(ActionInterval* a, Ease ease, float param) {
    switch (ease) {
        case Ease::In:
            return EaseIn::create(a, param > 0 ? param : 2.f);
        case Ease::Out:
            return EaseOut::create(a, param > 0 ? param : 2.f);
        case Ease::InOut:
            return EaseInOut::create(a, param > 0 ? param : 2.f);
        case Ease::SineIn:
            return EaseSineIn::create(a);
        case Ease::SineOut:
            return EaseSineOut::create(a);
        case Ease::SineInOut:
            return EaseSineInOut::create(a);
        case Ease::BackOut:
            return EaseBackOut::create(a);
        case Ease::BounceOut:
            return EaseBounceOut::create(a);
        case Ease::ElasticOut:
            return EaseElasticOut::create(a, param > 0 ? param : 0.3f);
        case Ease::Linear:
        case Ease::Instant:
            break;
    }
    return a;
}

// Goes from the property's present value to `to` over d. `from` is the
// value the property has when the action starts (rotation turns by the
// difference, the long way round when the keyframes say so).
FiniteTimeAction* tween(Property p, const Value& from, const Value& to, float d, Ease ease, float param) {
    ActionInterval* a = nullptr;
    switch (p) {
        case Property::Position:
            a = MoveTo::create(d, to.point);
            break;
        case Property::Rotation:
            // The difference keeps full turns: from 10 to 370 degrees turns by 360, and from 0 to
            // 350 turns forward by 350 rather than back by 10. It lands on `to` only if the node
            // stands at `from` when the action starts.
            a = RotateBy::create(d, to.number - from.number);
            break;
        case Property::Scale:
            a = ScaleTo::create(d, to.point.x, to.point.y);
            break;
        case Property::Opacity:
            a = FadeTo::create(d, to.opacity);
            break;
        case Property::Color:
            a = TintTo::create(d, to.color.r, to.color.g, to.color.b);
            break;
        case Property::Visible:
        case Property::Frame:
            break;
    }
    // Nothing to blend, so the old value stays for d seconds and the new one is then set at once.
    // Visibility and frames come here whatever their easing.
    if (!a || ease == Ease::Instant)
        return engine::Sequence::create(DelayTime::create(d), SetTimelineValue::create(p, to));
    return eased(a, ease, param);
}

}  // namespace

AnimationManager* AnimationManager::create() {
    return createAutoreleased<AnimationManager>();
}

// The mask keeps the tag between 0x7A000000 and 0x7AFFFFFF, so numbering starts over after
// 16,777,216 managers.
AnimationManager::AnimationManager() : actionTag_(kTagBase + (g_nextTag++ & 0xFFFFFF)) {}

// Gives back what addTrack() retained: the frames in keyframes and base values, and the nodes
// other than the root, which was not retained.
AnimationManager::~AnimationManager() {
    for (NodeTimeline& t : timelines_) {
        for (auto& seq : t.bySequence)
            for (Track& track : seq.second)
                for (Keyframe& k : track.keys)
                    safeRelease(k.value.frame);
        for (auto& b : t.base)
            safeRelease(b.second.frame);
        if (t.node != root_) safeRelease(t.node);
    }
    safeRelease(specialTarget_);
}

// Works for nodes that carry their manager as user object; a null node or another kind of user
// object gives null.
AnimationManager* AnimationManager::fromNode(const Node* node) {
    return node ? dynamic_cast<AnimationManager*>(node->getUserObject()) : nullptr;
}

// ---- sequences ----

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const Sequence& s : sequences_)
        names.push_back(s.name);
    return names;
}

// Ids are indexes into sequences_. With duplicate names the first one added is found.
int AnimationManager::getSequenceId(const std::string& name) const {
    for (std::size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AnimationManager::getFirstSequenceName() const {
    return sequences_.empty() ? std::string() : sequences_.front().name;
}

// The length as authored, without the stretch factor; -1 marks an unknown name.
float AnimationManager::getSequenceDuration(const std::string& name) const {
    int id = getSequenceId(name);
    return id < 0 ? -1.f : sequences_[id].duration;
}

std::string AnimationManager::getAutoPlaySequenceName() const {
    return autoPlay_ >= 0 ? sequences_[autoPlay_].name : std::string();
}

std::string AnimationManager::getRunningSequenceName() const {
    return running_ >= 0 ? sequences_[running_].name : std::string();
}

// Multiplies the times of runs started afterwards: with 1.5, a sequence of 2 seconds takes 3. Zero
// and negative factors are ignored.
void AnimationManager::setStretchFactor(float factor) {
    if (factor > 0) stretch_ = factor;
}

int AnimationManager::addSequence(const Sequence& sequence) {
    sequences_.push_back(sequence);
    return static_cast<int>(sequences_.size()) - 1;
}

// nextId is stored unchecked. A negative one means no chaining, and runSequence() refuses one past
// the end.
void AnimationManager::setSequenceNext(int sequenceId, int nextId) {
    if (sequenceId >= 0 && sequenceId < static_cast<int>(sequences_.size())) sequences_[sequenceId].next = nextId;
}

AnimationManager::NodeTimeline* AnimationManager::timelineOf(Node* node) {
    for (NodeTimeline& t : timelines_)
        if (t.node == node) return &t;
    return nullptr;
}

void AnimationManager::addTrack(Node* node, int sequenceId, const Track& track) {
    // playOn() reads keys.front() without asking, so an empty track must not get in.
    if (!node || track.keys.empty()) return;
    NodeTimeline* t = timelineOf(node);
    if (!t) {
        timelines_.emplace_back();
        t = &timelines_.back();
        t->node = node;
        // The root keeps this manager; keeping the root back would tie them.
        if (node != root_) node->retain();
    }
    Track copy = track;
    for (Keyframe& k : copy.keys)
        if (k.value.frame) k.value.frame->retain();
    t->bySequence[sequenceId].push_back(copy);
    // Taken once for each property, when its first track arrives. The node must have its resting
    // values by then, because playOn() returns to them for sequences that do not animate the
    // property.
    if (!t->base.count(track.property)) t->base[track.property] = capture(node, track.property);
}

// ---- running ----

void AnimationManager::stopActions() {
    // A node can carry several actions with this tag, one for each track and more for completion
    // and callbacks, so the search repeats until none is left.
    auto stopOn = [this](Node* n) {
        if (!n) return;
        while (Action* a = n->getActionByTag(actionTag_))
            n->stopAction(a);
    };
    for (NodeTimeline& t : timelines_)
        stopOn(t.node);
    stopOn(root_);
    stopOn(specialTarget_);
}

// The completion action is removed with the others, so the delegate hears nothing and no chained
// sequence starts.
void AnimationManager::stop() {
    Ref keep(this);
    stopActions();
    running_ = -1;
}

// Starts one node's share of a sequence. Tracks run side by side as separate actions. With a
// tweenTime above 0, the node first glides from its present state, and the keyframes are moved
// back by that much.
void AnimationManager::playOn(Node* node, const NodeTimeline& timeline, int sequenceId, float tweenTime,
                              bool resetOthers) {
    std::vector<Property> animated;
    auto tracks = timeline.bySequence.find(sequenceId);
    if (tracks != timeline.bySequence.end()) {
        for (const Track& track : tracks->second) {
            animated.push_back(track.property);
            const std::vector<Keyframe>& keys = track.keys;
            // The first keyframe at once, or tweened to from where the node is.
            if (tweenTime > 0 && track.property != Property::Visible && track.property != Property::Frame) {
                FiniteTimeAction* a = tween(track.property, capture(node, track.property), keys.front().value,
                                            tweenTime, Ease::Linear, 0);
                a->setTag(actionTag_);
                node->runAction(a);
            } else {
                apply(node, track.property, keys.front().value);
            }
            if (keys.size() < 2) continue;
            std::vector<FiniteTimeAction*> steps;
            // The wait before the first keyframe's interval begins. A first key at 0.5 s with
            // stretch 2 and a tween of 0.25 s waits 1.25 s.
            const float lead = keys.front().time * stretch_ + tweenTime;
            if (lead > 0) steps.push_back(DelayTime::create(lead));
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                const float d = (keys[i + 1].time - keys[i].time) * stretch_;
                // The easing stored with a keyframe shapes the stretch from it to the next one;
                // the last keyframe's easing has no effect.
                steps.push_back(
                    tween(track.property, keys[i].value, keys[i + 1].value, d, keys[i].ease, keys[i].easeParam));
            }
            FiniteTimeAction* seq = engine::Sequence::create(steps);
            seq->setTag(actionTag_);
            node->runAction(seq);
        }
    }
    if (!resetOthers) return;
    // What other sequences animate goes back to the file's values.
    for (const auto& base : timeline.base) {
        // Properties with a track in this sequence have been handled above, including those with a
        // single keyframe.
        if (std::find(animated.begin(), animated.end(), base.first) != animated.end()) continue;
        if (tweenTime > 0 && base.first != Property::Visible && base.first != Property::Frame) {
            FiniteTimeAction* a = tween(base.first, capture(node, base.first), base.second, tweenTime, Ease::Linear, 0);
            a->setTag(actionTag_);
            node->runAction(a);
        } else {
            apply(node, base.first, base.second);
        }
    }
}

bool AnimationManager::runSequence(const std::string& name, float tweenDuration, bool onSpecialTarget) {
    return runSequence(getSequenceId(name), tweenDuration, onSpecialTarget);
}

// False means the id is unknown and the present run goes on undisturbed. A negative tween time
// counts as 0.
bool AnimationManager::runSequence(int id, float tweenDuration, bool onSpecialTarget) {
    if (id < 0 || id >= static_cast<int>(sequences_.size())) return false;
    Ref keep(this);
    const float tweenTime = std::max(0.f, tweenDuration);
    // Must come before new actions are added: they get the same tag and would be stopped too. It
    // also removes the old run's pending completion.
    stopActions();
    running_ = id;
    runningOnSpecial_ = onSpecialTarget && specialTarget_;
    for (const NodeTimeline& t : timelines_) {
        // On the special target alone, the other nodes keep whatever state the stop left them in.
        if (runningOnSpecial_ && t.node != specialTarget_) continue;
        // A special target keeps its own values outside the keyframes.
        playOn(t.node, t, id, tweenTime, t.node != specialTarget_);
    }
    Node* end = specialTarget_ ? specialTarget_ : root_;
    // With no node to carry the timer, the sequence counts as running but never completes by
    // itself.
    if (!end) return true;
    const Sequence& seq = sequences_[id];
    // Completion is a timer of its own, not tied to the tracks. A duration of 4 s at stretch 0.5
    // after a tween of 1 s completes after 3 s.
    FiniteTimeAction* done =
        engine::Sequence::create(DelayTime::create(seq.duration * stretch_ + tweenTime),
                                 CallFunc::create(this, selCallFunc(&AnimationManager::sequenceCompleted)));
    done->setTag(actionTag_);
    end->runAction(done);
    for (const Callback& cb : seq.callbacks) {
        Object* target = cb.ownerTarget ? owner_ : static_cast<Object*>(end);
        auto* resolver = dynamic_cast<CallbackResolver*>(target);
        if (!resolver) continue;
        // An owner that is not a Node arrives as a null node. Resolving happens now, at the start
        // of the run, and the returned action waits for its time; a null answer drops the
        // callback.
        FiniteTimeAction* action = resolver->onResolveTimelineCallback(dynamic_cast<Node*>(target), cb.name);
        if (!action) continue;
        FiniteTimeAction* at = engine::Sequence::create(DelayTime::create(cb.time * stretch_ + tweenTime), action);
        at->setTag(actionTag_);
        end->runAction(at);
    }
    return true;
}

bool AnimationManager::runAutoPlaySequence(float tweenDuration) {
    return autoPlay_ >= 0 && runSequence(autoPlay_, tweenDuration);
}

void AnimationManager::sequenceCompleted() {
    Ref keep(this);
    if (running_ < 0) return;
    // Name and chained id are copied before running_ is cleared, and running_ is cleared before
    // anything else starts, so a refused chained id leaves no sequence marked as running.
    const std::string name = sequences_[running_].name;
    const int next = sequences_[running_].next;
    const bool special = runningOnSpecial_;
    running_ = -1;
    // The chained sequence first, so a delegate that starts another one wins.
    if (next >= 0) runSequence(next, 0.f, special);
    if (delegate_) delegate_->animationCompleted(name);
}

int AnimationManager::runOnSpecialTarget(const std::string& sequenceName, Node* target) {
    const int id = getSequenceId(sequenceName);
    if (id < 0) return -1;
    Node* standIn = specialTarget_ ? specialTarget_ : root_;
    NodeTimeline* t = standIn ? timelineOf(standIn) : nullptr;
    if (!target || !t || !t->bySequence.count(id)) return -2;
    Ref keep(this);
    stopActions();
    // The target takes the root's place for good: the root (normally thrown
    // away by the caller) is not touched again.
    if (t->node != target) {
        target->retain();
        // A former special target was retained when it took this place, so it is released; the
        // root was not.
        if (t->node != root_) t->node->release();
        t->node = target;
        // These values were read from the previous node and would be wrong for the new one.
        // playOn() does not need them, since the special target is not reset.
        for (auto& b : t->base)
            safeRelease(b.second.frame);
        t->base.clear();
    }
    assignRetained(specialTarget_, target);
    root_ = nullptr;
    runSequence(id, 0.f, true);
    return id;
}

}  // namespace engine
