/*
 * Draws a sprite whose picture cuts out its children, by one of two paths that visit chooses each
 * frame. The stencil path draws the picture into the stencil and then the children through it. The
 * texture path first draws the children and the picture into a pooled render texture, and draw
 * then shows that texture. A pooled texture's user data marks it as busy during a pass, and its
 * LastMaskSprite records whose image it holds. The setters only drop the texture or mark it dirty;
 * the work waits for the next visit.
 */
#include "NoloMaskSprite.h"

#include <cstdint>

#include "NoloStencil.h"
#include "NoloUtil.h"
#include "engine/base/Containers.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::RenderTexture;
using engine::ShaderCache;
using engine::Size;

bool NoloMaskSprite::g_UseStencilByDefault = true;

namespace {

constexpr const char* kLastMaskSpriteKey = "@lastMaskSprite";

// Which mask sprite drew into a pooled texture last, by its serial, so a
// new sprite made where a destroyed one lived is not taken for it.
class LastMaskSprite : public engine::Object {
public:
    bool init() { return true; }
    std::uint64_t sprite = 0;
};

// The mark is attached to the texture itself, so every sprite that takes the texture from the pool
// sees the same one. It is made on first use.
LastMaskSprite* lastMaskSprite(RenderTexture* texture) {
    auto* mark = dynamic_cast<LastMaskSprite*>(texture->getUserObject(kLastMaskSpriteKey));
    if (!mark) {
        mark = engine::createAutoreleased<LastMaskSprite>();
        texture->setUserObject(kLastMaskSpriteKey, mark);
    }
    return mark;
}

engine::Array* sharedRenderTextureArray() {
    engine::Dictionary* shared = engine::Director::getInstance()->getSharedObjects();
    auto* pool = dynamic_cast<engine::Array*>(shared->objectForKey(NoloMaskSprite::kSharedRenderTextureArrayKey));
    if (!pool) {
        pool = engine::Array::create();
        shared->setObject(pool, NoloMaskSprite::kSharedRenderTextureArrayKey);
    }
    return pool;
}

bool sameIntegerSize(const Size& a, int width, int height) {
    return static_cast<int>(a.width) == width && static_cast<int>(a.height) == height;
}

// Runs one of the init forms on a new sprite. On failure the sprite is deleted and null returned;
// on success it is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent.
template <typename Init>
NoloMaskSprite* make(Init init) {
    auto* sprite = new NoloMaskSprite();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

// ---- creation ----

NoloMaskSprite* NoloMaskSprite::create() {
    return make([](NoloMaskSprite* s) { return s->init(); });
}

NoloMaskSprite* NoloMaskSprite::create(const std::string& file) {
    return createWithTexture(engine::TextureCache::getInstance()->addImage(file));
}

NoloMaskSprite* NoloMaskSprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(engine::TextureCache::getInstance()->addImage(file), rect);
}

NoloMaskSprite* NoloMaskSprite::createWithTexture(engine::Texture* texture) {
    if (!texture) return nullptr;
    return make([texture](NoloMaskSprite* s) { return s->initWithTexture(texture); });
}

NoloMaskSprite* NoloMaskSprite::createWithTexture(engine::Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    return make([texture, &rect](NoloMaskSprite* s) { return s->initWithTexture(texture, rect); });
}

NoloMaskSprite* NoloMaskSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make([frame](NoloMaskSprite* s) { return s->initWithSpriteFrame(frame); });
}

NoloMaskSprite* NoloMaskSprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

NoloMaskSprite::~NoloMaskSprite() {
    dropMaskTexture();
}

// ---- settings ----

void NoloMaskSprite::setUseMask(bool use) {
    useMask = use;
    if (use)
        maskDirty = true;
    else
        dropMaskTexture();
}

void NoloMaskSprite::setClearStart(bool clear) {
    clearStart = clear;
}

void NoloMaskSprite::setUseStencilMask(bool use) {
    useStencilMask = use;
    if (use) dropMaskTexture();
}

void NoloMaskSprite::setTexture(engine::Texture* texture) {
    Sprite::setTexture(texture);
    maskDirty = true;
}

void NoloMaskSprite::setDisplayFrame(engine::SpriteFrame* frame) {
    Sprite::setDisplayFrame(frame);
    maskDirty = true;
}

void NoloMaskSprite::setTextureRect(const Rect& rect) {
    Sprite::setTextureRect(rect);
    maskDirty = true;
}

void NoloMaskSprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    maskDirty = true;
}

void NoloMaskSprite::dropMaskTexture() {
    // Only this sprite's reference goes; the pool still holds the texture for others. A null
    // maskTexture makes chooseMaskTexture search again, whether or not the sprite is dirty.
    maskTexture = nullptr;
}

// ---- tree ----

Node* NoloMaskSprite::getParent() const {
    // renderMask sets the flag around its pass. Without it, a transform computed up through the
    // parents would include the sprite's place on the screen, which has no meaning inside the
    // texture.
    return renderingMask ? nullptr : Sprite::getParent();
}

bool NoloMaskSprite::checkClipped(const Point& p) const {
    const Size& size = getContentSize();
    // With the mask on and a content size of 100 by 50, the point (120, 10) is cut at once, while
    // (50, 10) is passed on to Node.
    if (hasClippingArea() && !Rect(0, 0, size.width, size.height).containsPoint(p)) return true;
    return Node::checkClipped(p);
}

// ---- drawing ----

bool NoloMaskSprite::isStencilMode() const {
    if (useStencilMask) return true;
    // A single sprite to shape is cut through the stencil too.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->getZOrder() >= 0)
            return i + 1 == children_.size() && dynamic_cast<engine::Sprite*>(children_[i]) != nullptr;
    return false;
}

void NoloMaskSprite::visit() {
    if (!isVisible()) return;
    beforeDraw();
    if (isStencilMode()) {
        visitWithStencil();
    } else {
        // The texture is filled before this node's matrix is pushed, as the pass sets up a matrix
        // of its own.
        if (useMask) renderMask();
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        renderer->pushMatrix();
        renderer->multMatrix(nodeToParentTransform());
        // The index returned is where the remaining children start, so the loop below carries on
        // from there.
        std::size_t i = NoloUtil::visitChildrenBelowZero(this);
        draw();
        // With the mask on, these children are already in the texture that draw has just shown;
        // visiting them again would paint them uncut over it.
        if (!useMask)
            for (; i < children_.size(); ++i)
                children_[i]->visit();
        renderer->popMatrix();
    }
    afterDraw();
}

void NoloMaskSprite::visitWithStencil() {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->pushMatrix();
    renderer->multMatrix(nodeToParentTransform());
    std::size_t i = NoloUtil::visitChildrenBelowZero(this);

    NoloStencil stencil;
    // If no stencil level can be begun, neither the picture nor the children from i onward are
    // drawn, but the matrix is still popped below.
    if (stencil.begin_before_draw_mask()) {
        engine::ShaderProgram* alphaTest =
            ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColorAlphaTest);
        // Kept so that the sprite's own program can be put back once the mask is drawn.
        engine::Ref<engine::Object> previous(getShaderProgram());
        if (alphaTest) {
            alphaTest->setUniform(ShaderCache::kAlphaValueUniform, 0.f);
            setShaderProgram(alphaTest);
        }
        // The base draw is called directly because this class's draw would show the render
        // texture, or nothing, when useMask is on.
        Sprite::draw();
        setShaderProgram(previous);
        stencil.process_before_draw_child();
        for (; i < children_.size(); ++i)
            children_[i]->visit();
        stencil.end();
    }
    renderer->popMatrix();
}

bool NoloMaskSprite::chooseMaskTexture() {
    // A texture another sprite is drawing into now (one mask sprite inside
    // another) cannot take this one's pass as well.
    const bool usable = maskTexture && !maskTexture->getUserData();
    if (!maskDirty && usable) return true;
    const Size& size = getContentSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // A dirty sprite whose integer size is unchanged keeps its texture. Fractions are cut off, so
    // 100.7 by 50.2 matches a texture of 100 by 50.
    if (usable && sameIntegerSize(maskTexture->getContentSize(), width, height)) return true;

    engine::Array* pool = sharedRenderTextureArray();
    RenderTexture* chosen = nullptr;
    for (engine::Object* entry : *pool) {
        auto* texture = dynamic_cast<RenderTexture*>(entry);
        // User data is set only while a sprite is drawing into the texture, so an idle one of the
        // right size can be shared even if another sprite still refers to it.
        if (texture && !texture->getUserData() && sameIntegerSize(texture->getContentSize(), width, height)) {
            chosen = texture;
            break;
        }
    }
    if (!chosen) {
        chosen = RenderTexture::create(width, height);
        if (chosen) {
            // Later searches compare this content size, so it is set to exactly the whole numbers
            // used for the request.
            chosen->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
            pool->addObject(chosen);
        }
    }
    maskTexture = chosen;
    return maskTexture != nullptr;
}

void NoloMaskSprite::renderMask() {
    if (!chooseMaskTexture()) return;
    // Held for the pass: a child could let the sprite's own reference go.
    engine::Ref<RenderTexture> texture(maskTexture);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();

    renderingMask = true;
    // Marks the texture as busy, so a mask sprite among the children picks another one for its own
    // pass.
    texture->setUserData(this);
    // A texture shared with another mask sprite holds that sprite's picture.
    LastMaskSprite* last = lastMaskSprite(texture);
    // Without clearStart, a sprite that was also the last to use the texture draws over its own
    // earlier image instead of starting from an empty one.
    if (clearStart || last->sprite != objectId())
        texture->beginWithClear(0, 0, 0, 0);
    else
        texture->begin();
    last->sprite = objectId();
    // The screen's scissor rectangle means nothing inside the texture.
    const bool scissor = renderer->isScissorEnabled();
    if (scissor) renderer->disableScissor();
    renderer->pushMatrix();
    renderer->multMatrix(texture->nodeToParentTransform());

    // Children below zero are left out here, since visit draws them straight to the screen.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->getZOrder() >= 0) children_[i]->visit();
    if (texture_) texture_->setAntiAliasTexParameters();
    // What the children drew, multiplied by the picture's alpha.
    const engine::BlendFunc blend = getBlendFunc();
    // The source adds nothing and the target is scaled by the source's alpha: a child value of 0.8
    // under a picture alpha of 0.5 becomes 0.4, and under alpha 0 it vanishes. This has to come
    // after the children, which are the target.
    setBlendFunc(engine::BlendFunc{engine::blend::kZero, engine::blend::kSrcAlpha});
    Sprite::draw();
    setBlendFunc(blend);

    renderer->popMatrix();
    texture->end();
    if (scissor) renderer->enableScissor();
    maskDirty = false;
    // Released only after the pass has ended, so no other sprite can take the texture halfway
    // through.
    texture->setUserData(nullptr);
    if (engine::Texture* picture = texture->getTexture()) picture->setAntiAliasTexParameters();
    renderingMask = false;
}

void NoloMaskSprite::draw() {
    if (!useMask) {
        Sprite::draw();
        return;
    }
    // There is no texture when none could be made, and then nothing is shown in the sprite's
    // place.
    if (!maskTexture) return;
    engine::Sprite* picture = maskTexture->getSprite();
    if (!picture) return;
    // The texture's sprite is flipped, as its rows run from the bottom.
    picture->setBlendFunc(getBlendFunc());
    picture->draw();
}
