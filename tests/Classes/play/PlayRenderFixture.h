#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "GameLayer.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/GLTest.h"
#include "support/jvm/PlayDriver.h"

// The play screen drawn with the GL renderer on the test process's shared
// headless context, onto a 1136 x 640 surface (one pixel a design point).
class PlayRenderTest : public testsupport::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        ASSERT_EQ(engine::GLContext::current(), testsupport::sharedGLContext());
        engine::Director::getInstance()->setRenderer(std::make_unique<engine::GLRenderer>());
    }

    engine::GLRenderer* gl() const {
        return static_cast<engine::GLRenderer*>(engine::Director::getInstance()->getRenderer());
    }
    // The screen's pixel under a point of the play field, as drawn last.
    engine::Color4B pixelOnField(const engine::Point& point) const {
        const engine::Point design = layer()->convertToWorldSpace(point);
        auto* d = engine::Director::getInstance();
        const engine::Point off = d->getViewOffset();
        return gl()->readPixel(static_cast<int>(std::floor(design.x * d->getViewScaleX() + off.x)),
                               static_cast<int>(std::floor(design.y * d->getViewScaleY() + off.y)));
    }
    // The colour of a frame of a sheet at an offset from its middle (y up).
    static engine::Color4B framePixel(const std::string& sheet, const std::string& frame, int dx = 0, int dy = 0) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        engine::Image image;
        if (!f || !image.initWithFile(sheet)) return engine::Color4B(0, 0, 0, 0);
        const engine::Rect& r = f->getRectInPixels();
        const int x = static_cast<int>(r.getMidX()) + dx;
        const int y = static_cast<int>(r.getMidY()) - dy;
        const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
    // The screen as drawn last, as a PNG without alpha.
    static bool saveScreenshot(const std::string& path) {
        engine::Image image;
        return engine::GLContext::current() && engine::GLContext::current()->readPixels(image) &&
               image.saveToPNG(path, false);
    }
};
