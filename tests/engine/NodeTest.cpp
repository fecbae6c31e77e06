/*
 * Checks the base behaviour of nodes: child order, lifecycle calls, timers, removal from inside
 * callbacks, transforms and user data. The fixture runs a recording scene for one frame and then
 * clears the journal, so a test starts on stage with an empty record. Tests build small trees, add
 * them to the scene, let time pass with FrameDriver, and compare either the journal or the state
 * of the nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LifecycleRecorder.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "support/FrameDriver.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

int countOf(const Journal& j, const std::string& line) {
    return static_cast<int>(std::count(j.lines.begin(), j.lines.end(), line));
}

// Lists the tags in stored child order, so a whole ordering can be compared at once.
std::vector<int> tagsOf(const Node* n) {
    std::vector<int> tags;
    for (Node* c : n->getChildren()) tags.push_back(c->getTag());
    return tags;
}

}  // namespace

class NodeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = RecScene::create(&journal, "scene");
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
        // Drops the scene's own enter calls, which would otherwise appear in the exact comparisons
        // below.
        journal.clear();
    }
    // Keeps what the tests create alive across frames.
    ReleasePool pool;
    Journal journal;
    RecScene* scene = nullptr;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    // The pairs are z order and tag. Sorting by z and keeping arrival order among equals gives 2,
    // 5 at -1, then 1, 3 at 0, then 4 at 5.
    for (auto [z, tag] : std::vector<std::pair<int, int>>{{0, 1}, {-1, 2}, {0, 3}, {5, 4}, {-1, 5}})
        parent->addChild(Node::create(), z, tag);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 3, 4}));

    parent->reorderChild(parent->getChildByTag(1), 0);  // goes after its equals
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 3, 1, 4}));

    Node* dupe = Node::create();
    // Two children now carry tag 3: the older at z 0 and this one at z 9. Lookup and removal both
    // take the earlier, so dupe is found once that is gone.
    parent->addChild(dupe, 9, 3);
    EXPECT_EQ(parent->getChildByTag(3)->getZOrder(), 0) << "the first child in child order wins";
    parent->removeChildByTag(3);
    EXPECT_EQ(parent->getChildByTag(3), dupe);
}

TEST_F(NodeTest, ChildAddedToRunningParentEntersInsideAddChild) {
    RecNode* child = RecNode::create(&journal, "child");
    RecNode* grandchild = RecNode::create(&journal, "grand");
    child->addChild(grandchild);
    // The parent is off stage, so adding the grandchild has not made either of them enter.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(grandchild->isRunning());
    // Children's onEnter runs inside the parent's; the journal writes after.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"grand.onEnter", "child.onEnter",
                                                       "grand.onEnterTransitionDidFinish",
                                                       "child.onEnterTransitionDidFinish"}));
    journal.clear();
    // Each of the three stages runs through the whole subtree, parent first, before the next stage
    // begins.
    child->removeFromParent();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child.onExitTransitionDidStart",
                                                       "grand.onExitTransitionDidStart", "child.onExit",
                                                       "grand.onExit", "child.cleanup", "grand.cleanup"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, TimersAndActionsWaitOffStageAndResumeWhereTheyStopped) {
    RecNode* node = RecNode::create(&journal, "n");
    // Balanced by the release() at the end, so the node does not depend on a parent while it is
    // off stage.
    node->retain();
    node->schedule(selSchedule(&RecNode::tick), 1.0f);
    FrameDriver::advance(2.0f);
    EXPECT_EQ(countOf(journal, "n.tick"), 0) << "off stage: held";

    scene->addChild(node);
    FrameDriver::advance(0.6f);
    // Passing false skips cleanup(), so the timer survives with 0.6 s of its 1 s period counted.
    // The 5 s that follow off stage must add nothing.
    node->removeFromParentAndCleanup(false);  // leaves, keeps its timers
    FrameDriver::advance(5.0f);
    EXPECT_EQ(countOf(journal, "n.tick"), 0);

    scene->addChild(node);
    // 0.6 + 0.3 = 0.9 s, still short of the period; the next 0.15 s brings it to 1.05 s and gives
    // one tick.
    FrameDriver::advance(0.3f);
    EXPECT_EQ(countOf(journal, "n.tick"), 0);
    FrameDriver::advance(0.15f);
    EXPECT_EQ(countOf(journal, "n.tick"), 1) << "0.6 s kept + 0.45 s";
    node->removeFromParent();
    node->release();
}

TEST_F(NodeTest, PausingFreezesOnlyTheNodeItself) {
    RecNode* parent = RecNode::create(&journal, "p");
    RecNode* child = RecNode::create(&journal, "c");
    parent->addChild(child);
    scene->addChild(parent);
    parent->schedule(selSchedule(&RecNode::tick), 0.5f);
    child->schedule(selSchedule(&RecNode::tick), 0.5f);
    journal.clear();
    parent->pauseSchedulerAndActions();
    FrameDriver::advance(1.0f);
    // The child's timer is due at 0.5 s and 1.0 s; pausing the parent does not reach it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.tick", "c.tick"}));
    journal.clear();
    parent->resumeSchedulerAndActions();
    FrameDriver::advance(0.5f);
    // The parent ticks once: the second spent paused is not made up for.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.tick", "c.tick"}));
}

namespace {

// Removes itself, or a sibling, from inside its own callbacks.
class SelfRemover : public Node {
public:
    static SelfRemover* create() { return createAutoreleased<SelfRemover>(); }
    void onEnter() override {
        Node::onEnter();
        // Runs while the parent is still going through its children, so the child list changes in
        // the middle of that pass.
        if (victim) victim->removeFromParent();
    }
    void tick(float) {
        ++ticks;
        // Removes the node, and its timer with it, while the scheduler is calling that timer.
        removeFromParent();
    }
    // Not owned; null means that nothing is removed on entering.
    Node* victim = nullptr;
    int ticks = 0;
};

}  // namespace

TEST_F(NodeTest, NodeMayRemoveItselfOrASiblingInsideItsCallbacks) {
    Node* holder = Node::create();
    SelfRemover* first = SelfRemover::create();
    RecNode* second = RecNode::create(&journal, "second");
    holder->addChild(first);
    holder->addChild(second);
    // first was added before second, so it enters first and takes second away before its turn
    // comes.
    first->victim = second;
    scene->addChild(holder);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(countOf(journal, "second.onEnter"), 0) << "a removed sibling gets no onEnter";

    SelfRemover* timer = SelfRemover::create();
    scene->addChild(timer);
    timer->schedule(selSchedule(&SelfRemover::tick), 0.1f);
    SelfRemover* other = SelfRemover::create();
    scene->addChild(other);
    // The same interval as the first timer, so both come due together and the first removes itself
    // while the other is still waiting.
    other->schedule(selSchedule(&SelfRemover::tick), 0.1f);
    FrameDriver::advance(0.5f);
    EXPECT_EQ(timer->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), nullptr) << "the second timer still ran";
}

TEST_F(NodeTest, TransformsAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // The child's origin lies at (10 - 5, 10 - 10) = (5, 0) in the parent. Point (5, 10) therefore
    // becomes (10, 10), and with the parent's scale and position 100 + 2 * 10 = 120 and 50 + 2 *
    // 10 = 70.
    EXPECT_TRUE(child->convertToWorldSpace(Point(5, 10)).fuzzyEquals(Point(120, 70), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpace(Point(120, 70)).fuzzyEquals(Point(5, 10), 1e-4f));
    // The box is in the parent's coordinates, so the parent's scale of 2 does not enter into it.
    EXPECT_EQ(child->boundingBox(), Rect(5, 0, 10, 20));

    child->setRotation(90);  // clockwise: width runs downwards
    // The turn is about the anchor at (10, 10) and swaps the sides: x runs 10 either way, 0 to 20,
    // and y runs 5 either way, 5 to 15.
    Rect box = child->boundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 20, 1e-4);
    EXPECT_NEAR(box.getMinY(), 5, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 15, 1e-4);
    Point right = child->convertToWorldSpace(Point(10, 10));  // right edge middle
    Point centre = child->convertToWorldSpace(Point(5, 10));
    EXPECT_LT(right.y, centre.y) << "clockwise rotation turns +x to -y";

    child->setScaleX(-1);
    EXPECT_EQ(child->getScaleX(), -1);
    Layer* layer = Layer::create();
    layer->setPosition(3, 4);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // The layer's origin sits exactly at its position, with no shift for the anchor point.
    EXPECT_TRUE(layer->convertToWorldSpace(Point()).fuzzyEquals(Point(3, 4), 1e-4f));
}

TEST_F(NodeTest, UserObjectsStringTagsAndClipping) {
    Node* n = Node::create();
    String* s = String::create("x");
    n->setUserObject(s);
    n->setUserObject("k", s);
    // One reference from creation and one for each of the two slots. Setting a slot to null gives
    // its reference back.
    EXPECT_EQ(s->referenceCount(), 3u);
    n->setUserObject(nullptr);
    n->setUserObject("k", nullptr);
    EXPECT_EQ(s->referenceCount(), 1u);

    n->addStringTag("a");
    n->addStringTag("b");
    // With several tags set, the single getter returns the one added first.
    EXPECT_EQ(n->getStringTag(), "a");
    EXPECT_TRUE(n->hasStringTag("b"));
    n->clearStringTags();
    EXPECT_EQ(n->getStringTag(), "");

    EXPECT_FALSE(n->checkClipped(Point(1, 1)));
}
