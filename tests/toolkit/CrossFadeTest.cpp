/*
 * Steps the cross-fade transition through its frames, then exercises the NoloUtil helpers for
 * touch and keypad searches, resized sprites and layout sequences. In the fade test a Watched
 * scene reports its exit and its destruction through pointers to the test's locals, which shows
 * when the transition lets go of it. Each test opens a ReleasePool, so the autoreleased objects it
 * makes can be used through plain pointers.
 */
#include <gtest/gtest.h>

#include "NoloTransition_CrossFade.h"
#include "NoloUtil.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/textures/Texture.h"
#include "support/FrameDriver.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {
// Reports to its creator through the two pointers, which must outlive the scene. `exits` is
// written without a check and so must not be null; `gone` may be.
class Watched : public Scene {
public:
    static Watched* create(int* exits, bool* gone) {
        auto* s = createAutoreleased<Watched>();
        s->exits = exits;
        s->gone = gone;
        return s;
    }
    ~Watched() override {
        if (gone) *gone = true;
    }
    void onExit() override {
        ++*exits;
        Scene::onExit();
    }
    int* exits = nullptr;
    bool* gone = nullptr;
};
}  // namespace

class CrossFadeTest : public testsupport::EngineTest {};

TEST_F(CrossFadeTest, OutgoingSceneGoesAtTheStartAndThePictureFades) {
    int exits = 0;
    bool gone = false;
    Director* d = Director::getInstance();
    d->runWithScene(Watched::create(&exits, &gone));
    FrameDriver::frame();
    // Opened after the Watched scene was made, so this pool holds no reference that would keep
    // that scene alive past the check of `gone`.
    ReleasePool pool;
    Scene* next = Scene::create();
    auto* fade = NoloTransition_CrossFade::create(0.5f, next);
    d->replaceScene(fade);
    FrameDriver::frame();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(gone) << "released at the start under the clean-up flag";
    EXPECT_EQ(fade->getOutScene(), nullptr);

    Node* layer = fade->getChildByTag(NoloTransition_CrossFade::kLayerTag);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 2);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    auto* inPicture = dynamic_cast<RenderTexture*>(layer->getChildren()[0]);
    auto* outPicture = dynamic_cast<RenderTexture*>(layer->getChildren()[1]);
    ASSERT_TRUE(inPicture && outPicture);
    // One/one adds the incoming picture at full strength to what is already there; over black that
    // is the picture itself.
    EXPECT_EQ(inPicture->getSprite()->getBlendFunc().src, blend::kOne);
    EXPECT_EQ(inPicture->getSprite()->getBlendFunc().dst, blend::kOne);
    // The outgoing picture gives out × a + below × (1 − a), so lowering its opacity uncovers what
    // lies below it.
    EXPECT_EQ(outPicture->getSprite()->getBlendFunc().src, blend::kSrcAlpha);
    EXPECT_EQ(outPicture->getSprite()->getBlendFunc().dst, blend::kOneMinusSrcAlpha);
    // Both pictures are drawn where the scenes stood: centred on the screen.
    const Size win = d->getWinSize();
    for (RenderTexture* picture : {inPicture, outPicture}) {
        EXPECT_EQ(picture->getSprite()->getAnchorPoint(), Point(0.5f, 0.5f));
        EXPECT_EQ(picture->convertToWorldSpace(picture->getSprite()->getPosition()),
                  Point(win.width / 2, win.height / 2));
    }

    // The 0.5 s fade is taken as 30 frames, so halfway the opacity should be near 255 / 2, about
    // 127. One frame is worth about 8.5, and the bounds leave roughly three frames of play on
    // either side.
    FrameDriver::frames(15);
    int mid = outPicture->getSprite()->getOpacity();
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 155);
    EXPECT_TRUE(d->isInTransition());
    FrameDriver::frames(15);
    EXPECT_EQ(d->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(exits, 1) << "no second onExit";
}

TEST_F(CrossFadeTest, SwitchableSearchesAndResizedSprite) {
    ReleasePool pool;
    Layer* root = Layer::create();
    Layer* on = Layer::create();
    Layer* off = Layer::create();
    root->addChild(on);
    root->addChild(off);
    on->setTouchEnabled(true);
    on->setKeypadEnabled(true);
    root->setTouchEnabled(true);
    EXPECT_EQ(NoloUtil::findAllTouchEnable(root, true), (std::vector<Node*>{root, on}));
    EXPECT_EQ(NoloUtil::findAllTouchEnable(root, false), (std::vector<Node*>{on}));
    // The flag only lets the root be considered: its keypad was not enabled, so it stays out of
    // the list even with true.
    std::vector<Node*> keys = NoloUtil::findAllKeyPadEnable(root, true);
    EXPECT_EQ(keys, (std::vector<Node*>{on}));
    // The list has to be taken before switching off, because the search finds enabled nodes only.
    // It is also the record of which nodes to switch back on.
    std::vector<Node*> touches = NoloUtil::findAllTouchEnable(root, true);
    NoloUtil::setAllTouchEnable(touches, false);
    EXPECT_FALSE(on->isTouchEnabled());
    EXPECT_FALSE(off->isTouchEnabled());
    NoloUtil::setAllTouchEnable(touches, true);
    EXPECT_TRUE(root->isTouchEnabled());
    EXPECT_FALSE(off->isTouchEnabled()) << "exactly those back on";

    Texture* texture = Texture::createEmpty(40, 20);
    Sprite* source = Sprite::createWithTexture(texture);
    Sprite* resized = NoloUtil::newResizedSprite(source, 80, 10);
    ASSERT_NE(resized, nullptr);
    // The new size is the sprite's own content size; the 40 x 20 source is not merely shown at
    // scales of 2 and 0.5.
    EXPECT_EQ(resized->getContentSize(), Size(80, 10));
    EXPECT_EQ(resized->getScaleY(), 1.f);
    EXPECT_EQ(resized->getParent(), nullptr);
    pool.drain();
    EXPECT_EQ(resized->referenceCount(), 1u) << "the caller's reference";
    // Gives up the reference newResizedSprite handed over; draining the pool did not touch it.
    resized->release();
    EXPECT_EQ(NoloUtil::newResizedSprite(nullptr, 10, 10), nullptr);
}

TEST_F(CrossFadeTest, LayoutLoadingAndNamedSequences) {
    ReleasePool pool;
    const std::string file = std::string(TUMBLEROO_FIXTURES_DIR) + "/layouts/named_sequences.ccbi";
    Node* root = NoloUtil::loadLayoutFile(file, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(NoloUtil::runAnimationForSequenceName(root, "onClick", false));
    EXPECT_FALSE(NoloUtil::runAnimationForSequenceName(root, "no such", false));
    EXPECT_FALSE(NoloUtil::runAnimationForSequenceName(Node::create(), "onClick", false)) << "no manager";
    EXPECT_FALSE(NoloUtil::runAnimationForSequenceName(nullptr, "onClick", false));
    EXPECT_EQ(NoloUtil::loadLayoutFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/layouts/none.ccbi", nullptr), nullptr);
    // The root was never put in a scene, so the test itself cleans up after the sequence it
    // started.
    root->cleanup();
}
