#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "JsonTreeConverter.h"
#include "QVGameProperty.h"
#include "engine/base/Containers.h"
#include "support/jvm/JavaSide.h"

// A fresh data manager over the Java side's property store, with helpers to
// read back what the last save stored.
class SaveDataTest : public GameDataTest {
protected:
    // The sample content pack's catalogue (917 stages in play order).
    void loadSampleCatalogue() {
        std::ifstream in(contentDir() + "/gamedata.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty());
        dm->parseGameDataFromJSON(text.str().c_str());
        ASSERT_EQ(dm->getStageList().size(), 917u);
    }

    // A special world open on Saturdays in August 2014, with three stages
    // and no "special" in its uid; the rest of the catalogue stays.
    void loadWeekendWorld() {
        dm->parseGameDataFromJSON(R"({"special_world.v2": {"order": ["weekend"], "data": {"weekend": {
            "type": "normal", "uid": "weekend", "open_date": "20140801", "close_date": "20140831",
            "open_day": [6], "reward_clear": [5, 6, 7], "reward_share": [1, 2, 3]}}}})");
        ASSERT_NE(dm->getSpecialWorldInfoByUid("weekend"), nullptr);
    }

    static std::string storedText(const char* key = "userdata") {
        return QVGameProperty::sharedInstance()->getString(key, "");
    }

    // The tree of the stored "userdata" text; null when it does not parse.
    static engine::Dictionary* stored() {
        return JsonTreeConverter::sharedConverter()->dictionaryFrom(storedText().c_str(), nullptr);
    }

    // The texts of an array in a tree; a marker when the key holds no array.
    static std::vector<std::string> strings(engine::Dictionary* tree, const std::string& key) {
        auto* list = tree ? dynamic_cast<engine::Array*>(tree->objectForKey(key)) : nullptr;
        if (!list) return {"<no array>"};
        std::vector<std::string> out;
        for (engine::Object* o : *list) {
            auto* s = dynamic_cast<engine::String*>(o);
            out.push_back(s ? s->str() : "<not a string>");
        }
        return out;
    }

    static std::string text(engine::Dictionary* tree, const std::string& key) {
        auto* s = tree ? dynamic_cast<engine::String*>(tree->objectForKey(key)) : nullptr;
        return s ? s->str() : "<no string>";
    }

    // How often the save data was stored since the call log was cleared.
    static int userDataStores() {
        int n = 0;
        for (const auto& call : testsupport::JavaSide::calls("QVGameProperty.setString"))
            n += !call.args.empty() && call.args[0] == std::optional<std::string>("userdata");
        return n;
    }

    static bool uploaded() { return !testsupport::JavaSide::calls("QVGameIServiceAPI.playerSetMetaByKey").empty(); }
};
