/*
 * Runs one scene's replacement by another as a scene of its own, which holds a reference to both
 * while it draws them. onEnter starts the incoming scene, a subclass animates, and finish resets
 * both scenes and asks the Director to replace the transition with the incoming one. onExit then
 * retires the outgoing scene and tells the incoming one that the change is over.
 */
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* inScene) {
    auto* t = new TransitionScene();
    if (!t->initWithDuration(duration, inScene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

TransitionScene::~TransitionScene() {
    safeRelease(inScene_);
    safeRelease(outScene_);
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    // A negative duration becomes 0.
    duration_ = std::max(0.f, duration);
    assignRetained(inScene_, inScene);
    return true;
}

void TransitionScene::setOutScene(Scene* out) { assignRetained(outScene_, out); }

void TransitionScene::dropOutScene() { releaseAndNull(outScene_); }

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_) outScene_->onExitTransitionDidStart();
    if (inScene_) inScene_->onEnter();
}

void TransitionScene::onExit() {
    Ref keep(this);
    Scene::onExit();
    // The incoming scene gets no onExit here, since it goes on running after the transition.
    if (outScene_) {
        // A subclass may have sent it onExit already.
        if (outScene_->isRunning()) outScene_->onExit();
        if (Director::getInstance()->isSendCleanupToScene()) outScene_->cleanup();
        releaseAndNull(outScene_);
    }
    if (inScene_) inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // onExit nulls outScene_, so a cleanup that follows it does not reach that scene a second
    // time.
    if (outScene_ && Director::getInstance()->isSendCleanupToScene()) outScene_->cleanup();
}

void TransitionScene::draw() {
    if (inSceneOnTop_) {
        if (outScene_) outScene_->visit();
        if (inScene_) inScene_->visit();
    } else {
        if (inScene_) inScene_->visit();
        if (outScene_) outScene_->visit();
    }
}

void TransitionScene::hideOutShowIn() {
    if (inScene_) inScene_->setVisible(true);
    if (outScene_) outScene_->setVisible(false);
}

void TransitionScene::finish() {
    // The end must be handled once, or the Director would be asked to replace the scene again.
    if (finished_) return;
    finished_ = true;
    if (inScene_) {
        inScene_->setVisible(true);
        inScene_->setPosition(Point(0, 0));
        inScene_->setScale(1.f);
        inScene_->setRotation(0.f);
    }
    if (outScene_) {
        outScene_->setVisible(false);
        outScene_->setPosition(Point(0, 0));
        outScene_->setScale(1.f);
        outScene_->setRotation(0.f);
    }
    if (inScene_) Director::getInstance()->replaceScene(inScene_);
}

// ---- cross-fade ----

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* inScene) {
    auto* t = new TransitionCrossFade();
    if (!t->initWithDuration(duration, inScene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionCrossFade::onEnter() {
    TransitionScene::onEnter();
    progress_ = 0.f;
    // Shared, so copies of the callback add to one sum.
    auto elapsed = std::make_shared<double>(0.0);
    Director::getInstance()->getScheduler()->schedule(
        [this, elapsed](float dt) {
            *elapsed += dt;
            float d = getDuration();
            // With a duration of 2, an elapsed 0.5 gives 0.25. A zero duration gives 1 and
            // finishes on the first tick.
            progress_ = d > 0 ? static_cast<float>(std::min(1.0, *elapsed / d)) : 1.f;
            // The tolerance ends the fade on the tick where rounding leaves the sum just short of
            // the duration.
            if (*elapsed + 1e-4 >= d) {
                Director::getInstance()->getScheduler()->unschedule("crossfade", this);
                finish();
            }
        },
        this, 0.f, Scheduler::kRepeatForever, 0.f, "crossfade");
}

}  // namespace engine
