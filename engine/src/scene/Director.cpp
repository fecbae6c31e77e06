/*
 * Runs the game: owns the scene stack, the services and the view scaling, and drives each frame.
 * Scene calls such as pushScene() merely record nextScene_; the switch happens in runFrame(),
 * between the scheduler tick and drawing. The stack, nextScene_ and runningScene_ each hold their
 * own reference, and setNextScene() moves the one in nextScene_ to runningScene_. Other threads
 * hand work over through GameThreadQueue, which is drained at the start of a frame. reset() takes
 * all of this back to starting values.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Scheduler.h"
#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/text/TextMetrics.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Alert.h"
#include "engine/ui/EditBox.h"

namespace engine {

// ---- game-thread queue ----

void GameThreadQueue::post(std::function<void()> fn) {
    // An empty std::function would throw when drain() calls it, so it is dropped here.
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
}

std::size_t GameThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping under the lock and calling outside it lets a function post more work without
        // deadlock. What it posts goes into the fresh queue and waits for the next drain.
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
    return batch.size();
}

// Functions already taken by a running drain() are not counted.
std::size_t GameThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

// ---- director ----

Director* Director::getInstance() {
    // Never destroyed: nodes may still reach it during static teardown.
    static Director* director = new Director();
    return director;
}

// Runs inside the static initialisation of getInstance(), so nothing constructed here may call
// getInstance() itself.
Director::Director()
    : scheduler_(new Scheduler()),
      renderer_(new Renderer()),
      notifications_(new NotificationCenter()),
      touchDispatcher_(new TouchDispatcher()),
      keypadDispatcher_(new KeypadDispatcher()) {
    sharedObjects_ = Dictionary::create();
    sharedObjects_->retain();
}

ActionManager* Director::getActionManager() const { return scheduler_->getActionManager(); }

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // A null argument installs a plain Renderer, so renderer_ can be used without a check.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<Renderer>();
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(runningScene_) != nullptr; }

void Director::runWithScene(Scene* scene) {
    // Meant for the first scene; once one is running the call is ignored.
    if (!scene || runningScene_) return;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // The replaced scene will not come back from the stack, so it is cleaned up when it leaves.
    sendCleanupToScene_ = true;
    assignRetained(sceneStack_.back(), scene);
    assignRetained(nextScene_, scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene stays on the stack and will return, so it leaves the stage without
    // cleanup.
    sendCleanupToScene_ = false;
    scene->retain();
    sceneStack_.push_back(scene);
    assignRetained(nextScene_, scene);
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    Scene* top = sceneStack_.back();
    sceneStack_.pop_back();
    // This drops the stack's reference. If the scene is running, runningScene_ still holds
    // another, which keeps it alive until the switch.
    top->release();
    if (sceneStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    assignRetained(nextScene_, sceneStack_.back());
}

void Director::setNextScene() {
    // From here the pending reference must end up in runningScene_ or be released, on every path.
    Scene* next = nextScene_;
    nextScene_ = nullptr;  // we now own its reference
    Scene* old = runningScene_;
    // Happens when a scene is pushed and popped again within one frame. The running scene already
    // has its reference, so the second is given back and no callbacks are sent.
    if (next == old) {
        safeRelease(next);
        return;
    }
    auto* newTransition = dynamic_cast<TransitionScene*>(next);
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);

    if (oldTransition && oldTransition->getInScene() == next) {
        // The end of a transition: the incoming scene is already on stage.
        runningScene_ = next;
        // The incoming scene gets no onEnter() here, as the transition has already brought it in.
        oldTransition->onExit();
        oldTransition->cleanup();
        oldTransition->release();
        return;
    }

    if (oldTransition) {
        // Replaced during a transition: end it, then replace what came in.
        Scene* in = oldTransition->getInScene();
        // Taken before the transition is released, which might otherwise drop the last reference.
        // It stands in for the reference runningScene_ held, and the code below releases it
        // through old.
        in->retain();
        runningScene_ = in;
        oldTransition->onExit();
        oldTransition->cleanup();
        oldTransition->release();
        old = in;
    }

    if (newTransition) {
        // The transition takes the outgoing scene and sends its callbacks.
        newTransition->setOutScene(old);
        runningScene_ = next;
        // Released after setOutScene(), so the scene is still alive when the transition receives
        // it.
        if (old) old->release();
        newTransition->onEnter();
        return;
    }

    runningScene_ = next;
    // The incoming screen shows before the outgoing one leaves.
    if (old) old->onExitTransitionDidStart();
    next->onEnter();
    if (old) {
        old->onExit();
        // The flag is false after a push, so the covered scene keeps what cleanup() would remove.
        if (sendCleanupToScene_) old->cleanup();
        old->release();
    }
    next->onEnterTransitionDidFinish();
}

// ---- sizes ----

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    // The design size is unchanged but the scales depend on the frame size, so they are worked out
    // again.
    setDesignResolutionSize(winSize_.width, winSize_.height, policy_);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    winSize_ = Size(width, height);
    policy_ = policy;
    float sx = frameSize_.width / width;
    float sy = frameSize_.height / height;
    // For a 1920x1080 frame and a 960x640 design, sx is 2 and sy is 1.6875. NoBorder takes 2 and
    // crops vertically, ShowAll takes 1.6875 and leaves side bars, and ExactFit uses 2 across and
    // 1.6875 down.
    switch (policy) {
        case ResolutionPolicy::NoBorder:
            scale_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scale_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            scale_ = sx;
            break;
    }
    // A frame size of zero would give a zero scale, and later code divides by it.
    if (scale_ <= 0) scale_ = 1.f;
    scaleX_ = scaleY_ = scale_;
    if (policy == ResolutionPolicy::ExactFit && sy > 0) scaleY_ = sy;
}

// Negative where the scaled design is larger than the frame: in the 1920x1080 NoBorder case y is
// (1080 - 1280) / 2 = -100.
Point Director::getViewOffset() const {
    return Point((frameSize_.width - winSize_.width * scaleX_) / 2.f,
                 (frameSize_.height - winSize_.height * scaleY_) / 2.f);
}

Rect Director::getViewPortRect() const {
    return Rect(getViewOffset(), Size(winSize_.width * scaleX_, winSize_.height * scaleY_));
}

Size Director::getWinSizeInPixels() const { return Size(winSize_.width * scale_, winSize_.height * scale_); }

// Only NoBorder crops the design. In that same case 1920x1080 over a scale of 2 leaves 960x540 of
// the 640 units of height visible.
Size Director::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return winSize_;
    return Size(frameSize_.width / scale_, frameSize_.height / scale_);
}

// Half of what is cropped, in design units: (640 - 540) / 2 = 50, so the visible part starts at y
// = 50.
Point Director::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return Point();
    Size visible = getVisibleSize();
    return Point((winSize_.width - visible.width) / 2.f, (winSize_.height - visible.height) / 2.f);
}

Point Director::pixelToView(const Point& pixel) const {
    // The design area is centred on the surface.
    const Point offset = getViewOffset();
    // Undoes the offset and then the scale. With an offset of -100 and a scale of 2, pixel y = 0
    // becomes 50, matching the visible origin.
    return Point((pixel.x - offset.x) / scaleX_, (pixel.y - offset.y) / scaleY_);
}

// ---- frame loop ----

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    // The first frame after a stop gets a delta of 0, so actions do not jump ahead by the time
    // spent stopped. Calling this while already animating changes nothing.
    if (!animating_) nextDeltaZero_ = true;
    animating_ = true;
}

void Director::pause() { paused_ = true; }

void Director::resume() {
    if (paused_) nextDeltaZero_ = true;
    paused_ = false;
}

void Director::runFrame(float dt) {
    // Both queues are drained even when animation is stopped, so posted work and input are not
    // held back.
    gameThread_.drain();
    input_.drain();
    if (animating_) {
        if (nextDeltaZero_) {
            dt = 0.f;
            nextDeltaZero_ = false;
        }
        lastDt_ = std::max(0.f, dt);
        // Pausing skips just the scheduler. Scene changes and drawing go on.
        if (!paused_) scheduler_->tick(lastDt_);
        // Comes after the tick, so a scene requested during an update is drawn in this same frame,
        // and no scene is swapped out in the middle of its own update.
        if (nextScene_) setNextScene();
        drawScene();
        ++totalFrames_;
    }
    // Done last, so autoreleased objects made during the frame live until drawing is over.
    ReleasePool::bottom().drain();
}

void Director::mainLoop() {
    using namespace std::chrono;
    long long now = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    // The first call has no earlier time and passes 0. Later ones turn microseconds into seconds:
    // 16667 becomes about 0.0167.
    float dt = lastFrameMicros_ == 0 ? 0.f : static_cast<float>(now - lastFrameMicros_) / 1e6f;
    lastFrameMicros_ = now;
    runFrame(dt);
}

void Director::drawScene() {
    renderer_->beginFrame();
    if (runningScene_) runningScene_->visit();
    renderer_->endFrame();
}

void Director::onGLContextRecreated() {
    // The GL names of the old context are gone: forget them, make the
    // programs (which the primitives draw with too) and textures again, let
    // observers rebuild their own, then the default GL values.
    renderer_->invalidateState();
    ShaderCache::getInstance()->reloadDefaultShaders();
    TextureCache::getInstance()->reloadAllTextures();
    notifications_->postNotification(NotificationCenter::kComeToForeground);
    renderer_->setDefaultState();
}

void Director::reset() {
    Scene* running = runningScene_;
    // Cleared before the callbacks run, so code called from them finds no running scene.
    runningScene_ = nullptr;
    if (running) {
        // Both scenes of a transition may be on stage at this point. Each is taken off before the
        // transition itself, and the isRunning() checks avoid a second onExit().
        if (auto* t = dynamic_cast<TransitionScene*>(running)) {
            if (Scene* in = t->getInScene()) {
                if (in->isRunning()) in->onExit();
                in->cleanup();
            }
            if (Scene* out = t->getOutScene()) {
                if (out->isRunning()) out->onExit();
                out->cleanup();
            }
        }
        if (running->isRunning()) running->onExit();
        running->cleanup();
        running->release();
    }
    releaseAndNull(nextScene_);
    for (Scene* s : sceneStack_) {
        // The running scene is usually on the stack as well, so cleanup() has to bear being called
        // twice.
        s->cleanup();
        s->release();
    }
    sceneStack_.clear();
    scheduler_->unscheduleAll();
    scheduler_->getActionManager()->removeAllActions();
    scheduler_->setTimeScale(1.f);
    // Draining runs the pending functions instead of discarding them, so it comes before the
    // notification centre and renderer are replaced.
    gameThread_.drain();
    input_.drain();
    touchDispatcher_->reset();
    keypadDispatcher_->reset();
    EditBoxHost::reset();
    sharedObjects_->removeAllObjects();
    notifications_ = std::make_unique<NotificationCenter>();
    renderer_ = std::make_unique<Renderer>();
    // Objects freed here may call the renderer from their destructors, so the new one is already
    // in place.
    ReleasePool::bottom().drain();
    // The caches and services a new process starts without.
    SpriteFrameCache::getInstance()->reset();
    TextureCache::getInstance()->reset();
    ShaderCache::getInstance()->reset();
    LayoutReader::purgeCache();
    AudioEngine::getInstance()->reset();
    Alert::clear();
    TextMetrics::set(nullptr);
    TextMetrics::resetFontAliases();
    frameSize_ = Size(1136, 640);
    winSize_ = Size(1136, 640);
    policy_ = ResolutionPolicy::NoBorder;
    scale_ = scaleX_ = scaleY_ = 1.f;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60.0;
    projection_ = Projection::TwoD;
    pixelFormat_ = PixelFormat::RGBA8888;
    pvrPremultiplied_ = false;
    animating_ = true;
    paused_ = false;
    nextDeltaZero_ = false;
    endRequested_ = false;
    sendCleanupToScene_ = false;
    totalFrames_ = 0;
    lastDt_ = 0.f;
    // Zero marks that there is no earlier frame, so the next mainLoop() starts with a delta of 0.
    lastFrameMicros_ = 0;
}

}  // namespace engine
