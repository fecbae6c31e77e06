/*
 * Checks that Ref keeps exactly one reference for as long as it points at an object, through
 * copying, moving, assigning and resetting. The tests read the object's own count after each step
 * and use a destructor that counts deaths to see when objects really go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Object.h"

using namespace engine;

namespace {

// Counts its own destruction.
class Counted : public Object {
public:
    // The counter must outlive the object, whose destructor writes to it.
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }

private:
    int* deaths_;
};

}  // namespace

TEST(RefTest, HoldsOneReferenceThroughCopiesMovesAndResets) {
    int deaths = 0;
    auto* o = new Counted(&deaths);  // the creator's reference
    {
        Ref<Counted> a(o);
        EXPECT_EQ(o->referenceCount(), 2u);
        Ref<Counted> b = a;
        EXPECT_EQ(o->referenceCount(), 3u);
        Ref<Counted> c = std::move(b);
        EXPECT_EQ(o->referenceCount(), 3u) << "a move hands the reference over";
        EXPECT_EQ(b.get(), nullptr);
        // Assigning the object already held must leave the count alone, with no reference gained
        // or lost.
        c = o;  // the same object again
        EXPECT_EQ(o->referenceCount(), 3u);
        Ref<Counted>& same = c;
        c = same;
        EXPECT_EQ(o->referenceCount(), 3u);
        // Leaves the creator's reference and a's, hence 2.
        c.reset();
        EXPECT_EQ(o->referenceCount(), 2u);
        Ref<Object> base = a;  // to a base class
        EXPECT_EQ(o->referenceCount(), 3u);
        Ref<Counted>& self = a;
        a = std::move(self);
        EXPECT_EQ(a.get(), o) << "a move onto itself keeps the object";
    }
    // a and base let go at the end of the block, which leaves the creator's reference.
    EXPECT_EQ(o->referenceCount(), 1u);
    o->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, ReleasesTheOldObjectAfterPointingAtTheNew) {
    int deaths = 0;
    Ref<Counted> held(new Counted(&deaths));
    held->release();  // only the Ref keeps it
    auto* next = new Counted(&deaths);
    held = next;
    EXPECT_EQ(deaths, 1) << "the old object went";
    EXPECT_EQ(held.get(), next);
    // Gives up the creator's reference, so clearing held below destroys the object.
    next->release();
    held = nullptr;
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(held);
    held.reset();  // null-safe
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, KeepsObjectsAliveInAVector) {
    int deaths = 0;
    std::vector<Ref<Counted>> kept;
    for (int k = 0; k < 20; ++k) {
        auto* o = new Counted(&deaths);
        kept.emplace_back(o);  // growing moves the Refs
        // From here the vector's Ref is the sole owner, so a reference lost while the vector grows
        // would show up as a death.
        o->release();
    }
    EXPECT_EQ(deaths, 0);
    for (const auto& r : kept) EXPECT_EQ(r->referenceCount(), 1u);
    // Erasing at the front moves the other 15 Refs down; five objects must die and no more.
    kept.erase(kept.begin(), kept.begin() + 5);
    EXPECT_EQ(deaths, 5);
    kept.clear();
    EXPECT_EQ(deaths, 20);
}
