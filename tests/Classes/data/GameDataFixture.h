#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataManager.h"
#include "NoloUtil.h"
#include "engine/base/Object.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/DataManagerReset.h"
#include "support/PlayerAPIManagerTestAccess.h"
#include "support/TempDir.h"
#include "support/jvm/JavaSide.h"

// A fresh data manager over the Java side, in English, with the interface
// sheets holding the fixture's costume icons.
class GameDataTest : public testsupport::JavaSideTest {
protected:
    void SetUp() override {
        testsupport::JavaSideTest::SetUp();
        NoloUtil::setCurrentLanguageCode("en");
        registerSheet("ccbResources/ui003.plist", {"costume_none.png", "costume_captain.png", "costume_rabbit.png"});
        dm = DataManagerTestAccess::reset();
        PlayerAPIManagerTestAccess::reset();
    }
    void TearDown() override {
        DataManagerTestAccess::reset();
        engine::SpriteFrameCache::getInstance()->reset();
        NoloUtil::setCurrentLanguageCode("");
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot);
        testsupport::JavaSideTest::TearDown();
    }

    // A fresh manager in place of the current one.
    DataManager* renew() {
        dm = DataManagerTestAccess::reset();
        return dm;
    }

    // A sheet without pictures: loading it makes these frames known.
    static void registerSheet(const std::string& plist, const std::vector<std::string>& frames) {
        std::vector<engine::SpriteFrameCache::FakeFrame> fakes;
        for (const std::string& name : frames)
            fakes.push_back({name, engine::Size(64, 64)});
        engine::SpriteFrameCache::getInstance()->addFakeSheet(plist, fakes);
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
        for (const std::string& f : files)
            content.write("patch/" + f, "png");
        testsupport::JavaSide::reset(writable.path(), content.path());
    }

    // Serves the string tables from a folder of the test's own.
    void useResourceRoot() { engine::FileUtils::getInstance()->setResourceRoot(resources.path()); }

    engine::ReleasePool pool;
    DataManager* dm = nullptr;
    TempDir content;
    TempDir resources;
    std::string previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
};
