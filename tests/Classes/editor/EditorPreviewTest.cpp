/*
 * Opens the editor over small maps, runs frames and samples the tiles' positions, opacities and
 * rotations and the number of bullets at chosen moments. openWith hands over the map before the
 * layer is created and then sets the clock to zero; until moves that clock forward, so sample
 * times must rise within a test. The later tests also restart the previews or replace a cell while
 * they run, to see that old cycles and shots stop.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EditorFixture.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

constexpr const char* kCannon = "{\"type\":15,\"interval\":2,\"fire_direction\":1}";
constexpr float kCell = 38.4f;

// The previews run on driven frames of 1/60 s; the time counts from the
// frame that showed the editor, after which the actions take their first
// step.
class EditorPreviewTest : public EditorTest {
protected:
    void openWith(const std::map<int, std::string>& cells) {
        giveMap(map(cells));
        openEditor();
        elapsed = 0;
    }
    // Runs frames until `seconds` have passed since the editor showed.
    void until(float seconds) {
        // The half frame of slack rounds to the nearest frame, so float error in the sum cannot
        // add or drop one: until(1/60) runs exactly one frame. A time already passed runs none.
        while (elapsed + FrameDriver::kFrame / 2 < seconds) {
            frame();
            elapsed += FrameDriver::kFrame;
        }
    }
    std::vector<Node*> bullets() const { return tagged(CreateMapLayer::TAG_EDITOR_BULLET); }
    static Point centre(int row, int column) { return Utils::getOriginForGrid(row, column, true); }

    // Frames run through frame() or FrameDriver::advance directly do not count here, so code that
    // mixes them with until must add them itself.
    float elapsed = 0;
};

TEST_F(EditorPreviewTest, ACannonFiresAtOnceAndThenAtItsIntervalWithUpToThreeBulletsInFlight) {
    openWith({{2 * 20 + 3, kCannon}, {4 * 20 + 3, "{\"type\":15,\"interval\":1,\"fire_direction\":5}"}});
    EXPECT_EQ(tile(2, 3)->getRotation(), 90);
    EXPECT_EQ(tile(4, 3)->getRotation(), 0) << "direction 5 stays unturned";
    const Point from = centre(2, 3);
    EXPECT_TRUE(bullets().empty());
    until(FrameDriver::kFrame);
    std::vector<Node*> shown = bullets();
    ASSERT_EQ(shown.size(), 1u) << "the first bullet leaves at once";
    auto* first = dynamic_cast<Sprite*>(shown[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shows(first, "bullet.png"));
    EXPECT_EQ(first->getZOrder(), 0);
    // The bullet covers 1000 points in 5 s, or 200 a second; the tolerance is two frames of
    // flight, about 6.7 points.
    EXPECT_NEAR(first->getPosition().x, from.x, 1000.f / 5 * 2 / 60);
    EXPECT_EQ(first->getPosition().y, from.y);
    // The reference keeps the bullet alive after the layer drops it, so its parent can still be
    // read at the end.
    const Ref<Node> kept(first);

    struct Sample {
        float at;
        std::size_t count;
    };
    // Shots leave at 0, 2, 4, 6 and 8 s and each flies for 5 s. At 4.1 s three are up, at 5.1 s
    // the first has gone, and at 9.9 s only those from 6 and 8 s remain.
    std::size_t most = 0;
    for (const Sample& s : {Sample{1.0f, 1}, Sample{2.1f, 2}, Sample{4.1f, 3}, Sample{5.1f, 2}, Sample{6.1f, 3},
                            Sample{8.1f, 3}, Sample{9.9f, 2}}) {
        // Goes frame by frame so that the peak is also seen between the samples.
        while (elapsed + FrameDriver::kFrame / 2 < s.at) {
            until(elapsed + FrameDriver::kFrame);
            most = std::max(most, bullets().size());
        }
        EXPECT_EQ(bullets().size(), s.count) << s.at;
        if (s.at == 1.0f) {
            EXPECT_NEAR(first->getPosition().x, from.x + 200, 4);
        }
    }
    EXPECT_EQ(most, 3u);
    EXPECT_EQ(kept->getParent(), nullptr) << "gone after its 5 s";
    for (Node* bullet : bullets()) EXPECT_EQ(bullet->getPosition().y, from.y) << "none from the unturned cannon";
}

TEST_F(EditorPreviewTest, ABlinkFadesARisingSpikeJumpsAndAMoverTravelsItsRoute) {
    openWith({{1 * 20 + 1, "{\"type\":5}"},
              {1 * 20 + 8, "{\"type\":25,\"delay\":1}"},
              {3 * 20 + 2, "{\"type\":13,\"start_point_row\":3,\"start_point_col\":2,\"end_point_row\":3,"
                           "\"end_point_col\":6}"},
              {6 * 20 + 2, "{\"type\":12}"}});
    Sprite* blink = tile(1, 1);
    Sprite* spike = tile(1, 8);
    Sprite* mover = tile(3, 2);
    Sprite* still = tile(6, 2);
    ASSERT_TRUE(blink && spike && mover && still);
    // 28 is 1 * 20 + 8, the rising spike's cell, and 10000 is the base of the tile tags.
    EXPECT_TRUE(log.contains(Utils::stringFormat("move // tag: %d /", 10000 + 28)));
    until(2 * FrameDriver::kFrame);
    EXPECT_EQ(blink->getOpacity(), 50) << "at once";

    const Point low = centre(1, 8);
    const Point start = centre(3, 2);
    const Point end = centre(3, 6);
    // Four cells of 38.4 make 153.6 points, covered at 104 points a second.
    const float leg = 4 * kCell / 104.f;  // about 1.477 s
    until(leg / 2);
    EXPECT_NEAR(mover->getPosition().x, (start.x + end.x) / 2, 2);
    until(0.95f);
    // The spike waits out its delay of 1 s, stands one cell higher by 1.2 s, is still up at 3.05 s
    // and is down again by 3.25 s.
    EXPECT_EQ(spike->getPosition(), low);
    until(1.2f);
    EXPECT_NEAR(spike->getPosition().y, low.y + kCell, 1e-3);
    until(leg);
    EXPECT_NEAR(mover->getPosition().x, end.x, 2);
    until(2 * leg);
    EXPECT_NEAR(mover->getPosition().x, start.x, 2) << "and back";
    until(2.95f);
    // The blink holds opacity 50 for about 3 s, then 255 for about 3 s, and starts over near 6 s.
    EXPECT_EQ(blink->getOpacity(), 50);
    until(3.05f);
    EXPECT_NEAR(spike->getPosition().y, low.y + kCell, 1e-3);
    until(3.25f);
    EXPECT_NEAR(spike->getPosition().y, low.y, 1e-3);
    EXPECT_EQ(blink->getOpacity(), 255);
    until(6.1f);
    EXPECT_EQ(blink->getOpacity(), 50);
    EXPECT_EQ(still->getPosition(), centre(6, 2)) << "a mover without points stays";
    EXPECT_EQ(still->numberOfRunningActions(), 0u);
}

TEST_F(EditorPreviewTest, RestartsAndOddValuesKeepOneCycleAndNoRunaways) {
    openWith({{1 * 20 + 1, "{\"type\":5,\"delay\":2}"},
              {2 * 20 + 3, "{\"type\":15,\"interval\":0,\"fire_direction\":0}"},
              {5 * 20 + 5, "{\"type\":25,\"delay\":-3}"},
              {3 * 20 + 2, "{\"type\":12,\"start_point_row\":3,\"start_point_col\":2,\"end_point_row\":3,"
                           "\"end_point_col\":2}"}});
    // A zero interval fires at most once a frame.
    std::size_t before = bullets().size();
    // Steps by hand to compare the count after every frame, and adds to elapsed so that the later
    // until calls stay right.
    for (int i = 0; i < 30; ++i) {
        frame();
        elapsed += FrameDriver::kFrame;
        const std::size_t now = bullets().size();
        EXPECT_LE(now, before + 1) << i;
        before = now;
    }
    // Thirty frames are half a second, far less than a bullet's 5 s, so none has gone yet and the
    // count shows the shots fired.
    EXPECT_GE(before, 25u);
    EXPECT_NEAR(tile(5, 5)->getPosition().y, centre(5, 5).y + kCell, 1e-3) << "a negative delay starts at once";
    EXPECT_EQ(tile(3, 2)->getPosition(), centre(3, 2)) << "an equal-ended mover stays put";
    EXPECT_EQ(tile(3, 2)->numberOfRunningActions(), 0u);

    // A restart inside the blink's delay: the old start never comes.
    until(1.f);
    // The blink's delay is 2 s and the restart comes at 1 s. A leftover start would fade the tile
    // at 2 s, which the sample at 2.5 s would catch; the new one is due at 3 s.
    editor->restartAllAnimations();
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(tile(5, 5)->getPosition(), centre(5, 5));
    const float restartedAt = elapsed;
    until(2.5f);
    EXPECT_EQ(tile(1, 1)->getOpacity(), 255) << "no second cycle";
    until(restartedAt + 2.1f);
    EXPECT_EQ(tile(1, 1)->getOpacity(), 50);
    // The fade began 2 s after the restart and lasts 3 s, so it is over by 5.1 s.
    until(restartedAt + 5.1f);
    EXPECT_EQ(tile(1, 1)->getOpacity(), 255);
}

TEST_F(EditorPreviewTest, AValueAnswerStartsACannonAndPlacingOverItStopsIt) {
    openWith({});
    EXPECT_TRUE(bullets().empty());
    pick(15);
    // The second pick turns the cannon from direction 0 to 1, hence the 90 degrees below.
    // placeWithValue does not pick a type that is already selected, which would turn it once more.
    pick(15);
    placeWithValue(15, 4, 4, "1");
    frame();
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(tile(4, 4)->getRotation(), 90);
    FrameDriver::advance(1.05f);
    // With an interval of 1 s the second shot has just left, while the first has flown for over a
    // second, about 200 points.
    ASSERT_EQ(bullets().size(), 2u);
    EXPECT_GT(bullets()[0]->getPosition().x, centre(4, 4).x + 150) << "to the right";

    // Replacing the cell must also drop the cannon's running action, or it would go on firing from
    // a plain block.
    editor->modifyMapData(4, 4, OBJ_NORMAL);
    EXPECT_TRUE(CreateMapLayerTestAccess::previewActions(editor).empty());
    FrameDriver::advance(2.f);
    EXPECT_EQ(bullets().size(), 2u) << "no more leave; those in flight go on";
    // By now the older bullet is about 6 s old and the younger just over 5 s, so both flights have
    // ended.
    FrameDriver::advance(3.f);
    EXPECT_TRUE(bullets().empty());
}

}  // namespace
