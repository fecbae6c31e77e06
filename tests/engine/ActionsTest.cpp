/*
 * Runs the engine's actions on nodes in a running scene and checks what they leave behind after
 * chosen frame steps. A test puts an action on a node with runAction, lets FrameDriver pass time,
 * then reads the node, its number of running actions or the calls noted by helper objects. A frame
 * without an argument lasts 1/60 s, so 30 of them make 0.5 s, while one long frame forces several
 * children or rounds into a single step. The release pool is drained after a frame, so a test that
 * needs an object for longer holds it in a Ref.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

// The object whose methods the call actions call; writes what happens into a
// shared list of lines.
class Recorder : public Object {
public:
    // A null list keeps the counters working but writes no text. The list is not owned and must
    // outlive the recorder. The new object's one reference goes to the pool, so callers wrap the
    // result in a Ref to keep it across frames.
    static Recorder* create(std::vector<std::string>* lines) {
        auto* r = new Recorder();
        r->lines_ = lines;
        r->autorelease();
        return r;
    }
    void hit() {
        ++hits;
        // Read during the call itself, so a test can tell in which frame the call came and not
        // just that it came.
        hitFrame = Director::getInstance()->getTotalFrames();
        if (lines_) lines_->push_back("call");
    }
    // Only the raw pointer is kept. It serves for counting and for comparing identity, not for use
    // once the node may have been destroyed.
    void withNode(Node* n) { nodes.push_back(n); }
    void withObject(Object* o) { objects.push_back(o); }
    // The node is noted before it is removed, because removal may drop its last reference while
    // its own sequence is still being stepped.
    void removeNode(Node* n) {
        nodes.push_back(n);
        n->removeFromParent();
    }
    void stopNode(Node* n) { n->stopAllActions(); }

    int hits = 0;
    unsigned long hitFrame = 0;
    std::vector<Node*> nodes;
    std::vector<Object*> objects;

private:
    std::vector<std::string>* lines_ = nullptr;
};

// An interval action that writes its start, its final update and its stop.
class Probe : public ActionInterval {
public:
    // Unlike Recorder, this class writes to the list without a null check, so it needs a real one.
    static Probe* create(float d, const std::string& name, std::vector<std::string>* lines) {
        auto* p = new Probe();
        p->initWithDuration(d);
        p->name_ = name;
        p->lines_ = lines;
        p->autorelease();
        return p;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        lines_->push_back(name_ + ".start");
    }
    void update(float t) override {
        // Each progress value is kept, but only exactly 1 is written as the end. A step that runs
        // past the duration must therefore arrive clamped to 1, or the end line would be absent.
        lastT = t;
        if (t == 1.f) lines_->push_back(name_ + ".end");
    }
    void stop() override {
        lines_->push_back(name_ + ".stop");
        ActionInterval::stop();
    }
    // Lies outside the progress range of 0 to 1, so it stands for "no update yet".
    float lastT = -1.f;

private:
    std::string name_;
    std::vector<std::string>* lines_ = nullptr;
};

// Progress actions reach a node through the ProgressTarget interface. A node without it just lets
// the time pass.
class ProgressNode : public Node, public ProgressTarget {
public:
    static ProgressNode* create() { return createAutoreleased<ProgressNode>(); }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 0.f;
};

// Keeps the values in order of arrival, each with its key at the same index, so a test can count
// the updates as well as compare them.
class TweenNode : public Node, public ActionTweenDelegate {
public:
    static TweenNode* create() { return createAutoreleased<TweenNode>(); }
    void updateTweenAction(float value, const std::string& key) override {
        values.push_back(value);
        keys.push_back(key);
    }
    std::vector<float> values;
    std::vector<std::string> keys;
};

// A command-like subclass of CallFuncO, as a toolkit would write one.
class Command : public CallFuncO {
public:
    static Command* create(Object* target, SelCallFuncO selector, Object* argument) {
        auto* c = new Command();
        // A failed init gives up the only reference before null is returned, so nothing leaks and
        // no half-built object reaches the pool.
        if (!c->initWithTarget(target, selector, argument)) {
            c->release();
            return nullptr;
        }
        c->autorelease();
        return c;
    }
    // The derived class picks the object and the base class fills it. A zone's object is used if
    // it is a Command; otherwise a new one is made, with one reference that the caller must
    // release. The inner zone hands c down, so CallFuncO::copy writes the target and argument into
    // it and does not make a plain CallFuncO.
    Object* copy(CopyZone* zone = nullptr) const override {
        Command* c = copyZoneTarget<Command>(zone);
        if (!c) c = new Command();
        CopyZone inner{c};
        CallFuncO::copy(&inner);
        return c;
    }
    void execute() override {
        ++executed;
        CallFuncO::execute();
    }
    int executed = 0;

protected:
    Command() = default;
};

// Brings an angle into the range from 0 up to 360. The remainder keeps the sign of its input, so
// -15 stays -15 and needs the extra turn to become 345, while 720 becomes 0.
float normalized(float degrees) {
    float d = std::fmod(degrees, 360.f);
    return d < 0 ? d + 360.f : d;
}

}  // namespace

class ActionsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A frame of zero length lets the director take the scene in without any time passing. If
        // the check after it fails, gtest skips the test body, so tests can count on a running
        // scene.
        FrameDriver::frame(0.f);
        ASSERT_TRUE(scene->isRunning());
    }
    // Once the pool has drained, the scene is what keeps this node alive. The pointer stops being
    // usable when the node is removed, unless the test holds a Ref.
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    ColoredNode* addColoredNode() {
        ColoredNode* n = ColoredNode::create();
        scene->addChild(n);
        return n;
    }

    Scene* scene = nullptr;
    // Starts empty in each test, because gtest builds a new fixture every time.
    std::vector<std::string> lines;
};

// The timeline is 0.5 + 0.25 + 0.5 = 1.25 s, or 75 frames, and the call at its end takes no time.
// The checks sit one frame before a boundary and again right on it, to catch an action that ends a
// frame early or late.
TEST_F(ActionsTest, SequenceEndsOnExactTargetsAndCallsOnceAtItsFrame) {
    Node* n = addNode();
    n->setPosition(100, 500);
    Ref<Recorder> rec(Recorder::create(&lines));
    n->runAction(Sequence::create({MoveTo::create(0.5f, Point(568, 100)), DelayTime::create(0.25f),
                                   EaseBounceOut::create(ScaleTo::create(0.5f, 1.5f)),
                                   CallFunc::create(rec.get(), selCallFunc(&Recorder::hit))}));
    // Read before the first step. The counter still has this value during that step, so the 75th
    // step sees first + 74.
    const unsigned long first = Director::getInstance()->getTotalFrames();

    FrameDriver::frames(29);
    EXPECT_NE(n->getPosition(), Point(568, 100));
    FrameDriver::frame();  // 0.5 s
    EXPECT_EQ(n->getPosition(), Point(568, 100));
    EXPECT_EQ(n->getScale(), 1.f);

    FrameDriver::frames(44);  // 1.2333 s
    EXPECT_EQ(rec.get()->hits, 0);
    EXPECT_NE(n->getScale(), 1.5f);
    FrameDriver::frame();  // 1.25 s
    EXPECT_EQ(rec.get()->hits, 1);
    EXPECT_EQ(rec.get()->hitFrame, first + 74);  // the 75th frame since the start
    EXPECT_EQ(n->getScaleX(), 1.5f);
    EXPECT_EQ(n->getScaleY(), 1.5f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);

    FrameDriver::frames(30);
    EXPECT_EQ(rec.get()->hits, 1);
    EXPECT_EQ(n->getPosition(), Point(568, 100));
}

// The children last 0.6 s in all, against a step of 5 s. Those passed over must still get a start,
// an update at 1 and a stop before the next one starts, also inside the nested sequence and for
// "d", which has no duration. Four probes with three lines each and two calls make the 14 lines.
TEST_F(ActionsTest, OneLargeStepEndsEveryChildOnceAndInOrder) {
    Node* n = addNode();
    Ref<Recorder> rec(Recorder::create(&lines));
    // Makes a separate action for each place in the sequences, so that no action object is shared
    // between two of them.
    auto call = [&] { return CallFunc::create(rec.get(), selCallFunc(&Recorder::hit)); };
    Sequence* inner = Sequence::create({Probe::create(0.1f, "c", &lines), call()});
    n->runAction(Sequence::create({Probe::create(0.2f, "a", &lines), call(), Probe::create(0.3f, "b", &lines),
                                   inner, Probe::create(0.f, "d", &lines)}));

    FrameDriver::frame(5.f);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"a.start", "a.end", "a.stop", "call", "b.start", "b.end", "b.stop",
                                        "c.start", "c.end", "c.stop", "call", "d.start", "d.end", "d.stop"}));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    FrameDriver::frames(3);
    EXPECT_EQ(lines.size(), 14u);
}

TEST_F(ActionsTest, StepAcrossABoundaryEndsOneChildAndStartsTheNextWithTheRest) {
    Node* n = addNode();
    Probe* a = Probe::create(0.2f, "a", &lines);
    Probe* b = Probe::create(0.4f, "b", &lines);
    n->runAction(Sequence::create(a, b));

    FrameDriver::frame(0.3f);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.start", "a.end", "a.stop", "b.start"}));
    // The running sequence still holds b here. After the next frame it has ended and b may be
    // gone, so from then on only the lines are read.
    EXPECT_NEAR(b->lastT, 0.25f, 1e-5);
    FrameDriver::frame(0.3f);
    EXPECT_EQ(lines.back(), "b.stop");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b.end"), 1);
}

// The total duration is 0, so progress cannot be elapsed time divided by duration. The first step
// has to count as the whole run.
TEST_F(ActionsTest, InstantOnlySequenceRunsEverythingOnItsFirstStep) {
    Node* n = addNode();
    Ref<Recorder> rec(Recorder::create(&lines));
    n->runAction(Sequence::create(
        {CallFunc::create(rec.get(), selCallFunc(&Recorder::hit)), Place::create(Point(7, 8)),
         CallFunc::create(rec.get(), selCallFunc(&Recorder::hit)), Hide::create()}));
    FrameDriver::frame();
    EXPECT_EQ(rec.get()->hits, 2);
    EXPECT_EQ(n->getPosition(), Point(7, 8));
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    FrameDriver::frames(2);
    EXPECT_EQ(rec.get()->hits, 2);
}

// A child that ends early must stay at its end value while the others go on. At 0.75 s the
// rotation, only 0.5 s long, holds 90 and the move is at 75. The instant call comes in the first
// step and is not repeated.
TEST_F(ActionsTest, SpawnRunsTogetherForTheLongestDuration) {
    Node* n = addNode();
    Ref<Recorder> rec(Recorder::create(nullptr));
    n->runAction(Spawn::create(MoveBy::create(1.f, Point(100, 0)), RotateBy::create(0.5f, 90.f),
                               CallFunc::create(rec.get(), selCallFunc(&Recorder::hit))));
    FrameDriver::frame(0.25f);
    EXPECT_EQ(rec.get()->hits, 1);
    EXPECT_NEAR(n->getPositionX(), 25.f, 1e-4);
    EXPECT_NEAR(n->getRotation(), 45.f, 1e-4);
    FrameDriver::frame(0.5f);
    EXPECT_EQ(n->getRotation(), 90.f);
    EXPECT_NEAR(n->getPositionX(), 75.f, 1e-4);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    FrameDriver::frame(0.25f);
    EXPECT_EQ(n->getPositionX(), 100.f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(rec.get()->hits, 1);
}

TEST_F(ActionsTest, RepeatForeverCarriesOnAndRepeatStopsAfterItsRounds) {
    Node* spinner = addNode();
    spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    FrameDriver::advance(2.5f);
    // Each round adds to the angle the last one left, with no jump back to the start: 2.5 rounds
    // of 360 give 900.
    EXPECT_NEAR(spinner->getRotation(), 900.f, 0.05f);
    EXPECT_EQ(spinner->numberOfRunningActions(), 1u);

    // The overshoot of a long step goes into the following rounds.
    FrameDriver::frame(1.75f);
    // The total is now 2.5 + 1.75 = 4.25 s, and 4.25 * 360 = 1530. Dropping the excess at the end
    // of a round would give a smaller angle.
    EXPECT_NEAR(spinner->getRotation(), 1530.f, 0.05f);

    Node* counted = addNode();
    Ref<Recorder> rec(Recorder::create(nullptr));
    counted->runAction(
        Repeat::create(Sequence::create(RotateBy::create(0.1f, 10.f),
                                        CallFunc::create(rec.get(), selCallFunc(&Recorder::hit))),
                       3));
    // The three rounds take 0.3 s. The time left over must add neither turns nor calls.
    FrameDriver::advance(1.f);
    EXPECT_EQ(rec.get()->hits, 3);
    EXPECT_NEAR(counted->getRotation(), 30.f, 1e-3);
    EXPECT_EQ(counted->numberOfRunningActions(), 0u);

    // All rounds in one step, each complete.
    Node* jumped = addNode();
    Ref<Recorder> rec2(Recorder::create(nullptr));
    jumped->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Point(5, 0)),
                                        CallFunc::create(rec2.get(), selCallFunc(&Recorder::hit))),
                       4));
    // The four rounds need only 0.8 s of this step. Each has to reach its full offset before the
    // next starts, or the sum would fall short of 4 * 5 = 20.
    FrameDriver::frame(10.f);
    EXPECT_EQ(rec2.get()->hits, 4);
    EXPECT_NEAR(jumped->getPositionX(), 20.f, 1e-4);
}

// A round of instant actions uses up no time, so fitting as many rounds as possible into a step
// would never finish. The rule is one round per step, whatever its length: five frames give five
// calls, and a frame of 3 s gives just one more.
TEST_F(ActionsTest, RepeatForeverOfAnInstantActionRunsOncePerStep) {
    Node* n = addNode();
    Ref<Recorder> rec(Recorder::create(nullptr));
    n->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create(rec.get(), selCallFunc(&Recorder::hit)))));
    FrameDriver::frames(5);
    EXPECT_EQ(rec.get()->hits, 5);
    FrameDriver::frame(3.f);
    EXPECT_EQ(rec.get()->hits, 6);
}

// The hops are laid on the straight line from start to end, so height is measured from that line
// and not from the starting y.
TEST_F(ActionsTest, JumpEndsExactlyAtItsOffsetAndPeaksAtItsHeight) {
    Node* n = addNode();
    n->setPosition(10, 20);
    n->runAction(JumpBy::create(1.f, Point(100, 30), 50.f, 2));
    float highestAboveLine = -1e9f;
    // Stops one frame short of the end. Two hops in 1 s last 0.5 s each, with a top at frame 15
    // and a landing at frame 30. At frame 15 the line is at 20 + 30 * 0.25 = 27.5 and the hop adds
    // 50.
    for (int i = 1; i <= 59; ++i) {
        FrameDriver::frame();
        float t = i / 60.f;
        highestAboveLine = std::max(highestAboveLine, n->getPositionY() - (20.f + 30.f * t));
        if (i == 15) {
            EXPECT_NEAR(n->getPositionY(), 20.f + 7.5f + 50.f, 1e-3);  // top of the first hop
        }
        if (i == 30) {
            EXPECT_NEAR(n->getPositionY(), 20.f + 15.f, 1e-3);  // landing between hops
        }
        EXPECT_NEAR(n->getPositionX(), 10.f + 100.f * t, 1e-3);
    }
    EXPECT_NEAR(highestAboveLine, 50.f, 1e-3);
    FrameDriver::frame();
    EXPECT_EQ(n->getPosition(), Point(110, 50));

    Node* m = addNode();
    m->setPosition(-5, 5);
    m->runAction(JumpTo::create(0.5f, Point(40, 5), 20.f, 1));
    FrameDriver::frame(0.25f);
    // Start and end share y = 5, so the top of the single hop is 5 + 20 = 25.
    EXPECT_NEAR(m->getPositionY(), 25.f, 1e-4);
    FrameDriver::frame(0.25f);
    EXPECT_EQ(m->getPosition(), Point(40, 5));
}

TEST_F(ActionsTest, NodePropertyActionsHalfwayAndAtTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Node*)> setup;
        // A function and not a ready action: one made along with the table would sit in the
        // release pool and be gone after the first row's frames.
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        float half;
        float end;
    };
    auto x = [](Node* n) { return n->getPositionX(); };
    auto y = [](Node* n) { return n->getPositionY(); };
    auto sx = [](Node* n) { return n->getScaleX(); };
    auto sy = [](Node* n) { return n->getScaleY(); };
    auto rot = [](Node* n) { return n->getRotation(); };
    // A turn across 0 can end on 370 or -10 where the target was 10 or 350, so the RotateTo rows
    // compare angles brought into one range.
    auto angle = [](Node* n) { return normalized(n->getRotation()); };
    auto at = [](float px, float py) { return [=](Node* n) { n->setPosition(px, py); }; };
    auto scaled = [](float s) { return [=](Node* n) { n->setScale(s); }; };
    auto turned = [](float r) { return [=](Node* n) { n->setRotation(r); }; };
    // RotateTo takes the shorter way: from 0 to 270 it turns by -90 and is at 315 halfway, not at
    // 135. A start of -200 is the same as 160, so it turns by -60 and passes 130 on the way to
    // 100. ScaleBy multiplies the starting scale, 2 * 1.5 = 3, which puts the halfway value at
    // 2.5.
    const std::vector<Case> cases = {
        {"MoveTo x", at(10, 20), [] { return MoveTo::create(1, Point(30, -20)); }, x, 20, 30},
        {"MoveTo y", at(10, 20), [] { return MoveTo::create(1, Point(30, -20)); }, y, 0, -20},
        {"MoveBy from start", at(10, 20), [] { return MoveBy::create(1, Point(4, 0)); }, x, 12, 14},
        {"ScaleTo xy", scaled(2), [] { return ScaleTo::create(1, 0.5f, 3.f); }, sx, 1.25f, 0.5f},
        {"ScaleTo y", scaled(2), [] { return ScaleTo::create(1, 0.5f, 3.f); }, sy, 2.5f, 3.f},
        {"ScaleBy multiplies", scaled(2), [] { return ScaleBy::create(1, 1.5f); }, sx, 2.5f, 3.f},
        {"RotateBy", turned(30), [] { return RotateBy::create(1, -90.f); }, rot, -15, -60},
        {"RotateTo 350->10 forward", turned(350), [] { return RotateTo::create(1, 10.f); }, angle, 0, 10},
        {"RotateTo 10->350 backward", turned(10), [] { return RotateTo::create(1, 350.f); }, angle, 0, 350},
        {"RotateTo 0->270 backward", turned(0), [] { return RotateTo::create(1, 270.f); }, angle, 315, 270},
        {"RotateTo 720->90", turned(720), [] { return RotateTo::create(1, 90.f); }, angle, 45, 90},
        {"RotateTo -200->100", turned(-200), [] { return RotateTo::create(1, 100.f); }, angle, 130, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        c.setup(n);
        n->runAction(c.make());
        FrameDriver::frame(0.5f);
        EXPECT_NEAR(c.read(n), c.half, 1e-3);
        FrameDriver::frame(0.5f);
        EXPECT_EQ(c.read(n), c.end);
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, EasingCurvesHalfwayAndExactEnd) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float half;  // the eased value at t = 0.5
    };
    // With a rate of 2, EaseIn gives 0.5 * 0.5 = 0.25 and EaseOut the square root of 0.5, about
    // 0.707. The back and elastic curves are above 1 at this point and must not be clamped:
    // 1.0876975 puts the node near 111.77, beyond its target of 103.
    const std::vector<Case> cases = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 0.25f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, std::sqrt(0.5f)},
        {"EaseInOut 3", [](ActionInterval* a) { return EaseInOut::create(a, 3.f); }, 0.5f},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 1.f - std::sqrt(0.5f)},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, std::sqrt(0.5f)},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // A start other than 0 shows that the eased value scales the distance of 100 and is then
        // added to the start.
        n->setPosition(3, 0);
        n->runAction(c.wrap(MoveTo::create(1.f, Point(103, 0))));
        FrameDriver::frame(0.5f);
        EXPECT_NEAR(n->getPositionX(), 3.f + 100.f * c.half, 1e-3);
        FrameDriver::frame(0.5f);
        EXPECT_EQ(n->getPositionX(), 103.f);
    }
    // The in-out curve is slow at both ends.
    Node* n = addNode();
    // The first half follows 0.5 * (2t)^2, which is 0.125 at t = 0.25. The second half mirrors it,
    // giving 0.875 at t = 0.75.
    n->runAction(EaseInOut::create(MoveBy::create(1.f, Point(100, 0)), 2.f));
    FrameDriver::frame(0.25f);
    EXPECT_NEAR(n->getPositionX(), 12.5f, 1e-3);
    FrameDriver::frame(0.5f);
    EXPECT_NEAR(n->getPositionX(), 87.5f, 1e-3);
}

TEST_F(ActionsTest, OpacityAndColourActionsOnColouredNodes) {
    ColoredNode* fade = addColoredNode();
    fade->runAction(FadeTo::create(1.f, 55));
    ColoredNode* tint = addColoredNode();
    tint->runAction(TintTo::create(1.f, 0, 100, 200));
    ColoredNode* out = addColoredNode();
    out->runAction(FadeOut::create(1.f));
    ColoredNode* in = addColoredNode();
    // Coloured nodes begin fully opaque, so without this the fade-in would have nothing to change.
    in->setOpacity(0);
    in->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(0.5f)));
    ColoredNode* set = addColoredNode();
    set->runAction(SetOpacity::create(9));
    // Not coloured: the time passes, nothing else.
    Node* plain = addNode();
    plain->runAction(
        Sequence::create(FadeTo::create(1.f, 0), TintTo::create(0.5f, 1, 2, 3), SetOpacity::create(1)));

    FrameDriver::frame(0.5f);
    // Halfway values are rounded, not cut off. The fade lands on (255 + 55) / 2 = 155, but the red
    // part of the tint is 127.5 and becomes 128, as does the opacity of the fade-out.
    EXPECT_EQ(fade->getOpacity(), 155);
    EXPECT_EQ(tint->getColor(), Color3B(128, 178, 228));
    EXPECT_EQ(out->getOpacity(), 128);
    EXPECT_EQ(in->getOpacity(), 0);
    EXPECT_EQ(set->getOpacity(), 9);

    FrameDriver::frame(0.5f);
    EXPECT_EQ(fade->getOpacity(), 55);
    EXPECT_EQ(tint->getColor(), Color3B(0, 100, 200));
    EXPECT_EQ(out->getOpacity(), 0);
    EXPECT_EQ(in->getOpacity(), 255);
    // The plain node's sequence keeps its full 1 + 0.5 s although it has nothing to colour: still
    // running at 1 s, over at 1.5 s.
    EXPECT_EQ(plain->numberOfRunningActions(), 1u);
    FrameDriver::frame(0.5f);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ProgressAndTweenDriveTheirTargets) {
    ProgressNode* bar = ProgressNode::create();
    scene->addChild(bar);
    bar->runAction(ProgressFromTo::create(1.f, 20.f, 100.f));
    FrameDriver::frame(0.25f);
    // A quarter of the way from 20 to 100 is 20 + 0.25 * 80 = 40.
    EXPECT_NEAR(bar->percentage, 40.f, 1e-4);
    FrameDriver::frame(0.75f);
    EXPECT_EQ(bar->percentage, 100.f);

    // Without a duration the final value is there at once, before any frame.
    ProgressNode* now = ProgressNode::create();
    scene->addChild(now);
    now->runAction(ProgressFromTo::create(0.f, 0.f, 65.f));
    EXPECT_EQ(now->percentage, 65.f);

    TweenNode* zoom = TweenNode::create();
    scene->addChild(zoom);
    zoom->runAction(ActionTween::create(0.5f, "zoomScale", 1.f, 2.f));
    FrameDriver::frame(0.25f);
    // One value per step and none from the start itself; a start that reported 1 would make this
    // two.
    ASSERT_EQ(zoom->values.size(), 1u);
    EXPECT_NEAR(zoom->values[0], 1.5f, 1e-5);
    FrameDriver::frame(0.25f);
    ASSERT_EQ(zoom->values.size(), 2u);
    EXPECT_EQ(zoom->values[1], 2.f);
    EXPECT_EQ(zoom->keys, (std::vector<std::string>{"zoomScale", "zoomScale"}));

    // Plain nodes are left alone.
    Node* plain = addNode();
    plain->runAction(
        Sequence::create(ProgressFromTo::create(0.1f, 0, 1), ActionTween::create(0.1f, "k", 0, 1)));
    FrameDriver::frame(0.3f);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CopiesRunIndependentlyOnOtherNodes) {
    Ref<Recorder> rec(Recorder::create(nullptr));
    Node* digit1 = addNode();
    Node* digit2 = addNode();
    Node* digit3 = addNode();
    digit1->setPosition(0, 0);
    digit2->setPosition(50, 0);
    digit3->setPosition(100, 0);
    // Kept: the original is copied again after its own run has ended.
    Ref<Sequence> keepJump(
        Sequence::create(JumpBy::create(0.5f, Point(0, 10), 30.f, 1),
                         CallFuncN::create(rec.get(), selCallFuncN(&Recorder::withNode))));
    Sequence* jump = keepJump.get();
    // The three runs overlap: [0, 0.5], [0.25, 0.75] and [0.5, 1].
    digit1->runAction(jump);
    FrameDriver::frames(2, 0.125f);
    // The original is halfway through its run here. The copy must take over its settings but
    // neither its elapsed time nor its target.
    auto* copy2 = static_cast<Action*>(jump->copy());
    digit2->runAction(copy2);
    // copy() hands over a reference of its own. The running action is held elsewhere by now, so
    // the test gives its reference up, or the copy would leak.
    copy2->release();
    FrameDriver::frames(2, 0.125f);
    EXPECT_EQ(digit1->getPosition(), Point(0, 10));
    // This jump began 0.25 s later than the first and is at its middle: half the rise of 10 plus
    // the height of 30 makes 35.
    EXPECT_NEAR(digit2->getPositionY(), 35.f, 1e-4);  // top of its own jump
    auto* copy3 = static_cast<Action*>(jump->copy());
    digit3->runAction(copy3);
    copy3->release();
    FrameDriver::frames(2, 0.125f);
    EXPECT_EQ(digit2->getPosition(), Point(50, 10));
    EXPECT_NEAR(digit3->getPositionY(), 35.f, 1e-4);
    FrameDriver::frames(2, 0.125f);
    EXPECT_EQ(digit3->getPosition(), Point(100, 10));
    // Each copy passes the node it runs on, not the node of the original, and the order is that in
    // which the runs end.
    EXPECT_EQ(rec.get()->nodes, (std::vector<Node*>{digit1, digit2, digit3}));
}

TEST_F(ActionsTest, CopyFillsTheZonesObjectOrMakesAnOwnedOne) {
    Ref<MoveTo> keepOriginal(MoveTo::create(0.5f, Point(9, 9)));
    MoveTo* original = keepOriginal.get();
    original->setTag(4);
    Ref<MoveTo> existing(MoveTo::create(3.f, Point(1, 1)));
    CopyZone zone{existing.get()};
    // The copy goes into the zone's object and that same object comes back. Its own 3 s and (1, 1)
    // are replaced; the run below ends on (9, 9), which shows that the end point was copied too.
    EXPECT_EQ(original->copy(&zone), existing.get());
    EXPECT_EQ(existing.get()->getDuration(), 0.5f);
    EXPECT_EQ(existing.get()->getTag(), 4);
    Node* n = addNode();
    n->runAction(existing.get());
    FrameDriver::frame(0.5f);
    EXPECT_EQ(n->getPosition(), Point(9, 9));

    // A zone object of another class is not used; the new copy is the
    // caller's, not the pool's.
    Ref<DelayTime> other(DelayTime::create(1.f));
    CopyZone otherZone{other.get()};
    // Taken just before the copy, so a copy given to the pool would show as one entry more.
    const std::size_t pooled = ReleasePool::current()->size();
    Object* fresh = original->copy(&otherZone);
    EXPECT_NE(fresh, other.get());
    ASSERT_NE(dynamic_cast<MoveTo*>(fresh), nullptr);
    EXPECT_EQ(fresh->referenceCount(), 1u);
    EXPECT_EQ(ReleasePool::current()->size(), pooled);
    fresh->release();

    // Composites copy their inner actions too, and fill a zone's composite.
    Sequence* seq = Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.1f, Point(1, 0)));
    // Starts with one child of 5 s. Filling it must replace that child and not add to it: two
    // children and 0.1 + 0.1 = 0.2 s afterwards.
    Ref<Sequence> target(Sequence::create(DelayTime::create(5.f)));
    CopyZone seqZone{target.get()};
    seq->copy(&seqZone);
    ASSERT_EQ(target.get()->getActions().size(), 2u);
    // Inner actions must be separate objects, since each holds the state of its own run.
    EXPECT_NE(target.get()->getActions()[0], seq->getActions()[0]);
    EXPECT_NEAR(target.get()->getDuration(), 0.2f, 1e-6);
}

TEST_F(ActionsTest, CallFuncOHoldsItsArgumentAndSubclassesCopy) {
    Ref<Recorder> rec(Recorder::create(nullptr));
    Ref<Object> argument((new Object())->autorelease());
    // Releases the pool's reference now, so the count read next is the steady one. Otherwise the
    // drain after the later frame would lower it by one and the final comparison would fail.
    ReleasePool::current()->drain();
    const unsigned before = argument.get()->referenceCount();
    Command* cmd = Command::create(rec.get(), selCallFuncO(&Recorder::withObject), argument.get());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(argument.get()->referenceCount(), before + 1);

    // The cast fails if the copy came out as a plain CallFuncO, which would lose what the subclass
    // adds.
    auto* copy = dynamic_cast<Command*>(static_cast<Object*>(cmd->copy()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getObject(), argument.get());
    EXPECT_EQ(copy->getCallTarget(), rec.get());
    EXPECT_EQ(argument.get()->referenceCount(), before + 2);

    Node* n = addNode();
    n->runAction(cmd);
    n->runAction(copy);
    // Only the copy is released by hand, because cmd came from create and its first reference
    // belongs to the pool.
    copy->release();
    FrameDriver::frame();
    EXPECT_EQ(rec.get()->objects, (std::vector<Object*>{argument.get(), argument.get()}));
    // Both actions are gone (the pool drained after the frame): so are their
    // references to the argument.
    EXPECT_EQ(argument.get()->referenceCount(), before);
}

TEST_F(ActionsTest, PausedNodeFreezesItsOwnActionsNotItsChildrens) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(MoveBy::create(1.f, Point(100, 0)));
    child->runAction(MoveBy::create(1.f, Point(0, 100)));

    parent->pauseSchedulerAndActions();
    FrameDriver::frame(0.5f);
    EXPECT_EQ(parent->getPositionX(), 0.f);
    EXPECT_NEAR(child->getPositionY(), 50.f, 1e-4);
    parent->resumeSchedulerAndActions();
    FrameDriver::frame(0.5f);
    // The 0.5 s spent paused is not made up afterwards: the parent has done half its move, while
    // the child, never paused, has finished.
    EXPECT_NEAR(parent->getPositionX(), 50.f, 1e-4);
    EXPECT_EQ(child->getPositionY(), 100.f);
}

TEST_F(ActionsTest, RemovingWithCleanupStopsTheActions) {
    // The Ref keeps the node alive after it leaves the scene, so its position can still be read.
    Ref<Node> n(addNode());
    Ref<Recorder> rec(Recorder::create(nullptr));
    n.get()->runAction(Sequence::create(MoveBy::create(1.f, Point(100, 0)),
                                        CallFunc::create(rec.get(), selCallFunc(&Recorder::hit))));
    FrameDriver::frame(0.5f);
    n.get()->removeFromParent();
    EXPECT_EQ(n.get()->numberOfRunningActions(), 0u);
    // Another 1.5 s would have finished the move and reached the call if the sequence were still
    // running.
    FrameDriver::frames(3, 0.5f);
    EXPECT_NEAR(n.get()->getPositionX(), 50.f, 1e-4);
    EXPECT_EQ(rec.get()->hits, 0);
}

TEST_F(ActionsTest, CallbackMayRemoveOrStopItsOwnNodeMidSequence) {
    Ref<Recorder> rec(Recorder::create(nullptr));
    // The callback under test sits in the middle, with a move and a counted call behind it, so
    // hits shows whether the sequence went on after it.
    auto sequence = [&](SelCallFuncN what) {
        return Sequence::create({MoveBy::create(0.1f, Point(1, 0)), CallFuncN::create(rec.get(), what),
                                 MoveBy::create(0.1f, Point(1, 0)),
                                 CallFunc::create(rec.get(), selCallFunc(&Recorder::hit))});
    };
    // Only the scene holds these nodes: removal destroys them during the frame.
    addNode()->runAction(sequence(selCallFuncN(&Recorder::removeNode)));
    FrameDriver::advance(0.5f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The recorded pointer now refers to a destroyed node, so only the number of entries is looked
    // at.
    EXPECT_EQ(rec.get()->nodes.size(), 1u);
    EXPECT_EQ(rec.get()->hits, 0);

    // One step over everything: removing the node stops the sequence, so what
    // follows the callback in that same step does not run.
    addNode()->runAction(sequence(selCallFuncN(&Recorder::removeNode)));
    FrameDriver::frame(5.f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(rec.get()->hits, 0);

    // Stopping every action from the callback ends the sequence there.
    Node* stopped = addNode();
    stopped->runAction(sequence(selCallFuncN(&Recorder::stopNode)));
    const int hits = rec.get()->hits;
    FrameDriver::advance(0.5f);
    EXPECT_EQ(stopped->numberOfRunningActions(), 0u);
    // The first move accounts for 1. A sequence that went on would have reached 2.
    EXPECT_NEAR(stopped->getPositionX(), 1.f, 0.05f);
    EXPECT_EQ(rec.get()->hits, hits);

    // RemoveSelf in the middle of a sequence and of a repeat.
    addNode()->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), MoveBy::create(1, Point(1, 1))));
    addNode()->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create())));
    // Inside a repeat the removal has to end the loop as well, or the next round would work on a
    // node that has left the scene.
    FrameDriver::advance(0.5f);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // `stopped` is left
}

// The changes fall at 0, 0.1 and 0.2 s and the frames reach 0.05, 0.15 and 0.25 s. Each check lies
// clear of a change, so rounding of the times cannot decide it.
TEST_F(ActionsTest, VisibilityActions) {
    Node* n = addNode();
    n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create(),
                                   DelayTime::create(0.1f), ToggleVisibility::create()}));
    FrameDriver::frame(0.05f);
    EXPECT_FALSE(n->isVisible());
    FrameDriver::frame(0.1f);
    EXPECT_TRUE(n->isVisible());
    FrameDriver::frame(0.1f);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(ActionsTest, LambdaRunsOnceAndBadArgumentsGiveNull) {
    int calls = 0;
    Node* n = addNode();
    // The lambda refers to the local counter, which must outlive the action. The 12 frames make
    // 0.2 s, twice the delay, so a second call would show.
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallLambda::create([&] { ++calls; })));
    FrameDriver::frames(12);
    EXPECT_EQ(calls, 1);

    Ref<Recorder> rec(Recorder::create(nullptr));
    // The create functions answer bad input with null, so callers must check the result before
    // use. One null entry makes the whole sequence fail and is not skipped; an ease rate of 0 and
    // a negative number of jumps are refused in the same way.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(DelayTime::create(1), 0.f), nullptr);
    EXPECT_EQ(JumpBy::create(1, Point(1, 1), 5, -1), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr, selCallFunc(&Recorder::hit)), nullptr);
    EXPECT_EQ(CallFuncN::create(rec.get(), nullptr), nullptr);
    EXPECT_EQ(CallLambda::create(nullptr), nullptr);
}
