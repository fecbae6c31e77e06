/*
 * Builds a layer of one plain colour and hands it to the renderer when drawn. The creators that
 * take a colour, and init(), all end in the three-argument initWithColor(), which sets the shader,
 * the colour and the size. When no size is given the layer takes the window's size at that moment
 * and does not follow later changes by itself.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionColor));
    // Alpha is kept apart as the opacity: Color4B(255, 0, 0, 128) becomes pure red with opacity
    // 128.
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw() { Director::getInstance()->getRenderer()->drawNode(this); }

}  // namespace engine
