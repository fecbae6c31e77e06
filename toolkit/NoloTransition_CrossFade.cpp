#include "NoloTransition_CrossFade.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

using namespace engine;

NoloTransition_CrossFade* NoloTransition_CrossFade::create(float duration, Scene* scene) {
    auto* t = new NoloTransition_CrossFade();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

NoloTransition_CrossFade::~NoloTransition_CrossFade() = default;

RenderTexture* NoloTransition_CrossFade::makePicture() const {
    Size size = Director::getInstance()->getWinSize();
    RenderTexture* picture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                                   PixelFormat::RGBA8888, DepthStencilFormat::Depth24Stencil8);
    if (!picture) return nullptr;
    Point centre(size.width / 2, size.height / 2);
    // The picture's box covers the screen; its sprite sits in the middle of
    // that box, or the picture would be drawn half a screen down and left.
    picture->getSprite()->setAnchorPoint(Point(0.5f, 0.5f));
    picture->getSprite()->setPosition(centre);
    picture->setAnchorPoint(Point(0.5f, 0.5f));
    picture->setPosition(centre);
    return picture;
}

void NoloTransition_CrossFade::onEnter() {
    TransitionScene::onEnter();

    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    RenderTexture* outPicture = makePicture();
    if (!layer || !outPicture) {
        finish();
        return;
    }
    if (outScene_) {
        outPicture->begin();
        outScene_->visit();
        outPicture->end();
    }
    outPicture->getSprite()->getTexture()->setAntiAliasTexParameters();

    // The outgoing scene leaves now; under the clean-up flag the transition
    // lets go of it at once.
    if (outScene_) {
        outScene_->onExit();
        if (Director::getInstance()->isSendCleanupToScene()) {
            outScene_->cleanup();
            dropOutScene();
        }
    }
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();

    RenderTexture* inPicture = makePicture();
    if (!inPicture) {
        // Without the second picture there is nothing to fade to: the
        // outgoing scene is gone already, so end with the incoming one.
        log(LogLevel::Warn, "NoloTransition_CrossFade", "no picture of the incoming scene");
        finish();
        return;
    }
    inPicture->begin();
    inScene_->visit();
    inPicture->end();
    inPicture->getSprite()->getTexture()->setAntiAliasTexParameters();

    inPicture->getSprite()->setBlendFunc(BlendFunc{blend::kOne, blend::kOne});
    outPicture->getSprite()->setBlendFunc(BlendFunc{blend::kSrcAlpha, blend::kOneMinusSrcAlpha});
    layer->addChild(inPicture);
    layer->addChild(outPicture);
    inPicture->getSprite()->setOpacity(255);
    outPicture->getSprite()->setOpacity(255);

    outPicture->getSprite()->runAction(Sequence::create(
        {FadeTo::create(duration_, 0), CallFunc::create(this, selCallFunc(&NoloTransition_CrossFade::hideOutShowIn)),
         CallFunc::create(this, selCallFunc(&NoloTransition_CrossFade::finish))}));
    addChild(layer, 2, kLayerTag);
}

void NoloTransition_CrossFade::onExit() {
    removeChildByTag(kLayerTag, false);
    TransitionScene::onExit();
}
