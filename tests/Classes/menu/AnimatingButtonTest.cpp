/*
 * Checks a button that moves a picture behind a mask, under a border. AnimatingButton::step is
 * tested first with bare Motion values, then whole buttons are put on the stage and moved frame by
 * frame with FrameDriver. The order matters: two random values are used up at creation, the masked
 * picture and border exist once the button is on the stage, and nothing moves before startAnimate.
 * Presses go in as direct calls to the touch methods and come out as tags in a Taps delegate.
 * Leaving the stage with cleanup empties the button for good.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AnimatingButton.h"
#include "MaskSprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/Texture.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::FrameDriver;
using Motion = AnimatingButton::Motion;

namespace {

Sprite* picture(int w, int h) { return Sprite::createWithTexture(Texture::createEmpty(w, h)); }

struct Taps : AnimatingButtonDelegate {
    void onBtnTouchUp(int tag) override { tags.push_back(tag); }
    std::vector<int> tags;
};

class AnimatingButtonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioEngine::getInstance()->reset();
        stage = Scene::create();
        Director::getInstance()->runWithScene(stage);
        FrameDriver::frame();
    }
    void TearDown() override {
        // Values given to Random::script are shared state, so they are dropped here before the
        // next test can draw them.
        Random::reset();
        EngineTest::TearDown();
    }
    // A button of a 360 x 280 picture and a 300 x 280 mask on stage.
    AnimatingButton* onStage(int type = AnimatingButton::kTypeSway, int pictureWidth = 360) {
        AnimatingButton* button = AnimatingButton::create(picture(pictureWidth, 280), picture(300, 280));
        button->setAnimationType(type);
        // The type and frame path are set before addChild, because entering the stage is what
        // builds the masked picture and the border.
        button->setFrameFilePath("world_border.png");
        button->setPosition(Point(968, 320));
        stage->addChild(button);
        return button;
    }
    // Counts from the reset in SetUp, so a test reads its own sounds only.
    std::size_t buttonSounds() const { return AudioEngine::getInstance()->calls("playEffect").size(); }

    ReleasePool pool;
    LogCapture log;  // the borders' frames are not loaded here
    Scene* stage = nullptr;
};

}  // namespace

TEST_F(AnimatingButtonTest, AnEqualWidthPictureOnlyTremblesByOneStep) {
    Motion m;
    m.x = 150;
    for (int i = 0; i < 20; ++i) {
        // The centre is 150 and the limit 0, so there is no room to sway. The picture may step to
        // 150 - 0.45 = 149.55 and back to 150, but a step to 150.45 would fail the check.
        m = AnimatingButton::step(AnimatingButton::kTypeSway, m, 150, 0, 0.45f);
        EXPECT_TRUE(m.x == 150.f || std::fabs(m.x - 149.55f) < 1e-4f) << "frame " << i << ": " << m.x;
    }
}

TEST_F(AnimatingButtonTest, ScalesStayInTheirRangesFromEitherDirection) {
    struct Case {
        int type;
        float max;
        // Enough steps to reach the top from 1.0. A sway grows by 0.002 a step, so 1.2 takes about
        // 100 steps and 400 cover the way up and down twice.
        int frames;
    } cases[] = {{AnimatingButton::kTypeSway, 1.2f, 400}, {AnimatingButton::kTypeTurn, 3.0f, 2500}};
    for (const Case& c : cases) {
        for (int direction : {1, -1}) {
            Motion m;
            m.x = 180;
            m.scaleDirection = direction;
            // Both start outside the possible range, so the first step replaces them.
            float low = 10, high = 0, x0 = m.x;
            bool reversedAtOnce = false;
            for (int i = 0; i < c.frames; ++i) {
                const Motion next = AnimatingButton::step(c.type, m, 180, 30, 0.45f);
                // At scale 1.0 a downward step would leave the range. The very first step must
                // therefore flip the direction to 1 and already grow the picture.
                if (i == 0 && direction == -1) reversedAtOnce = next.scaleDirection == 1 && next.scale > 1.f;
                if (c.type == AnimatingButton::kTypeTurn) {
                    EXPECT_FLOAT_EQ(next.rotation, m.rotation + 2.f);
                    EXPECT_EQ(next.x, x0) << "a hell world's picture does not move sideways";
                } else {
                    // With the centre at 180 and a limit of 30, x has to stay between 150 and 210,
                    // ends included.
                    EXPECT_LE(std::fabs(next.x - 180), 30.f);
                }
                m = next;
                low = std::min(low, m.scale);
                high = std::max(high, m.scale);
            }
            EXPECT_GE(low, 1.0f) << c.type << " " << direction;
            EXPECT_LE(high, c.max) << c.type << " " << direction;
            // Float steps may turn around just short of the maximum, so 0.01 is allowed: above
            // 1.19 for a sway and above 2.99 for a turn.
            EXPECT_GT(high, c.max - 0.01f) << "it reaches the top";
            if (direction == -1) {
                EXPECT_TRUE(reversedAtOnce) << "a first step down from 1.0 turns upwards";
            }
        }
    }
    // Any other type animates nothing.
    Motion m;
    m.x = 10;
    const Motion still = AnimatingButton::step(7, m, 0, 0, 0.45f);
    EXPECT_EQ(still.x, 10.f);
    EXPECT_EQ(still.scale, 1.f);
    EXPECT_EQ(still.rotation, 0.f);
}

TEST_F(AnimatingButtonTest, DirectionsComeFromOneRandomBitEachSwayFirst) {
    struct Case {
        // The lowest bit alone decides: an even value gives 1 and an odd one -1. The pair 2 and 3
        // gives sway 1 and scale -1, so the higher bits play no part, and swapping the two draws
        // would fail the uneven rows.
        std::uint32_t sway, scale;
        int swayDirection, scaleDirection;
    } cases[] = {{0, 0, 1, 1}, {1, 0, -1, 1}, {2, 3, 1, -1}, {0xFFFFFFFFu, 0xFFFFFFFEu, -1, 1}};
    for (const Case& c : cases) {
        Random::script({c.sway, c.scale});
        AnimatingButton* button = AnimatingButton::create(picture(360, 280), picture(300, 280));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getSwayDirection(), c.swayDirection) << c.sway;
        EXPECT_EQ(button->getScaleDirection(), c.scaleDirection) << c.scale;
        // Half of what the picture is wider than the mask: (360 - 300) / 2 = 30.
        EXPECT_FLOAT_EQ(button->getSwayLimit(), 30.f);
    }
    EXPECT_EQ(AnimatingButton::create(nullptr, picture(1, 1)), nullptr);
}

TEST_F(AnimatingButtonTest, OnStageTheMaskedPictureSwaysUnderTheBorder) {
    // Two even values make both directions 1, so the first step must raise x and the scale.
    Random::script({0, 0});
    AnimatingButton* button = onStage();
    MaskSprite* masked = button->getMaskedPicture();
    ASSERT_NE(masked, nullptr);
    ASSERT_NE(button->getFrameSprite(), nullptr);
    EXPECT_FLOAT_EQ(masked->getScale(), 8.f / 7.f);
    ASSERT_EQ(button->getChildrenCount(), 2u);
    EXPECT_EQ(button->getChildren()[0], masked);
    EXPECT_EQ(button->getChildren()[1], button->getFrameSprite()) << "the border over the picture";
    // The button's own size stays empty although its children have sizes, so the hit box cannot be
    // taken from the content size.
    EXPECT_EQ(button->getContentSize(), Size());

    Texture* before = masked->getTexture();
    const float x0 = button->getPicture()->getPositionX();
    FrameDriver::frames(3);
    EXPECT_EQ(button->getPicture()->getPositionX(), x0) << "still until started";
    button->startAnimate();
    // A second start must not schedule a second step. Otherwise one frame would move the picture
    // by 0.9 and not by 0.45.
    button->startAnimate();
    FrameDriver::frame(0.5f);  // dt is not used
    EXPECT_FLOAT_EQ(button->getPicture()->getPositionX(), x0 + 0.45f);
    EXPECT_FLOAT_EQ(button->getPicture()->getScale(), 1.002f);
    EXPECT_NE(masked->getTexture(), before) << "drawn again";
    button->stopAnimate();
    FrameDriver::frames(2);
    EXPECT_FLOAT_EQ(button->getPicture()->getPositionX(), x0 + 0.45f);
    button->startAnimate();
    FrameDriver::frame();
    EXPECT_FLOAT_EQ(button->getPicture()->getPositionX(), x0 + 0.9f) << "it goes on from where it stopped";
}

TEST_F(AnimatingButtonTest, PressFeedbackAndReports) {
    AnimatingButton* button = onStage();
    Taps taps;
    button->mDelegate = &taps;
    button->setTag(8);
    Node* lock = Sprite::create();
    // The lock is added with a tag and the label without one, yet both have to follow the press
    // scale.
    button->addChild(lock, 1, AnimatingButton::WORLD_BUTTON_TAG_LOCK);
    LabelTTF* name = LabelTTF::create("world", "Helvetica", 20);
    button->addChild(name, 1);

    button->onTouchUpInside();
    FrameDriver::advance(0.2f);
    EXPECT_TRUE(taps.tags.empty()) << "no press before";
    EXPECT_EQ(buttonSounds(), 0u);

    button->onTouchDown();
    FrameDriver::advance(0.2f);
    EXPECT_TRUE(button->isPressed());
    EXPECT_FLOAT_EQ(button->getFrameSprite()->getScale(), 1.2f);
    // The picture grows from its own base: 1.15 x 1.2 = 1.38, while the border, lock and label go
    // from 1.0 to 1.2. On release it settles at 1.15, a little above the 8/7 (about 1.143) it had
    // on entering the stage.
    EXPECT_FLOAT_EQ(button->getMaskedPicture()->getScale(), 1.38f);
    EXPECT_FLOAT_EQ(lock->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(name->getScale(), 1.2f);

    button->onTouchCancel();
    FrameDriver::advance(0.2f);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FLOAT_EQ(button->getFrameSprite()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(button->getMaskedPicture()->getScale(), 1.15f) << "not back to 8/7";
    EXPECT_FLOAT_EQ(lock->getScale(), 1.0f);
    // The cancel has cleared the pressed state, and a release counts only after a press, so this
    // one must be ignored.
    button->onTouchUpInside();
    EXPECT_TRUE(taps.tags.empty()) << "a cancelled press reports nothing";

    button->onTouchDown();
    button->onTouchUpInside();
    EXPECT_EQ(taps.tags, std::vector<int>{8});
    // There have been two presses by now but one sound, so the sound belongs to the release that
    // is reported and not to the touch down.
    EXPECT_EQ(buttonSounds(), 1u);
    FrameDriver::advance(0.2f);
    EXPECT_FLOAT_EQ(button->getMaskedPicture()->getScale(), 1.15f);
}

TEST_F(AnimatingButtonTest, TheHitBoxIsTheMasksOwnSizeWhateverTheScales) {
    AnimatingButton* button = onStage();
    // The box is the 300 x 280 mask centred on the position, so its corner is at (818, 180).
    // Neither the button's own scale of 2 nor the press scale may change it.
    const Rect expected(968 - 150, 320 - 140, 300, 280);
    EXPECT_EQ(button->getBoundingBox(), expected);
    button->setScale(2.f);
    button->onTouchDown();
    FrameDriver::advance(0.2f);
    EXPECT_EQ(button->getBoundingBox(), expected);
}

TEST_F(AnimatingButtonTest, OpacityGoesToTheMaskedPictureAloneEvenWhenSetBeforeTheStage) {
    AnimatingButton* early = AnimatingButton::create(picture(360, 280), picture(300, 280));
    early->setFrameFilePath("world_border.png");
    // There is no masked picture yet to take the value, so the button has to remember 127 and hand
    // it on when it builds the picture.
    early->setOpacity(127);
    stage->addChild(early);
    ASSERT_NE(early->getMaskedPicture(), nullptr);
    EXPECT_EQ(early->getMaskedPicture()->getOpacity(), 127);
    EXPECT_EQ(early->getFrameSprite()->getOpacity(), 255);
    early->setOpacity(60);
    EXPECT_EQ(early->getMaskedPicture()->getOpacity(), 60);
}

TEST_F(AnimatingButtonTest, LeavingGivesEverythingUpAndASecondEntryBuildsNothing) {
    AnimatingButton* button = onStage();
    // Without this reference the removal could destroy the button, and the checks after it would
    // read a dead object.
    Ref<AnimatingButton> keep(button);
    Taps taps;
    button->mDelegate = &taps;
    button->startAnimate();
    button->removeFromParentAndCleanup(true);
    EXPECT_EQ(button->getChildrenCount(), 0u);
    // The delegate is a plain address of a local object here, so the button must forget it when it
    // leaves.
    EXPECT_EQ(button->mDelegate, nullptr);
    EXPECT_EQ(button->getPicture(), nullptr);
    EXPECT_FALSE(button->isAnimating());
    stage->addChild(button);
    EXPECT_EQ(button->getChildrenCount(), 0u);
    // Starting is still allowed on the emptied button, so the step has to cope with a null
    // picture.
    button->startAnimate();
    FrameDriver::frames(2);  // the step has nothing to move
    // The mask's size outlives the mask, so the box keeps its 300 x 280 even though nothing is
    // drawn.
    EXPECT_EQ(button->getBoundingBox().size, Size(300, 280));
}
