#pragma once

#include <memory>

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace host {

// The engine's demo picture, which the launcher shows in place of the game
// when asked (--demo), to see the drawing end to end: a small stage of tiles
// under a sky, a ball, a panel with a title, a dial. It holds still, so two
// frames of it are the same picture. Its textures are made in code; the
// title's font is the system font ("Helvetica").
engine::Scene* createDemoScene();

// An application object that shows the demo scene at the design size 1136 by
// 640 (cover policy) and stops and starts the frame loop in the background.
std::unique_ptr<engine::Application> createDemoApplication();

// The first start call then runs the demo in place of the game's application
// object.
void selectDemo();
bool demoSelected();

}  // namespace host
