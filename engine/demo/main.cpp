// A small engine demo: two scenes of real nodes, actions and timers, driven
// for a few seconds of 60 Hz frames, printing what happens and when.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

using namespace engine;

namespace {

// Advanced after each frame, so lines printed during the first frame show 0.000 and those in the
// second 0.017.
double g_now = 0;

void say(const std::string& what) { std::printf("%6.3f s  %s\n", g_now, what.c_str()); }

class DemoScene : public Scene {
public:
    static DemoScene* create(const std::string& name) {
        auto* s = createAutoreleased<DemoScene>();
        // The name has to be set before the scene is entered, since onEnter prints it.
        if (s) s->name_ = name;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        say(name_ + ": enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        say(name_ + ": transition finished");
    }
    void onExit() override {
        say(name_ + ": exit");
        Scene::onExit();
    }

protected:
    std::string name_;
};

class Ball : public ColoredNode {
public:
    static Ball* create() { return createAutoreleased<Ball>(); }
    void landed() {
        char line[96];
        std::snprintf(line, sizeof line, "ball landed at (%.1f, %.1f), scale %.2f", getPositionX(),
                      getPositionY(), getScale());
        say(line);
    }
    void blink(float) {
        // Flipped first, so the printed state is the new one.
        setVisible(!isVisible());
        say(std::string("blink: ") + (isVisible() ? "shown" : "hidden"));
    }
};

class Title : public DemoScene {
public:
    // Builds a Title itself, because the inherited create would return a plain DemoScene without
    // the ball.
    static Title* create() {
        auto* s = createAutoreleased<Title>();
        if (s) s->name_ = "title";
        return s;
    }
    void onEnter() override {
        DemoScene::onEnter();
        Ball* ball = Ball::create();
        ball->setContentSize(Size(40, 40));
        ball->setAnchorPoint(Point(0.5f, 0.5f));
        ball->setPosition(100, 500);
        addChild(ball);
        // Moving for 0.5 s, waiting 0.25 s and growing for 0.5 s put the landing call about 1.25 s
        // after the start.
        ball->runAction(Sequence::create({MoveTo::create(0.5f, Point(568, 100)), DelayTime::create(0.25f),
                                          EaseBounceOut::create(ScaleTo::create(0.5f, 1.5f)),
                                          CallFunc::create(ball, selCallFunc(&Ball::landed))}));
        ball->schedule(selSchedule(&Ball::blink), 0.4f, 2, 0.2f);
        // Due after the 1.25 s sequence, so the landing is printed before the scene is replaced.
        scheduleOnce(selSchedule(&Title::goOn), 1.5f);
    }
    void goOn(float) {
        say("title: asking for the menu with a 0.5 s cross-fade");
        // Starting at about 1.5 s, the 0.5 s fade ends near 2 s, inside the default 3 s run.
        Director::getInstance()->replaceScene(TransitionCrossFade::create(0.5f, DemoScene::create("menu")));
    }
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    Director* director = Director::getInstance();
    director->setFrameSize(Size(2272, 1280));
    // The frame is exactly twice the design size on both axes, so NoBorder has nothing to crop.
    director->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    director->runWithScene(Title::create());
    const float dt = 1.f / 60.f;
    // Adding 0.5 rounds to the nearest frame, so 3 s gives 180; an argument atof cannot read
    // counts as 0 s and runs no frames.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        director->runFrame(dt);
        g_now += dt;
    }
    // The frame count is read before the director is reset.
    say("done: " + std::to_string(director->getTotalFrames()) + " frames");
    director->reset();
    return 0;
}
