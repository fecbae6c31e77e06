// Mask sprites and clip nodes on the default renderer: the shared texture
// pool, the programs swapped for the stencil, the loaders and hit tests.
#include <gtest/gtest.h>

#include <vector>

#include "NoloClipNode.h"
#include "NoloMaskSprite.h"
#include "NoloStencil.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

// Gives the cache's shared program for a key, which lets the tests compare programs by pointer.
ShaderProgram* program(const char* key) {
    return ShaderCache::getInstance()->programForKey(key);
}

// Notes, when drawn, its own program, its parent's answer and the level.
class DrawProbe : public Node {
public:
    static DrawProbe* create() { return createAutoreleased<DrawProbe>(); }
    void draw() override {
        ++draws;
        programSeen = getShaderProgram();
        // The probe reads its own parent through Node, then asks that parent in the ordinary way.
        // A mask sprite answers null while it renders into its texture, which is noted as 0; a
        // named parent is noted as 1.
        if (const Node* p = Node::getParent()) parentSeen = p->getParent() ? 1 : 0;
        level = NoloStencil::g_currentLayer;
        // A mask texture's user data names the sprite that is drawing into it, and is null while
        // the texture is free. A sprite without a texture is noted as null too.
        if (auto* sprite = dynamic_cast<NoloMaskSprite*>(Node::getParent()))
            busyWith = sprite->getMaskTexture() ? sprite->getMaskTexture()->getUserData() : nullptr;
    }
    int draws = 0;
    Object* programSeen = nullptr;
    int parentSeen = -1;  // whether the mask sprite named its parent
    // Starts at -2 because -1 is already a real answer: drawn outside any stencil level.
    int level = -2;
    void* busyWith = nullptr;
};

// Builds a sprite that takes the render texture path: stencil off, mask on. The given size
// replaces the 8 x 8 of the picture and decides which pooled texture the sprite gets.
NoloMaskSprite* textureMask(float width, float height) {
    NoloMaskSprite* s = NoloMaskSprite::createWithTexture(Texture::createEmpty(8, 8));
    s->setContentSize(Size(width, height));
    s->setUseStencilMask(false);
    s->setUseMask(true);
    // Two children: a single sprite would be shaped through the stencil.
    s->addChild(Node::create());
    s->addChild(Node::create());
    return s;
}

}  // namespace

class NoloMaskSpriteTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        frames->addSpriteFrame(SpriteFrame::create(Texture::createEmpty(4, 4), Rect(0, 0, 4, 4)), "solid.png");
        for (const char* name : {"mask_half.png", "mask_thirds.png", "mask_opaque.png"})
            frames->addSpriteFrame(SpriteFrame::create(Texture::createEmpty(300, 100), Rect(0, 0, 300, 100)), name);
        scene = Scene::create();
        // The tests add their nodes to this running scene so that a driven frame draws them.
        Director::getInstance()->runWithScene(scene);
    }

    // The pool lives in the director's shared objects and not in a sprite, so a texture stays
    // available after a sprite lets go of it. The result is null as long as no sprite has needed a
    // texture, which the stencil test relies on.
    Array* pool() const {
        return dynamic_cast<Array*>(
            Director::getInstance()->getSharedObjects()->objectForKey(NoloMaskSprite::kSharedRenderTextureArrayKey));
    }

    // As the first member it is built before the others and destroyed after them, and that happens
    // only once TearDown() has run.
    ReleasePool releases;
    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    LogCapture log;
    Scene* scene = nullptr;
};

TEST_F(NoloMaskSpriteTest, TheLoadersBuildTheRealNodes) {
    // A freshly made default library must know the names as well as the shared instance does.
    for (NodeLoaderLibrary* library : {NodeLoaderLibrary::getInstance(), NodeLoaderLibrary::createDefault()})
        for (const char* name : {"NoloClipLayer", "NoloClipNode", "NoloMaskSprite"})
            EXPECT_TRUE(library->hasNodeLoader(name)) << name;

    Node* masks = LayoutReader::create()->read("layouts/toolkit/mask_sprite.ccbi");
    ASSERT_NE(masks, nullptr) << log.dump();
    // The cast is the real check of the loader: any other node class under this tag would give
    // null.
    auto* mask = dynamic_cast<NoloMaskSprite*>(masks->getChildByTag(1));
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isUseMask());
    EXPECT_TRUE(mask->hasClippingArea());
    EXPECT_FALSE(mask->isClearStart());
    EXPECT_EQ(mask->getContentSize(), Size(300, 100)) << "the frame was set";
    EXPECT_EQ(mask->getChildrenCount(), 2u);

    Node* clips = LayoutReader::create()->read("layouts/toolkit/clip_node.ccbi");
    ASSERT_NE(clips, nullptr) << log.dump();
    auto* clip = dynamic_cast<NoloClipNode*>(clips->getChildByTag(1));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getAlphaThreshold(), 0.f);
    EXPECT_FALSE(clip->hasClippingArea());
    // A negative order keeps a child of a clip node out of the clipping, so the loader has to
    // carry it over.
    EXPECT_EQ(clip->getChildByTag(2)->getZOrder(), -1);
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST_F(NoloMaskSpriteTest, TheFactoriesAnswerNullForWhatIsMissing) {
    EXPECT_EQ(NoloMaskSprite::create("no/such.png"), nullptr);
    EXPECT_EQ(NoloMaskSprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(NoloMaskSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(NoloMaskSprite::createWithSpriteFrameName("no_such_frame"), nullptr);
    NoloMaskSprite* named = NoloMaskSprite::createWithSpriteFrameName("mask_opaque.png");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getContentSize(), Size(300, 100));
    NoloMaskSprite* part = NoloMaskSprite::create("images/picture.png", Rect(0, 0, 24, 20));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(24, 20));
    // The defaults are stencil on and mask off; the texture tests therefore have to set both.
    EXPECT_TRUE(part->isUseStencilMask());
    EXPECT_FALSE(part->isUseMask());

    // The default is static and would outlive this test, so it is put back right after the check.
    NoloMaskSprite::g_UseStencilByDefault = false;
    EXPECT_FALSE(NoloMaskSprite::create()->isUseStencilMask());
    NoloMaskSprite::g_UseStencilByDefault = true;
}

TEST_F(NoloMaskSpriteTest, SpritesOfOneIntegerSizeShareOnePooledTexture) {
    NoloMaskSprite* a = textureMask(120, 80);
    // 120.9 x 80.4 is cut to 120 x 80, the size of the first sprite, while 60 x 80 needs a texture
    // of its own. Three sprites therefore lead to two pooled textures.
    NoloMaskSprite* b = textureMask(120.9f, 80.4f);
    NoloMaskSprite* c = textureMask(60, 80);
    for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b), static_cast<Node*>(c)})
        scene->addChild(n);
    FrameDriver::frame();

    ASSERT_NE(pool(), nullptr);
    EXPECT_EQ(pool()->count(), 2u);
    ASSERT_NE(a->getMaskTexture(), nullptr);
    EXPECT_EQ(a->getMaskTexture(), b->getMaskTexture()) << "sizes are cut to integers";
    EXPECT_NE(a->getMaskTexture(), c->getMaskTexture());
    EXPECT_EQ(a->getMaskTexture()->getContentSize(), Size(120, 80));
    EXPECT_EQ(c->getMaskTexture()->getContentSize(), Size(60, 80));
    // The cleared mark is what makes sharing possible: once one sprite's pass is over, the next
    // sprite of that size can take the same texture.
    EXPECT_EQ(a->getMaskTexture()->getUserData(), nullptr) << "free between passes";

    RenderTexture* first = a->getMaskTexture();
    FrameDriver::frames(3);
    EXPECT_EQ(pool()->count(), 2u) << "nothing new after the first frame";
    EXPECT_EQ(a->getMaskTexture(), first);
}

TEST_F(NoloMaskSpriteTest, OnlyADirtySpriteLooksForATextureOfItsNewSize) {
    NoloMaskSprite* s = textureMask(120, 80);
    scene->addChild(s);
    FrameDriver::frame();
    RenderTexture* first = s->getMaskTexture();
    ASSERT_NE(first, nullptr);

    // Setting the content size alone does not mark the sprite dirty, so it goes on using the 120 x
    // 80 texture although it now measures 50 x 50.
    s->setContentSize(Size(50, 50));
    FrameDriver::frame();
    EXPECT_EQ(s->getMaskTexture(), first) << "not dirty: kept";

    // A new rectangle marks it; its size is the rectangle's.
    s->setTextureRect(Rect(0, 0, 8, 4));
    FrameDriver::frame();
    ASSERT_NE(s->getMaskTexture(), nullptr);
    EXPECT_NE(s->getMaskTexture(), first);
    EXPECT_EQ(s->getMaskTexture()->getContentSize(), Size(8, 4));

    // Turning the mask on marks it too; back at the first size it takes the
    // pooled texture of that size again.
    s->setTextureRect(Rect(0, 0, 8, 8));
    // This has to follow the rectangle, which sets the content size to 8 x 8 itself. In the other
    // order the next frame would ask for an 8 x 8 texture and the pool would grow to three.
    s->setContentSize(Size(120, 80));
    s->setUseMask(true);
    FrameDriver::frame();
    EXPECT_EQ(s->getMaskTexture(), first);
    // The two are 120 x 80 and 8 x 4. No frame was drawn while the sprite measured 8 x 8, so no
    // texture of that size was made.
    EXPECT_EQ(pool()->count(), 2u);
}

TEST_F(NoloMaskSpriteTest, TurningTheMaskOffOrTheStencilOnLetsTheTextureGoButNotThePool) {
    NoloMaskSprite* s = textureMask(40, 40);
    scene->addChild(s);
    FrameDriver::frame();
    // This reference keeps the texture valid for the checks after the sprite has dropped it, and
    // it is included in the count taken below.
    Ref<RenderTexture> texture(s->getMaskTexture());
    ASSERT_NE(texture.get(), nullptr);
    const unsigned held = texture->referenceCount();

    s->setUseMask(false);
    EXPECT_EQ(s->getMaskTexture(), nullptr);
    EXPECT_FALSE(s->hasClippingArea());
    // The sprite gives up exactly one reference; the pool's own stays.
    EXPECT_EQ(texture->referenceCount(), held - 1);
    EXPECT_TRUE(pool()->containsObject(texture.get()));

    s->setUseMask(true);
    FrameDriver::frame();
    EXPECT_EQ(s->getMaskTexture(), texture.get());
    s->setUseStencilMask(true);
    EXPECT_EQ(s->getMaskTexture(), nullptr);
    // Still one: turning the mask on again found the pooled 40 x 40 texture instead of adding a
    // second.
    EXPECT_EQ(pool()->count(), 1u);
}

TEST_F(NoloMaskSpriteTest, WhileRenderingTheSpriteHasNoParentAndItsTextureIsBusy) {
    NoloMaskSprite* s = textureMask(40, 40);
    DrawProbe* child = DrawProbe::create();
    DrawProbe* behind = DrawProbe::create();
    s->addChild(child);
    s->addChild(behind, -1);
    scene->addChild(s);
    FrameDriver::frame();

    // A second draw would mean that the child also went directly to the screen.
    EXPECT_EQ(child->draws, 1) << "drawn into the texture only";
    // The sprite hides its parent only for the pass; the check on the scene further down shows
    // that it is back afterwards.
    EXPECT_EQ(child->parentSeen, 0);
    EXPECT_EQ(child->busyWith, s);
    EXPECT_EQ(behind->draws, 1);
    EXPECT_EQ(behind->parentSeen, 1) << "a negative child is drawn on screen";
    // Null shows that the negative child is drawn outside the texture pass, when no sprite has
    // marked the texture as its own.
    EXPECT_EQ(behind->busyWith, nullptr);
    EXPECT_EQ(s->getParent(), scene);

    // A mask sprite inside one of the same size cannot draw into the texture
    // its parent is drawing into: it takes another.
    NoloMaskSprite* inner = textureMask(40, 40);
    s->addChild(inner);
    FrameDriver::frame();
    // Size alone does not decide here. The outer sprite's mark is set while its children are
    // drawn, so the inner one passes over that texture and a second of 40 x 40 joins the pool.
    ASSERT_NE(inner->getMaskTexture(), nullptr);
    EXPECT_NE(inner->getMaskTexture(), s->getMaskTexture());
    EXPECT_EQ(pool()->count(), 2u);
}

TEST_F(NoloMaskSpriteTest, TheStencilPassDrawsThePictureWithTheAlphaTestAndGivesTheProgramBack) {
    NoloMaskSprite* s = NoloMaskSprite::createWithSpriteFrameName("mask_opaque.png");
    ShaderProgram* alphaTest = program(ShaderCache::kPositionTextureColorAlphaTest);
    // A value left over from elsewhere: finding 0 after the frame proves that the pass set the
    // uniform itself.
    alphaTest->setUniform(ShaderCache::kAlphaValueUniform, 0.7f);
    DrawProbe* child = DrawProbe::create();
    s->addChild(child);
    scene->addChild(s);
    // The renderer's counter is a running total, so only the difference over the frame counts. The
    // probe submits nothing when drawn and does not add to it.
    const unsigned long drawn = Director::getInstance()->getRenderer()->nodesDrawn();
    FrameDriver::frame();

    EXPECT_EQ(Director::getInstance()->getRenderer()->nodesDrawn() - drawn, 1u) << "the picture, into the stencil";
    // Levels count from 0, with -1 for none, so the child was drawn inside the first stencil
    // level.
    EXPECT_EQ(child->level, 0);
    // Unlike the texture pass, the stencil pass leaves the sprite's parent visible.
    EXPECT_EQ(child->parentSeen, 1);
    EXPECT_EQ(alphaTest->getUniform(ShaderCache::kAlphaValueUniform), 0.f);
    EXPECT_EQ(s->getShaderProgram(), program(ShaderCache::kPositionTextureColor));
    EXPECT_EQ(NoloStencil::g_currentLayer, -1);
    // The stencil path asks for no render texture, so not even the pool has been created.
    EXPECT_EQ(pool(), nullptr);
}

TEST_F(NoloMaskSpriteTest, AClipNodeSwapsOnlyTheStandardProgramsOfItsMaskForThePass) {
    NoloClipNode* clip = NoloClipNode::create();
    // Differs from the 0 that the sprite test leaves in the same uniform, so the check below can
    // tell that the node's own threshold arrived.
    clip->setAlphaThreshold(0.25f);
    DrawProbe* behind = DrawProbe::create();
    Node* mask = Node::create();
    DrawProbe* plain = DrawProbe::create();
    DrawProbe* custom = DrawProbe::create();
    DrawProbe* shown = DrawProbe::create();
    ShaderProgram* standard = program(ShaderCache::kPositionTextureColor);
    // A program that is not from the cache. The swap must leave it alone, because the alpha test
    // could not stand in for what a custom program draws.
    ShaderProgram* own = ShaderProgram::create("void main() {}", "void main() {}");
    plain->setShaderProgram(standard);
    custom->setShaderProgram(own);
    shown->setShaderProgram(standard);
    mask->addChild(plain);
    mask->addChild(custom);
    // The order gives each child its part: -1 is drawn unclipped, 0 is the mask that goes into the
    // stencil, and 1 is the content shown through it.
    clip->addChild(behind, -1);
    clip->addChild(mask, 0);
    clip->addChild(shown, 1);
    scene->addChild(clip);
    FrameDriver::frame();

    ShaderProgram* alphaTest = program(ShaderCache::kPositionTextureColorAlphaTest);
    EXPECT_EQ(plain->programSeen, alphaTest);
    EXPECT_EQ(custom->programSeen, own);
    EXPECT_EQ(alphaTest->getUniform(ShaderCache::kAlphaValueUniform), 0.25f);
    // The probe noted the alpha test program during the pass, so the standard one here means that
    // it was restored and not that the swap never took place.
    EXPECT_EQ(plain->getShaderProgram(), standard) << "given back";
    EXPECT_EQ(custom->getShaderProgram(), own);
    EXPECT_EQ(shown->programSeen, standard);
    EXPECT_EQ(behind->level, -1) << "not clipped";
    // The level is already taken while the mask itself is being drawn.
    EXPECT_EQ(plain->level, 0);
    EXPECT_EQ(shown->level, 0);
    EXPECT_EQ(NoloStencil::g_currentLayer, -1);
}

TEST_F(NoloMaskSpriteTest, AClipNodeWithoutChildrenOrWithOnlyNegativeOnesDrawsNoMore) {
    NoloClipNode* empty = NoloClipNode::create();
    scene->addChild(empty);
    Renderer* r = Director::getInstance()->getRenderer();
    const unsigned long primitives = r->primitivesDrawn();
    FrameDriver::frame();
    EXPECT_EQ(r->primitivesDrawn() - primitives, 0u) << "no stencil level taken";

    NoloClipNode* behindOnly = NoloClipNode::create();
    DrawProbe* a = DrawProbe::create();
    DrawProbe* b = DrawProbe::create();
    behindOnly->addChild(a, -2);
    behindOnly->addChild(b, -1);
    scene->addChild(behindOnly);
    FrameDriver::frame();
    // Exactly one draw each: with no mask among the children, the negative ones must be neither
    // lost nor drawn twice.
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    EXPECT_EQ(a->level, -1);
    EXPECT_EQ(NoloStencil::g_currentLayer, -1);
}

// The second child (4 x 4 at a scale of 45 x 25) reaches from x 160 to 340 of
// the 300 x 100 sprite.
TEST_F(NoloMaskSpriteTest, HitTestsAreCutByAMaskSpriteWithTheMaskOnButNotByAClipNode) {
    Node* masks = LayoutReader::create()->read("layouts/toolkit/mask_sprite.ccbi");
    ASSERT_NE(masks, nullptr) << log.dump();
    auto* mask = dynamic_cast<NoloMaskSprite*>(masks->getChildByTag(1));
    ASSERT_NE(mask, nullptr);
    Node* reaching = mask->getChildByTag(3);
    // The points are in the child's own space. Local x 3 lies at 160 + 3 * 45 = 295, inside the
    // width of 300, while 3.5 lies at 317.5: still within the 4 wide child, but cut off by the
    // sprite.
    EXPECT_FALSE(reaching->checkClipped(Point(3, 2))) << "at x 295";
    EXPECT_TRUE(reaching->checkClipped(Point(3.5f, 2))) << "at x 317, past the picture";
    mask->setUseMask(false);
    // The same point counts as soon as the mask is off, so the cut depends on the flag and not
    // merely on the parent's size.
    EXPECT_FALSE(reaching->checkClipped(Point(3.5f, 2)));

    Node* clips = LayoutReader::create()->read("layouts/toolkit/clip_node.ccbi");
    ASSERT_NE(clips, nullptr) << log.dump();
    Node* front = clips->getChildByTag(1)->getChildByTag(4);
    // A clip node limits what is drawn, not what can be hit, so even a point outside the child
    // itself is not reported as clipped.
    EXPECT_FALSE(front->checkClipped(Point(3.9f, 3.9f))) << "far outside the mask's picture";
    EXPECT_FALSE(front->checkClipped(Point(-50, -50)));
}
