/*
 * Checks the order and the reference counting of the engine's containers, then the edge rules of
 * its geometry types. Probe makes lifetimes visible by counting destructions, so a test can tell
 * which release was the last. Objects from create() belong to the current release pool until it
 * drains; what must live longer has to be retained or held by a container. The geometry tests need
 * no engine fixture.
 */
#include <gtest/gtest.h>

#include "engine/base/Containers.h"
#include "support/FrameDriver.h"

using namespace engine;

namespace {

// Counts its own destruction.
class Probe : public Object {
public:
    // The counter is written to from the destructor, so it has to outlive the probe.
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    // The reference from new is handed to the release pool, so a caller who neither retains nor
    // stores the probe loses it at the next drain.
    static Probe* create(int* deaths) {
        auto* p = new Probe(deaths);
        p->autorelease();
        return p;
    }

private:
    int* deaths_;
};

std::vector<std::string> keysOf(const Dictionary* d) {
    std::vector<std::string> keys;
    for (const auto& e : *d) keys.push_back(e.key);
    return keys;
}

}  // namespace

class ContainersTest : public testsupport::EngineTest {};

TEST_F(ContainersTest, DictionaryKeepsInsertionOrderAndMovesReplacedKeys) {
    ReleasePool pool;
    Dictionary* d = Dictionary::create();
    String* a = String::create("a");
    d->setObject(a, "x");
    d->setObject(String::create("b"), "y");
    d->setObject(String::create("c"), "z");
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"x", "y", "z"}));

    // Same object again: nothing moves.
    d->setObject(a, "x");
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"x", "y", "z"}));

    // Another object: the key moves to the end.
    d->setObject(String::create("a2"), "x");
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"y", "z", "x"}));
    EXPECT_EQ(d->allKeys(), keysOf(d));
    EXPECT_STREQ(static_cast<String*>(d->objectForKey("x"))->getCString(), "a2");

    d->removeObjectForKey("z");
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(d->objectForKey("z"), nullptr);
    EXPECT_EQ(d->objectForKey("missing"), nullptr);
    EXPECT_EQ(d->count(), 2u);
}

TEST_F(ContainersTest, ContainersHoldOneReferencePerElement) {
    int deaths = 0;
    {
        ReleasePool pool;
        Probe* p = Probe::create(&deaths);
        Array* arr = Array::create();
        // The containers are autoreleased as well; without this the drain below would destroy them
        // along with their elements.
        arr->retain();
        arr->addObject(p);
        arr->addObject(p);
        Dictionary* d = Dictionary::create();
        d->retain();
        d->setObject(p, "k");
        // Takes away the pool's own reference. What remains is two from the array, which holds the
        // probe twice, and one from the dictionary.
        pool.drain();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(p->referenceCount(), 3u);

        arr->removeObject(p);  // first match only
        EXPECT_EQ(arr->count(), 1u);
        EXPECT_EQ(p->referenceCount(), 2u);
        // Destroying the array gives up its remaining entry, which leaves only the dictionary's
        // reference. Removing the key then ends the probe.
        arr->release();
        d->removeObjectForKey("k");
        EXPECT_EQ(deaths, 1);
        d->release();
    }
}

TEST_F(ContainersTest, DictionaryCopiesEntriesAndSetKeepsOrder) {
    ReleasePool pool;
    Dictionary* src = Dictionary::create();
    src->setObject(Bool::create(true), "b");
    src->setObject(String::create("s"), "a");
    Dictionary* dst = Dictionary::create();
    dst->setObject(String::create("old"), "a");
    // Entries are added in source order: "b" is appended after the old "a", then "a" gets a
    // different object and moves to the end.
    dst->addEntriesFrom(src);
    EXPECT_EQ(keysOf(dst), (std::vector<std::string>{"b", "a"}));
    // The same pointer: entries are shared, not cloned.
    EXPECT_EQ(dst->objectForKey("a"), src->objectForKey("a"));

    Set* set = Set::create();
    String* one = String::create("1");
    String* two = String::create("2");
    set->addObject(two);
    set->addObject(one);
    // Adding a member again neither counts twice nor changes its place.
    set->addObject(two);
    EXPECT_EQ(set->count(), 2u);
    EXPECT_EQ(*set->begin(), two);
    set->removeObject(two);
    EXPECT_FALSE(set->containsObject(two));
    EXPECT_EQ(set->anyObject(), one);
}

TEST_F(ContainersTest, ReleasePoolDrainsOncePerFrame) {
    int deaths = 0;
    // With no pool of its own, this test leaves its objects to the one drained at the end of the
    // frame.
    Probe* kept = Probe::create(&deaths);
    kept->retain();
    Probe::create(&deaths);
    EXPECT_EQ(deaths, 0) << "an autoreleased object lives until the frame ends";
    testsupport::FrameDriver::frame();
    EXPECT_EQ(deaths, 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(ContainersTest, CopyWithZoneFillsTheGivenObject) {
    ReleasePool pool;
    Array* src = Array::create();
    src->addObject(String::create("x"));
    Array* into = Array::create();
    into->addObject(String::create("old"));
    // The zone names the destination. copy() returns that very object, with its old content
    // replaced and the elements shared with the source.
    CopyZone zone{into};
    EXPECT_EQ(src->copy(&zone), into);
    ASSERT_EQ(into->count(), 1u);
    EXPECT_EQ(into->objectAtIndex(0), src->objectAtIndex(0));

    Object* fresh = src->copy();
    EXPECT_EQ(fresh->referenceCount(), 1u) << "a copy without zone belongs to the caller";
    fresh->release();
}

TEST(GeometryTest, RectTestsIncludeEdges) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(Point(10, 10)));
    EXPECT_TRUE(r.containsPoint(Point(0, 5)));
    EXPECT_FALSE(r.containsPoint(Point(10.01f, 5)));
    // Touching in the single corner point (10,10) is enough to intersect.
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // Overlap runs from 5 to 10 across and from 6 to 10 up, so 5 by 4. Rects that do not meet give
    // the zero rect.
    Rect i = r.intersection(Rect(5, 6, 10, 10));
    EXPECT_EQ(i, Rect(5, 6, 5, 4));
    EXPECT_EQ(r.intersection(Rect(20, 20, 1, 1)), Rect());
    // Spans -5 to 10 across and 0 to 22 up, which makes 15 by 22.
    EXPECT_EQ(r.unionWithRect(Rect(-5, 2, 1, 20)), Rect(-5, 0, 15, 22));
}

TEST(GeometryTest, PointFromText) {
    // Blanks inside the braces are accepted. Missing braces, a missing number, letters, empty text
    // or anything after the closing brace give the zero point, not a partial result.
    struct Case {
        const char* text;
        Point expected;
    } cases[] = {
        {"{412,230}", Point(412, 230)}, {"{ -1.5 , 2 }", Point(-1.5f, 2)}, {"412,230", Point()},
        {"{412}", Point()},             {"{a,b}", Point()},                 {"", Point()},
        {"{1,2}x", Point()},
    };
    for (const Case& c : cases) EXPECT_EQ(pointFromString(c.text), c.expected) << c.text;
    EXPECT_EQ(rectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
}
