#pragma once

#include "engine/scene/Transition.h"

namespace engine {
class RenderTexture;
}

// The toolkit's cross-fade: it takes a picture of the outgoing scene, lets
// that scene go at once (so its pictures can be freed before the fade), and
// fades the picture out over a picture of the incoming scene.
class NoloTransition_CrossFade : public engine::TransitionScene {
public:
    static constexpr int kLayerTag = static_cast<int>(0xFADEFADE);

    static NoloTransition_CrossFade* create(float duration, engine::Scene* scene);
    ~NoloTransition_CrossFade() override;

    void onEnter() override;
    void onExit() override;
    // The layer of pictures draws everything.
    void draw() override {}

private:
    engine::RenderTexture* makePicture() const;
};
