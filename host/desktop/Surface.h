#pragma once

#include <string>

namespace host {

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

}  // namespace host
