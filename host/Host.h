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

// The start function: on the first call sets the frame size, creates the
// application object with the environment text and runs it; later calls
// (the surface was re-created) rebuild the GL state only.
void start(int width, int height, const std::string& envJson);

// One frame, its delta from the engine's clock.
void frame();

// The platform paused or resumed the app.
void pause();
void resume();

// The application object the start function made; null before.
engine::Application* application();

// ---- the drawing surface (the desktop's stand-in for the phone's GL
// surface; made before the first start call) ----

// A window of that size when asked and a display exists, otherwise a
// headless context drawing into a framebuffer object. False when neither
// can be made (the game then runs on the default renderer, drawing nothing).
bool openSurface(int width, int height, bool window);
bool surfaceIsWindow();
// The GL context is lost and a new one made, as when a phone's surface is
// re-created; the next start call rebuilds the engine's GL state.
bool recreateSurfaceContext();
// Hands window events to the game's input; false once the window was closed.
bool pollSurfaceEvents();
// Shows the frame just drawn (a window swaps its buffers).
void presentSurface();
// The screen's framebuffer as drawn last, as a PNG without alpha.
bool saveScreenshot(const std::string& path);
// Back to the default renderer, then the surface goes.
void closeSurface();
// The first start call then runs the engine's demo (DemoScene.h) in place
// of the game's application object.
void selectDemo();

// Makes the application object with the environment text; the game provides
// it (AppDelegate.cpp).
std::unique_ptr<engine::Application> createApplication(const std::string& envJson);

}  // namespace host
