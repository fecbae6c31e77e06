#pragma once

#include <memory>
#include <string>

namespace engine {
class Application;
}

// The native side of the platform's entry points. The exported JNI functions
// (HostMain.cpp) only convert their arguments and call these; everything here
// runs on the rendering thread.
namespace host {

// Where the resources lie and where the app may write (the engine's FileUtils).
void setPaths(const std::string& resourceRoot, const std::string& writablePath);

// Starts the engine's clock (weekday, milliseconds) at this instant, so that
// it agrees with the Java side's fixed "now"; it runs on from there.
void setClock(long long epochSeconds);
// The start function: on the first call sets the frame size, creates the
// application object with the environment text and runs it; later calls
// (the surface was re-created) rebuild the GL state only.
void start(int width, int height, const std::string& envJson);

// One frame, its delta from the engine's clock, or the fixed step once set.
void frame();

// From now on every frame advances the game by this many seconds, whatever
// time passed (scripted runs whose pictures must not depend on the load);
// 0 returns to real deltas.
void setFixedStep(float seconds);

// The platform paused or resumed the app.
void pause();
void resume();

// The application object the start function made; null before.
engine::Application* application();

}  // namespace host
