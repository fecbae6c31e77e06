#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "DataManager.h"
#include "JsonTreeConverter.h"
#include "MainMenuLayer.h"
#include "SpecialWorldMenuLayer.h"
#include "SpecialWorldMenuScene.h"
#include "SpecialWorldSchedule.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/MenuItem.h"
#include "StageListFixture.h"

namespace testsupport {

// The special-world menu as the main menu opens it, on the stage lists'
// fixture: catalogues whose special worlds the test chooses (stage files in
// the folder searched first), the Java clock on Friday 2014-08-01 and the
// menus' sheets loaded.
class SpecialWorldMenuTest : public StageListTest {
protected:
    static constexpr const char* kFriday = "20140801120000";
    static constexpr const char* kSaturday = "20140802120000";
    static constexpr const char* kSunday = "20140831120000";
    static constexpr const char* kMonday = "20140901120000";

    struct World {
        std::string uid;
        std::string type = "normal";
        std::string open = "20140801";
        std::string close = "20140831";
        std::vector<int> days = {0, 1, 2, 3, 4, 5, 6};
        int stages = 0;
        bool always = false;
        // A mine's steps as JSON; one small step when empty.
        std::string mineData;
        int cost = 100;
    };
    static World stageWorld(const std::string& uid, int stages = 3) {
        World w;
        w.uid = uid;
        w.stages = stages;
        return w;
    }
    static World mine(const std::string& uid) {
        World w;
        w.uid = uid;
        w.type = "mine";
        return w;
    }

    void SetUp() override {
        StageListTest::SetUp();
        JavaSide::setClock(kFriday, "UTC");
        MainMenuLayer::loadSheets();
    }

    static std::string record(const World& w) {
        std::string days = "[";
        for (std::size_t i = 0; i < w.days.size(); ++i) days += (i ? "," : "") + std::to_string(w.days[i]);
        days += "]";
        std::string text = "{\"type\":\"" + w.type + "\",\"uid\":\"" + w.uid + "\",\"open_date\":\"" + w.open +
                           "\",\"close_date\":\"" + w.close +
                           "\",\"open_time\":0,\"close_time\":2359,\"difficulty\":1,\"open_cost\":" + std::to_string(w.cost) +
                           ",\"name\":\"N " + w.uid + "\",\"name_ko\":\"K " + w.uid + "\",\"always_open\":" +
                           (w.always ? "1" : "0") + ",\"open_day\":" + days;
        if (w.type == "mine") {
            text += ",\"mine_data\":" +
                    (w.mineData.empty() ? "[{\"hit_count\":5,\"time_limit\":10,\"reward_min\":1,\"reward_max\":2}]"
                                        : w.mineData);
        } else {
            // The catalogue counts a world's stages by its share rewards.
            std::string ones = "[";
            for (int n = 0; n < w.stages; ++n) ones += n ? ",1" : "1";
            ones += "]";
            text += ",\"reward_clear\":" + ones + ",\"reward_share\":" + ones + ",\"creator\":[]";
        }
        return text + "}";
    }
    // The content pack's catalogue with these special worlds only; a world
    // of stages gets its files unless the test says which are missing.
    void useWorlds(const std::vector<World>& worlds, const std::vector<std::string>& missingFiles = {}) {
        std::string order = "[";
        std::string data = "{";
        for (std::size_t i = 0; i < worlds.size(); ++i) {
            order += (i ? ",\"" : "\"") + worlds[i].uid + "\"";
            data += (i ? ",\"" : "\"") + worlds[i].uid + "\":" + record(worlds[i]);
            for (int n = 1; n <= worlds[i].stages; ++n) {
                const std::string name = worlds[i].uid + "_" + std::to_string(n);
                bool missing = false;
                for (const std::string& m : missingFiles) missing = missing || m == name;
                if (!missing && worlds[i].uid.find('/') == std::string::npos) writeStageFile(name, mapText({}));
            }
        }
        JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
        engine::Ref<engine::Dictionary> root(converter->dictionaryFrom(contentCatalogue().c_str(), nullptr));
        engine::Dictionary* section = converter->dictionaryFrom(("{\"order\":" + order + "],\"data\":" + data + "}}").c_str(), nullptr);
        ASSERT_NE(section, nullptr);
        root->setObject(section, "special_world.v2");
        loadCatalogue(converter->strFrom(root));
    }

    // Shows a new SpecialWorldMenuScene, at once or through a cross-fade of
    // `fade` seconds; one launcher frame has run on return.
    SpecialWorldMenuLayer* openSpecialMenu(float fade = 0) {
        show(SpecialWorldMenuScene::create(), fade);
        return specialMenu();
    }
    SpecialWorldMenuLayer* specialMenu() const { return layerOf<SpecialWorldMenuLayer>(); }
    engine::MenuItemImage* worldButton(const std::string& uid) const {
        SpecialWorldMenuLayer* layer = specialMenu();
        if (!layer || !layer->getWorldMenu()) return nullptr;
        for (engine::Node* child : layer->getWorldMenu()->getChildren())
            if (child->getStringTag() == uid) return dynamic_cast<engine::MenuItemImage*>(child);
        return nullptr;
    }
    static bool showsFrame(engine::Node* node, const char* frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        return sprite && !dynamic_cast<engine::LabelTTF*>(sprite) && f && sprite->isFrameDisplayed(f);
    }
    // The children of a node that show this frame.
    static std::vector<engine::Node*> framed(engine::Node* node, const char* frame) {
        std::vector<engine::Node*> out;
        if (!node) return out;
        for (engine::Node* child : node->getChildren())
            if (showsFrame(child, frame)) out.push_back(child);
        return out;
    }
    // The texts of a node's labels other than the name, left to right.
    static std::vector<std::string> weekdayTexts(engine::Node* button) {
        std::vector<engine::LabelTTF*> labels;
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                if (label->getTag() != SpecialWorldSchedule::kNameLabelTag) labels.push_back(label);
        std::sort(labels.begin(), labels.end(),
                  [](engine::LabelTTF* a, engine::LabelTTF* b) { return a->getPositionX() < b->getPositionX(); });
        std::vector<std::string> out;
        for (engine::LabelTTF* label : labels) out.push_back(label->getString());
        return out;
    }
};

}  // namespace testsupport
