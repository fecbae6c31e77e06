#pragma once

namespace engine {
class Scene;
}

namespace host {

// The launcher's demo picture until the game's own screens take over: a
// small stage of tiles under a sky, a ball, a panel with a title, a dial.
// It holds still, so two frames of it are the same picture. Its textures
// are made in code; the title's font is the system font ("Helvetica").
engine::Scene* createDemoScene();

}  // namespace host
