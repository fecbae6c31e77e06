#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class NotificationCenter;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class KeypadDispatcher;

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };
enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, A8 };
enum class Projection { TwoD, ThreeD };

// Functions posted from any thread, run on the rendering thread at the start
// of the next frame in posting order, outside the lock.
class GameThreadQueue {
public:
    void post(std::function<void()> fn);
    // Runs what was queued before the call; returns how many ran.
    std::size_t drain();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

// Runs the scenes and the frame loop. One frame, in order:
//  1. the game-thread queue;
//  2. queued input (touches, keys, edit-box events);
//  3. the scheduler tick (actions, timers, updates) unless stopped;
//  4. a pending scene change;
//  5. visit and draw unless stopped;
//  6. the release pool drains.
class Director {
public:
    static Director* getInstance();

    // ---- scenes ----
    void runWithScene(Scene* scene);
    // Takes effect after the scheduler tick of the frame, before drawing.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    bool isInTransition() const;
    std::size_t sceneStackSize() const { return sceneStack_.size(); }

    // ---- sizes ----
    // The surface in pixels.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // Design points.
    const Size& getWinSize() const { return winSize_; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    float getContentScale() const { return scale_; }
    // The design area on the surface: pixels per design point on each axis,
    // and where the design origin lies (surface pixels from the bottom-left;
    // negative where the cover policy crops).
    float getViewScaleX() const { return scaleX_; }
    float getViewScaleY() const { return scaleY_; }
    Point getViewOffset() const;
    // The design area in surface pixels: the offset and the design size
    // times the scales.
    Rect getViewPortRect() const;
    // Design points, y down (view) <-> y up (GL).
    Point convertToGL(const Point& view) const { return Point(view.x, winSize_.height - view.y); }
    Point convertToUI(const Point& gl) const { return Point(gl.x, winSize_.height - gl.y); }
    // A pixel on the surface (y down, from its top-left) to view design points.
    Point pixelToView(const Point& pixel) const;

    // ---- settings ----
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setProjection(Projection p) { projection_ = p; }
    Projection getProjection() const { return projection_; }
    void setDefaultPixelFormat(PixelFormat f) { pixelFormat_ = f; }
    PixelFormat getDefaultPixelFormat() const { return pixelFormat_; }
    void setPVRImagesHavePremultipliedAlpha(bool on) { pvrPremultiplied_ = on; }
    bool isPVRImagesHavePremultipliedAlpha() const { return pvrPremultiplied_; }

    // ---- frame loop ----
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Runs one frame with this dt (tests and the host; no wall clock).
    void runFrame(float dt);
    // Runs one frame, taking dt from the engine's clock.
    void mainLoop();
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return lastDt_; }
    // Set when popScene empties the stack or end() is called.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // ---- services ----
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const;
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    NotificationCenter* getNotificationCenter() const { return notifications_.get(); }
    GameThreadQueue& getGameThreadQueue() { return gameThread_; }
    // Input is delivered after the game-thread queue, inside the frame.
    void postInput(std::function<void()> fn) { input_.post(std::move(fn)); }
    // Objects shared across the game under a string key.
    Dictionary* getSharedObjects() const { return sharedObjects_; }

    // GL context was re-created: rebuild GL state, tell observers.
    void onGLContextRecreated();

    // Drops every scene, timer, action, queued call and touch or key handler,
    // and empties the texture, frame and parsed-layout caches, the audio record and the
    // alerts; back to the state of a new process (for tests).
    void reset();

private:
    Director();
    void setNextScene();
    void drawScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<NotificationCenter> notifications_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    GameThreadQueue gameThread_;
    GameThreadQueue input_;
    Dictionary* sharedObjects_ = nullptr;

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    std::vector<Scene*> sceneStack_;
    bool sendCleanupToScene_ = false;

    Size frameSize_{1136, 640};
    Size winSize_{1136, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scale_ = 1.f;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;

    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    Projection projection_ = Projection::TwoD;
    PixelFormat pixelFormat_ = PixelFormat::RGBA8888;
    bool pvrPremultiplied_ = false;

    bool animating_ = true;
    bool paused_ = false;
    bool nextDeltaZero_ = false;
    bool endRequested_ = false;
    unsigned long totalFrames_ = 0;
    float lastDt_ = 0.f;
    long long lastFrameMicros_ = 0;
};

}  // namespace engine
