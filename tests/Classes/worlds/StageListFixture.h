#pragma once

#include <string>
#include <vector>

#include "SelectStageLayer.h"
#include "SelectStageScene.h"
#include "SpecialWorldSelectStageLayer.h"
#include "SpecialWorldSelectStageScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/MenuItem.h"
#include "support/jvm/MenuDriver.h"

namespace testsupport {

// The stage lists as the main menu and the play screen open them, on the
// menu screens' fixture: the content pack's catalogue with one more special
// world, "sixer" (6 stages, share rewards 0, 5, 5, 5, 0, 5), and save texts
// of the test's choosing.
class StageListTest : public MenuTest {
protected:
    static constexpr const char* kSixer = "sixer";

    std::string catalogue() const override { return withSixer(contentCatalogue()); }

    static std::string withSixer(std::string text) {
        const std::size_t section = text.find("\"special_world.v2\"");
        const std::size_t order = text.find("\"order\": [", section);
        text.insert(order + 10, "\"sixer\", ");
        const std::size_t data = text.find("\"data\": {", section);
        text.insert(data + 9,
                    "\"sixer\": {\"type\": \"normal\", \"uid\": \"sixer\", \"open_date\": \"20200101\", "
                    "\"close_date\": \"20501231\", \"open_time\": 0, \"close_time\": 2359, \"difficulty\": 1, "
                    "\"open_cost\": 0, \"name\": \"Six of one\", \"name_ko\": \"\xec\x97\xac\xec\x84\xaf sixer\", "
                    "\"always_open\": 1, \"open_day\": [0, 1, 2, 3, 4, 5, 6], \"reward_clear\": [1, 1, 1, 1, 1, 1], "
                    "\"reward_share\": [0, 5, 5, 5, 0, 5], \"creator\": [\"a\", \"b\", \"c\", \"d\", \"e\", \"f\"]},\n");
        return text;
    }
    // The catalogue with this English text for a key.
    static std::string withEnglishText(std::string text, const std::string& key, const std::string& value) {
        const std::size_t at = text.find("\"string\": {\"en\": {");
        text.insert(at + 18, "\"" + key + "\": \"" + value + "\", ");
        return text;
    }

    static std::string list(const std::vector<std::string>& items) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\"" : "\"") + items[i] + "\"";
        return out + "]";
    }
    // A save with these stages cleared and skipped, these share rewards
    // received, and world01 to world03 unlocked.
    static std::string progressSave(const std::vector<std::string>& cleared, const std::vector<std::string>& skipped,
                                    const std::vector<std::string>& posts = {}) {
        return "{\"diamond\":0,\"cleared_stages\":" + list(cleared) + ",\"skipped_stages\":" + list(skipped) +
               ",\"post_complete_list\":" + list(posts) +
               ",\"unlocked_world\":[\"world01\",\"world02\",\"world03\"],\"costume_list\":[\"costume.none\"],"
               "\"select_costume\":\"costume.none\",\"is_new_user\":false}";
    }
    // "stage.w1.s1" to "stage.w1.s<last>".
    static std::vector<std::string> world01Stages(int last) {
        std::vector<std::string> out;
        for (int n = 1; n <= last; ++n) out.push_back("stage.w1.s" + std::to_string(n));
        return out;
    }

    // Runs a scene at once, or through a cross-fade of `fade` seconds after
    // an empty scene; one launcher frame has run on return.
    void show(engine::Scene* next, float fade) {
        ASSERT_NE(next, nullptr);
        scene = next;
        engine::Director* director = engine::Director::getInstance();
        if (fade > 0) {
            if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
            launcherFrame();
            director->replaceScene(engine::TransitionCrossFade::create(fade, next));
        } else if (director->getRunningScene()) {
            director->replaceScene(next);
        } else {
            director->runWithScene(next);
        }
        launcherFrame();
    }
    SelectStageLayer* openWorld(const std::string& worldId, float fade = 0) {
        dm->setSelectedWorldIndex(dm->indexOfWorldID(worldId));
        show(SelectStageScene::create(), fade);
        return worldList();
    }
    SpecialWorldSelectStageLayer* openSpecial(const std::string& uid, float fade = 0) {
        dm->setSelectedSpecialWorldId(uid);
        show(SpecialWorldSelectStageScene::create(), fade);
        return specialList();
    }
    SelectStageLayer* worldList() const { return layerOf<SelectStageLayer>(); }
    SpecialWorldSelectStageLayer* specialList() const { return layerOf<SpecialWorldSelectStageLayer>(); }
    template <typename L>
    L* layerOf() const {
        auto* base = dynamic_cast<BaseScene*>(scene);
        return base ? dynamic_cast<L*>(base->getBaseNode()) : nullptr;
    }
    // Whether a button carries a sprite of this sheet frame (the star, the
    // crowns, the badge).
    static bool hasFrame(engine::Node* button, const std::string& frame) {
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        for (engine::Node* child : button->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && !dynamic_cast<engine::LabelTTF*>(sprite) && wanted &&
                sprite->getTexture() == wanted->getTexture() && sprite->getTextureRect() == wanted->getRect())
                return true;
        }
        return false;
    }
    static std::uint8_t frameOpacity(engine::MenuItemSprite* button) {
        auto* frame = dynamic_cast<engine::RGBAProtocol*>(button->getNormalImage());
        return frame ? frame->getOpacity() : 0;
    }
    template <typename S>
    static S* running() {
        return dynamic_cast<S*>(engine::Director::getInstance()->getRunningScene());
    }
};

}  // namespace testsupport
