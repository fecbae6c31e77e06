/*
 * Builds the surroundings of a play screen, opens it and looks into it. SetUp readies resources,
 * surface, catalogue, loaders, sheets and chat; a test then picks a stage or an editor map on the
 * data manager and calls open, which shows a GameScene and remembers it. The lookups start from
 * that remembered scene and go through its layer's direct children. Pick the stage after any
 * loadCatalogue call, since that resets the data manager.
 */
#include "support/jvm/PlayDriver.h"

#include <fstream>
#include <sstream>

#include "AdmobManager.h"
#include "BackBtnManager.h"
#include "Ball.h"
#include "Bullet.h"
#include "DataManager.h"
#include "Effect.h"
#include "GameObject.h"
#include "GameScene.h"
#include "IntroScene.h"
#include "JsonTreeConverter.h"
#include "BuilderLoader.h"
#include "MapTile.h"
#include "NoloUtil.h"
#include "TextBox.h"
#include "Utils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/DataManagerReset.h"
#include "support/TouchInjector.h"

using namespace engine;

namespace testsupport {

namespace {

const char* const kMenuSheets[] = {
    "ccbResources/ui001.plist", "ccbResources/ui002.plist", "ccbResources/ui005.plist",
    "ccbResources/ui007.plist", "ccbResources/ui008.plist", "ccbResources/ui009.plist",
    "ccbResources/ui010.plist", "ccbResources/ui011.plist", "ccbResources/uiChat.plist",
};

}  // namespace

void PlayTest::SetUp() {
    JavaSideTest::SetUp();
    resources = std::make_unique<ResourceScope>(
        contentDir(), std::vector<std::string>{stageFiles.path(), TUMBLEROO_GENERATED_CONTENT_DIR});
    NoloUtil::setCurrentLanguageCode("en");
    BackBtnManager::Inst()->clear();
    AdmobManager::sharedManager()->setDelegate(nullptr);
    // A screen of an earlier test that the director's reset took away, not a
    // scene change, may still be a manager's listener: a late player-server
    // answer must find none.
    Utils::resetLibHandlers();
    useFrame(1136, 640);
    loadCatalogue(catalogue());
    // As the title scene registers them, once for the run.
    IntroScene::registerLoaders();
    for (const char* sheet : kMenuSheets)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    DataManager* data = DataManager::sharedManager();
    // Has to follow loadCatalogue: the channel and user limits and the fade time are read from the
    // data manager, which that call resets and fills.
    chatScope = std::make_unique<ChatScope>(data->getMaxChannel(), data->getMaxUser(), "others", data->messageFadeTime());
}

void PlayTest::TearDown() {
    // Teardown runs roughly backwards: the chat goes first, then the director drops its scenes and
    // the pool releases what is left, all while the data manager, the application object and the
    // resources still exist for destructors that reach them.
    chatScope.reset();
    Director::getInstance()->reset();
    ReleasePool::bottom().drain();
    BackBtnManager::Inst()->clear();
    AdmobManager::sharedManager()->setDelegate(nullptr);
    DataManagerTestAccess::reset();
    NoloUtil::setCurrentLanguageCode("");
    app.reset();
    resources.reset();
    JavaSideTest::TearDown();
}

void PlayTest::useFrame(float width, float height) {
    Director* director = Director::getInstance();
    director->setFrameSize(Size(width, height));
    bool wide = false;
    Size design = AppDelegate::designSizeFor(width, height, &wide);
    // Frees the old application object before the new one is constructed; assigning directly would
    // have two alive for a moment.
    app.reset();
    app = std::make_unique<AppDelegate>();
    app->setWideView(wide);
    director->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NoBorder);
}

DataManager* PlayTest::loadCatalogue(const std::string& text) {
    dm = DataManagerTestAccess::reset();
    dm->parseGameDataFromJSON(text.c_str());
    // A new player's save data, so that progress can be recorded.
    dm->loadUserData();
    dm->makeDataNewType();
    DataManagerTestAccess::takeDailyRewardForGood(dm);
    return dm;
}

std::string PlayTest::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that can't be opened also reads as empty text, so this reports both cases with the
    // path. The test goes on with the empty string.
    EXPECT_FALSE(text.str().empty()) << path;
    return text.str();
}

std::string PlayTest::contentCatalogue() {
    // Read on first use and kept for the whole run, so later tests share the text without touching
    // the disk.
    static const std::string text = readFile(std::string(TUMBLEROO_SOURCE_DIR) + "/content/gamedata.json");
    return text;
}

std::string PlayTest::playCatalogue() {
    static const std::string text = readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/gamedata/play.json");
    return text;
}

void PlayTest::selectStage(int worldIndex, int stageIndex) {
    // Both flags are cleared so that a special world or an editor map chosen earlier in the same
    // test doesn't stay selected.
    dm->setIsSpecialWorldSelected(false);
    dm->isEditorTestPlay = false;
    dm->setSelectedWorldIndex(worldIndex);
    dm->setSelectedStageIndex(stageIndex);
}

void PlayTest::selectSpecialStage(const std::string& worldUid, int stageIndex) {
    dm->isEditorTestPlay = false;
    dm->setIsSpecialWorldSelected(true);
    dm->setSelectedSpecialWorldId(worldUid);
    dm->setSelectedSpecialWorldStage(stageIndex);
}

void PlayTest::testPlay(const std::string& text) {
    Dictionary* root = JsonTreeConverter::sharedConverter()->dictionaryFrom(text.c_str(), nullptr);
    // The assertion leaves only this function; the caller carries on, with the editor map and its
    // flag unchanged.
    ASSERT_NE(root, nullptr) << text;
    // Holds a reference to the dictionary while its entries are copied into the cells.
    Ref<Dictionary> keep(root);
    std::vector<MapData*> cells;
    for (const auto& entry : *root) {
        MapData* cell = MapData::create();
        // An entry that is not a dictionary still yields a cell, left empty, so the cells after it
        // keep their positions.
        if (auto* source = dynamic_cast<Dictionary*>(entry.object)) cell->addEntriesFrom(source);
        cells.push_back(cell);
    }
    dm->setEditingMapData(cells);
    dm->isEditorTestPlay = true;
}

void PlayTest::writeStageFile(const std::string& name, const std::string& text) {
    stageFiles.write("mapdata/" + name + ".dat", text);
}

// Writes keys 0 to count - 1 and fills the gaps with type -1. With count 3 and only cell 1 given,
// the text has an empty cell 0, the given cell 1 and an empty cell 2. Given cells numbered count
// or higher, or below 0, are dropped silently.
std::string PlayTest::mapText(const std::map<int, std::string>& cells, int count) {
    std::string out = "{";
    for (int i = 0; i < count; ++i) {
        auto it = cells.find(i);
        if (i) out += ",\n";
        out += "\"" + std::to_string(i) + "\":" + (it == cells.end() ? std::string("{\"type\":-1}") : it->second);
    }
    return out + "}";
}

GameLayer* PlayTest::open(float fade) {
    GameScene* game = GameScene::create();
    EXPECT_NE(game, nullptr);
    scene = game;
    Director* director = Director::getInstance();
    // A cross-fade needs a scene to fade from, so with none running the fade time is ignored and
    // the game scene starts at once. During a fade the director is given the transition, yet
    // layer() still works because it goes by the remembered scene.
    if (fade > 0 && director->getRunningScene())
        director->replaceScene(TransitionCrossFade::create(fade, game));
    else if (director->getRunningScene())
        director->replaceScene(game);
    else
        director->runWithScene(game);
    frame();
    return layer();
}

GameLayer* PlayTest::layer() const {
    auto* base = dynamic_cast<BaseScene*>(scene);
    // Casting a null scene gives null, so calling this before open is harmless and the lookups
    // below then find nothing.
    return base ? dynamic_cast<GameLayer*>(base->getBaseNode()) : nullptr;
}

void PlayTest::back() {
    TouchInjector::back();
}

TextBox* PlayTest::textBox() const {
    if (GameLayer* l = layer())
        for (Node* child : l->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child)) return box;
    return nullptr;
}

void PlayTest::passStory() {
    TouchInjector touch;
    // The limit of 100 taps keeps a story that never closes from hanging the run; at two taps a
    // line that is enough for about 50 lines. The tap lands at the centre of the 1136 x 640
    // design.
    for (int i = 0; i < 100 && textBox(); ++i) {
        touch.tap(Point(568, 320));
        frame();
    }
    EXPECT_EQ(textBox(), nullptr) << "the story does not end";
}

std::vector<GameObject*> PlayTest::objects() const {
    std::vector<GameObject*> out;
    if (GameLayer* l = layer())
        for (Node* child : l->getChildren())
            if (auto* object = dynamic_cast<GameObject*>(child)) out.push_back(object);
    return out;
}

std::vector<Node*> PlayTest::childrenTagged(int tag) const {
    std::vector<Node*> out;
    if (GameLayer* l = layer())
        for (Node* child : l->getChildren())
            if (child->getTag() == tag) out.push_back(child);
    return out;
}

}  // namespace testsupport
