#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameLayer.h"
#include "support/ChatScope.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"
#include "support/jvm/JavaSide.h"

class DataManager;
class TextBox;

namespace testsupport {

// Drives the play screen as the game would open it: the content pack and its
// generated parts as resources, an application object with the design size
// of a chosen surface, a catalogue, the loaders the title scene registers,
// the sheets the menus load before play, a selected stage (or the editor's
// map), then a GameScene and frames of chosen lengths, back-key presses and
// trips to the background. Log lines are captured.
class PlayTest : public JavaSideTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The surface in pixels; the design size follows as the application sets
    // it at launch (1136 x 640, or wide on long screens).
    void useFrame(float width, float height);
    // A fresh data manager holding this catalogue (the content pack's by
    // default) and a new player's save data.
    DataManager* loadCatalogue(const std::string& text);
    // The chat as the title sets it up, from SetUp to TearDown.
    std::unique_ptr<ChatScope> chatScope;
    // The catalogue SetUp loads; the content pack's unless a test says.
    virtual std::string catalogue() const { return contentCatalogue(); }
    static std::string contentCatalogue();
    // tests/fixtures/gamedata/play.json: world01's first ten stages, two of
    // hell01 and a special world.
    static std::string playCatalogue();
    static std::string readFile(const std::string& path);

    void selectStage(int worldIndex, int stageIndex);
    void selectSpecialStage(const std::string& worldUid, int stageIndex);
    // Editor test play of a map text (its cells in key order).
    void testPlay(const std::string& mapText);
    // A stage file found before the content pack's.
    void writeStageFile(const std::string& name, const std::string& text);
    // A map text of `count` cells, empty but for the given ones.
    static std::string mapText(const std::map<int, std::string>& cells, int count = 260);
    static int cellIndex(int row, int column) { return row * 20 + column; }

    // Creates the GameScene and runs it, at once or through a cross-fade of
    // `fade` seconds; the frame that shows it has run on return.
    GameLayer* open(float fade = 0);
    GameLayer* layer() const;
    static void frame(float dt = FrameDriver::kFrame) { FrameDriver::frame(dt); }
    static void frames(int n, float dt = FrameDriver::kFrame) { FrameDriver::frames(n, dt); }
    static void back();
    void background() { app->applicationDidEnterBackground(); }
    void foreground() { app->applicationWillEnterForeground(); }

    // Taps through the stage's story text boxes, a frame after each tap (the
    // first tap of a line shows it whole, the second brings the next).
    void passStory();
    // The story box on the play layer, or null.
    TextBox* textBox() const;

    // Direct children of the play layer.
    std::vector<GameObject*> objects() const;
    std::vector<engine::Node*> childrenTagged(int tag) const;

    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<ResourceScope> resources;
    TempDir stageFiles;
    LogCapture log;
    engine::ReleasePool pool;
    DataManager* dm = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace testsupport
