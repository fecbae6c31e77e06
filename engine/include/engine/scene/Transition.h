#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// A scene that shows the change from an outgoing to an incoming scene over a
// duration. At its start the outgoing scene gets onExitTransitionDidStart and
// the incoming one onEnter; at its end (finish) the director makes the
// incoming scene the running one, sending the outgoing scene onExit (then
// clean-up and release) and the incoming one onEnterTransitionDidFinish.
// A subclass may drop the outgoing scene early (dropOutScene); every step
// here then skips it.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* inScene);
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* inScene);

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    // Ends the transition: hides the outgoing scene, shows the incoming one
    // and asks the director to make it the running scene.
    virtual void finish();
    virtual void hideOutShowIn();

    // For a subclass that has already sent the outgoing scene onExit,
    // cleaned it up and released it.
    void dropOutScene();
    // Set by the director when the transition becomes the running scene.
    void setOutScene(Scene* out);

    // Whether the incoming scene is drawn over the outgoing one.
    bool isInSceneOnTop() const { return inSceneOnTop_; }

protected:
    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.f;
    bool inSceneOnTop_ = true;
    bool finished_ = false;
};

// Fades the outgoing scene's picture out over the incoming scene.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* inScene);
    void onEnter() override;
    // 0 at the start, 1 at the end: how far the fade has gone.
    float getProgress() const { return progress_; }
    void setProgress(float p) { progress_ = p; }

private:
    void finishStep() { finish(); }
    float progress_ = 0.f;
};

}  // namespace engine
