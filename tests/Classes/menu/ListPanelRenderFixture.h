#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ListPanelFixture.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"

namespace testsupport {

// The menu of ListPanelTest drawn with the GL renderer on the shared
// headless context, 1136 x 640 pixels, with some frames made solid colours
// so that where they are drawn shows.
class ListPanelRenderTest : public ListPanelTest {
protected:
    struct SolidFrame {
        const char* name;
        engine::Color4B colour;
        int width, height;
    };
    // The frames made solid, and the sheets they came from (read again by
    // the next screens).
    virtual std::vector<SolidFrame> solidFrames() const = 0;
    virtual std::vector<const char*> sheets() const = 0;

    void SetUp() override {
        ListPanelTest::SetUp();
        ASSERT_NE(sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(sharedGLContext()->resize(1136, 640));
        engine::Director::getInstance()->setRenderer(std::make_unique<engine::GLRenderer>());
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const SolidFrame& frame : solidFrames()) {
            const engine::Color4B solid = frame.colour;
            frames->removeSpriteFrameByName(frame.name);
            frames->addSpriteFrame(
                engine::SpriteFrame::create(makeTexture(frame.width, frame.height, [solid](int, int) { return solid; }),
                                            engine::Rect(0, 0, static_cast<float>(frame.width),
                                                         static_cast<float>(frame.height))),
                frame.name);
        }
    }
    void TearDown() override {
        ListPanelTest::TearDown();
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const SolidFrame& frame : solidFrames()) frames->removeSpriteFrameByName(frame.name);
        for (const char* sheet : sheets()) frames->removeSpriteFramesFromFile(sheet);
    }
    engine::GLRenderer* gl() const {
        return static_cast<engine::GLRenderer*>(engine::Director::getInstance()->getRenderer());
    }
};

}  // namespace testsupport
