#pragma once

#include <string>
#include <vector>

#include "JsonTreeConverter.h"
#include "MainMenuLayer.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/MenuItem.h"
#include "support/jvm/MenuDriver.h"

namespace testsupport {

// The main menu with the promotions' helpers: the sample catalogue with the
// cross-promotion section of tests/fixtures/gamedata/cpc.json in place of its
// own, the row's buttons, the web log's events and the button sound.
class PromotionTest : public MenuTest {
protected:
    static std::string catalogueWithCpcFixture() {
        JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
        engine::Ref<engine::Dictionary> root(converter->dictionaryFrom(contentCatalogue().c_str(), nullptr));
        engine::Ref<engine::Dictionary> fixture(converter->dictionaryFrom(
            readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/gamedata/cpc.json").c_str(), nullptr));
        EXPECT_TRUE(root && fixture);
        if (!root || !fixture) return contentCatalogue();
        root->setObject(fixture->objectForKey("cpc_ad.v2"), "cpc_ad.v2");
        return converter->strFrom(root);
    }
    // The catalogue loaded at that local time (UTC), the clock left there.
    void loadAt(const std::string& now, const std::string& text) {
        JavaSide::setClock(now, "UTC");
        loadCatalogue(text);
    }
    static std::vector<engine::MenuItemImage*> cpcButtons(MainMenuLayer* layer) {
        std::vector<engine::MenuItemImage*> buttons;
        engine::Node* bar = layer ? Utils::getChildByTagRecursive(layer, MAINMENU_TAG_CPC_BAR) : nullptr;
        if (!bar) return buttons;
        for (engine::Node* child : bar->getChildren())
            if (auto* button = dynamic_cast<engine::MenuItemImage*>(child)) buttons.push_back(button);
        return buttons;
    }
    static engine::MenuItemImage* cpcButton(MainMenuLayer* layer, const std::string& uid) {
        for (engine::MenuItemImage* button : cpcButtons(layer))
            if (button->getStringTag() == uid) return button;
        return nullptr;
    }
    // The web log's events of that name.
    static std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& line : JavaSide::webLog())
            if (line.find("\"name\":\"" + name + "\"") != std::string::npos) found.push_back(line);
        return found;
    }
    static std::size_t buttonSounds() {
        std::size_t n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->calls("playEffect"))
            n += call.path == "sound/effect_button.mp3";
        return n;
    }
};

}  // namespace testsupport
