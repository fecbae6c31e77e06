// A lost GL context: the old one is destroyed with every GL object in it,
// a new one is made, the engine rebuilds, and the same picture comes back.
#include <gtest/gtest.h>

#include "engine/base/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/GLTest.h"
#include "support/ResourceScope.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::sharedGLContext;

namespace {
// Fills a scene with sprites, a nine-slice panel, a label and a render texture, keeps the bytes of
// one frame, then replaces the shared GL context and compares a second frame with the first. The
// nodes are not touched between the two frames, so a difference points at the rebuild. Order
// matters: the render texture is read back before the loss, and the new context must be current
// before the director is told of it. The watcher counts the foreground notifications that this
// call sends; one is expected.
class ForegroundWatcher : public Object {
public:
    void seen(Object*) { ++count; }
    int count = 0;
};
}  // namespace

class ContextLossTest : public testsupport::GLTest {};

TEST_F(ContextLossTest, AfterTheContextIsRecreatedTheSamePictureIsDrawnAgain) {
    ResourceScope resources(TUMBLEROO_FIXTURES_DIR);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/ui_test.plist");
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 40, 60, 255)));
    Sprite* picture = Sprite::create("images/picture.png");
    picture->setPosition(200, 200);
    picture->setScale(4);
    scene->addChild(picture);
    Sprite* ball = Sprite::createWithSpriteFrameName("ball_normal.png");
    ball->setPosition(500, 300);
    ball->setRotation(30);
    scene->addChild(ball);
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("btn_close.png");
    panel->setPreferredSize(Size(200, 80));
    panel->setPosition(800, 450);
    scene->addChild(panel);
    LabelTTF* label = LabelTTF::create("Tumbleroo 텀블루", "/usr/share/fonts/truetype/nanum/NanumPen.ttf", 36);
    label->setPosition(568, 560);
    scene->addChild(label);
    // An alpha-tested sprite: its program and uniform come back too.
    ShaderProgram* alphaTest = ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColorAlphaTest);
    // The picture's right half has alpha 64, about 0.25, so 0.5 cuts it away. If the uniform came
    // back as 0, that half would show and the frames would differ.
    alphaTest->setUniform(ShaderCache::kAlphaValueUniform, 0.5f);
    Sprite* cut = Sprite::create("images/picture.png");
    cut->setShaderProgram(alphaTest);
    cut->setPosition(300, 450);
    cut->setScale(3);
    scene->addChild(cut);
    // A render texture whose pixels were read back is made again from them.
    RenderTexture* rt = RenderTexture::create(64, 64);
    // Covers only the left 32 of 64 columns, so the right half keeps the blue of the clear and the
    // rebuild has two colours to restore.
    LayerColor* fill = LayerColor::create(Color4B(200, 100, 0, 255), 32, 64);
    rt->beginWithClear(0, 0, 1, 1);
    fill->visit();
    rt->end();
    Image kept;
    ASSERT_TRUE(rt->getImage(kept));
    rt->setPosition(1000, 150);
    scene->addChild(rt);
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();
    Image before;
    ASSERT_TRUE(sharedGLContext()->readPixels(before));

    ForegroundWatcher watcher;
    Director::getInstance()->getNotificationCenter()->addObserver(&watcher, selCallFuncO(&ForegroundWatcher::seen),
                                                                  NotificationCenter::kComeToForeground);
    // Taken before the loss, so that a recreate which left the old context in place cannot pass as
    // a successful rebuild.
    const unsigned long oldGeneration = sharedGLContext()->generation();
    ASSERT_TRUE(sharedGLContext()->recreate());
    ASSERT_NE(sharedGLContext()->generation(), oldGeneration);
    ASSERT_EQ(GLContext::current(), sharedGLContext());
    Director::getInstance()->onGLContextRecreated();
    EXPECT_EQ(watcher.count, 1);
    Director::getInstance()->getNotificationCenter()->removeAllObservers(&watcher);

    FrameDriver::frame();
    Image after;
    ASSERT_TRUE(sharedGLContext()->readPixels(after));
    // The loop below indexes both images by the size of the first, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(after.getData().size(), before.getData().size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.getData().size(); ++i)
        if (before.getData()[i] != after.getData()[i]) ++differing;
    // Counting the bytes instead of stopping at the first mismatch lets a failure tell a stray
    // pixel from a missing node.
    EXPECT_EQ(differing, 0u);
    // And it was not a black screen both times.
    EXPECT_NE(before.getData()[((640 - 150) * 1136 + 1000) * 4 + 2], 0);
}
