#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueSeams.h"
#include "DataManager.h"
#include "NoloUtil.h"
#include "engine/base/Object.h"
#include "engine/platform/FileUtils.h"
#include "support/DataManagerReset.h"
#include "support/TempDir.h"
#include "support/jvm/JavaSide.h"

// Sprite sheets by name, each with its frames; loading a sheet makes its
// frames known. Stands in for the engine's frame cache.
class FakeSheets {
public:
    void registerSheet(const std::string& plist, std::vector<std::string> frames) { sheets_[plist] = std::move(frames); }
    void install() {
        CatalogueSeams::addSpriteSheet = [this](const std::string& plist) {
            loadedSheets.push_back(plist);
            auto it = sheets_.find(plist);
            if (it != sheets_.end()) frames_.insert(it->second.begin(), it->second.end());
        };
        CatalogueSeams::frameExists = [this](const std::string& name) { return frames_.count(name) > 0; };
    }
    void uninstall() {
        CatalogueSeams::addSpriteSheet = [](const std::string&) {};
        CatalogueSeams::frameExists = [](const std::string&) { return false; };
    }
    std::vector<std::string> loadedSheets;

private:
    std::map<std::string, std::vector<std::string>> sheets_;
    std::set<std::string> frames_;
};

// A fresh data manager over the Java side, in English, with the interface
// sheets holding the fixture's costume icons.
class GameDataTest : public testsupport::JavaSideTest {
protected:
    void SetUp() override {
        testsupport::JavaSideTest::SetUp();
        NoloUtil::setCurrentLanguageCode("en");
        sheets.registerSheet("ccbResources/ui003.plist",
                             {"costume_none.png", "costume_captain.png", "costume_rabbit.png"});
        sheets.install();
        dm = DataManagerTestAccess::reset();
    }
    void TearDown() override {
        DataManagerTestAccess::reset();
        sheets.uninstall();
        NoloUtil::setCurrentLanguageCode("");
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot);
        testsupport::JavaSideTest::TearDown();
    }

    // A fresh manager in place of the current one.
    DataManager* renew() {
        dm = DataManagerTestAccess::reset();
        return dm;
    }

    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(TUMBLEROO_FIXTURES_DIR) + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(text.str().empty()) << name;
        return text.str();
    }

    // A content folder of the test's own with the repository's identity and
    // a patch folder holding these files.
    void usePatchFolder(const std::vector<std::string>& files) {
        std::ifstream identity(contentDir() + "/desktop.properties", std::ios::binary);
        std::stringstream text;
        text << identity.rdbuf();
        content.write("desktop.properties", text.str());
        content.mkdir("patch");
        for (const std::string& f : files) content.write("patch/" + f, "png");
        testsupport::JavaSide::reset(writable.path(), content.path());
    }

    // Serves the string tables from a folder of the test's own.
    void useResourceRoot() { engine::FileUtils::getInstance()->setResourceRoot(resources.path()); }

    engine::ReleasePool pool;
    DataManager* dm = nullptr;
    FakeSheets sheets;
    TempDir content;
    TempDir resources;
    std::string previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
};
