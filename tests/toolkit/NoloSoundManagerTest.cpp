/*
 * Calls the static NoloSoundManager functions and checks them by what reached the AudioEngine
 * singleton, which logs its calls by operation name with the path and loop flag. Every test starts
 * with both singletons reset and a temporary folder of empty files, so which files exist decides
 * how a path converts. Within a test the manager's kept answers and the engine's call log build
 * up, so the order of calls matters and expected counts include earlier ones.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "NoloSoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "support/FrameDriver.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using engine::AudioEngine;

namespace {

std::vector<std::string> pathsOf(const std::string& op) {
    std::vector<std::string> out;
    for (const auto& c : AudioEngine::getInstance()->calls(op))
        out.push_back(c.path);
    return out;
}

}  // namespace

// A sound folder of empty files: "sound/a.mp3" with "sound/a.ogg", and
// "sound/b.mp3" alone.
class NoloSoundManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both singletons outlive a test, so answers kept or calls logged by the previous one
        // would otherwise leak into this one.
        NoloSoundManager::resetForTesting();
        AudioEngine::getInstance()->reset();
        dir.write("sound/a.mp3", "");
        ogg = dir.write("sound/a.ogg", "");
        dir.write("sound/b.mp3", "");
    }
    void TearDown() override {
        // An asynchronous preload may still be running here; waiting first keeps it from finishing
        // after the reset.
        AudioEngine::getInstance()->waitForPreloads();
        AudioEngine::getInstance()->reset();
        NoloSoundManager::resetForTesting();
        EngineTest::TearDown();
    }

    // Declared before `resources`, whose initializer reads dir.path(): members are built in
    // declaration order and destroyed in reverse.
    TempDir dir;
    ResourceScope resources{dir.path()};
    // The full path that write() returned; a path converted to a sibling is full, while one
    // without a sibling stays relative as given.
    std::string ogg;
};

TEST_F(NoloSoundManagerTest, AnOggSiblingIsPlayedInsteadAndEachAnswerIsKept) {
    NoloSoundManager::playEffect("sound/a.mp3");
    NoloSoundManager::playEffect("sound/b.mp3");
    EXPECT_EQ(pathsOf("playEffect"), (std::vector<std::string>{ogg, "sound/b.mp3"}));

    // The disk is not asked again: a deleted sibling is still used, a new one
    // is not.
    ASSERT_EQ(std::remove(ogg.c_str()), 0);
    dir.write("sound/b.ogg", "");
    EXPECT_EQ(NoloSoundManager::convFilePath("sound/a.mp3"), ogg);
    EXPECT_EQ(NoloSoundManager::convFilePath("sound/b.mp3"), "sound/b.mp3");
    // A converted path converts to itself.
    EXPECT_EQ(NoloSoundManager::convFilePath(ogg), ogg);
    // The question is put to the converted path: a.mp3 is still on disk, but its kept answer names
    // the deleted .ogg.
    EXPECT_FALSE(NoloSoundManager::isSoundFileExist("sound/a.mp3"));
    EXPECT_TRUE(NoloSoundManager::isSoundFileExist("sound/b.mp3"));

    // Shorter than an extension: ".ogg" is added to the whole path.
    const std::string shortOgg = dir.write("ab.ogg", "");
    EXPECT_EQ(NoloSoundManager::convFilePath("ab"), shortOgg);
    EXPECT_EQ(NoloSoundManager::convFilePath("sound/none.wav"), "sound/none.wav");
}

TEST_F(NoloSoundManagerTest, TheSameMusicStartsOnceUntilItIsStopped) {
    NoloSoundManager::playBackgroundMusic("sound/a.mp3");
    NoloSoundManager::playBackgroundMusic("sound/a.mp3");
    auto plays = AudioEngine::getInstance()->calls("playBackgroundMusic");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, ogg);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_TRUE(pathsOf("preloadBackgroundMusic").empty());

    NoloSoundManager::stopBackgroundMusic();
    EXPECT_EQ(pathsOf("stopBackgroundMusic").size(), 1u);
    EXPECT_TRUE(AudioEngine::getInstance()->isLoaded(ogg)) << "the data stays";
    NoloSoundManager::playBackgroundMusic("sound/a.mp3");
    EXPECT_EQ(pathsOf("playBackgroundMusic").size(), 2u);

    // Another track, or no skipping, plays; preloading comes first.
    NoloSoundManager::playBackgroundMusic("sound/b.mp3", false, true, true);
    // With both last flags off, the track that is already playing starts once more and nothing is
    // preloaded, so the preload list below has one entry.
    NoloSoundManager::playBackgroundMusic("sound/b.mp3", false, false, false);
    EXPECT_EQ(pathsOf("playBackgroundMusic"), (std::vector<std::string>{ogg, ogg, "sound/b.mp3", "sound/b.mp3"}));
    EXPECT_EQ(pathsOf("preloadBackgroundMusic"), (std::vector<std::string>{"sound/b.mp3"}));
    EXPECT_FALSE(AudioEngine::getInstance()->calls("playBackgroundMusic").back().loop);

    // A paused track is not playing, so the same call starts it again.
    NoloSoundManager::pauseBackgroundMusic();
    NoloSoundManager::playBackgroundMusic("sound/b.mp3");
    // Four plays were logged above; the fifth shows that the skip looks at whether the track is
    // playing, not just at its path.
    EXPECT_EQ(pathsOf("playBackgroundMusic").size(), 5u);
    NoloSoundManager::setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(NoloSoundManager::getBackgroundMusicVolume(), 0.25f);
}

TEST_F(NoloSoundManagerTest, UnloadingAllEmptiesTheSetAndAPlayLoadsAgain) {
    auto* audio = AudioEngine::getInstance();
    // The set holds converted paths: a.mp3 goes in by playing and again by the asynchronous
    // preload, yet yields one unload of the .ogg below.
    NoloSoundManager::playEffect("sound/a.mp3", true);
    NoloSoundManager::preloadEffect("sound/b.mp3");
    NoloSoundManager::preloadEffectAsync("sound/a.mp3");
    audio->waitForPreloads();
    EXPECT_EQ(pathsOf("preloadEffectAsync"), (std::vector<std::string>{ogg}));
    EXPECT_TRUE(audio->isLoaded(ogg));
    EXPECT_TRUE(audio->isLoaded("sound/b.mp3"));

    NoloSoundManager::unloadAllEffects();
    // Once each, in the set's order.
    EXPECT_EQ(pathsOf("unloadEffect"), (std::vector<std::string>{ogg, "sound/b.mp3"}));
    EXPECT_FALSE(audio->isLoaded(ogg));
    EXPECT_FALSE(audio->isLoaded("sound/b.mp3"));
    NoloSoundManager::unloadAllEffects();
    EXPECT_EQ(pathsOf("unloadEffect").size(), 2u) << "the set is empty";

    const unsigned id = NoloSoundManager::playEffect("sound/a.mp3");
    EXPECT_TRUE(audio->isLoaded(ogg));
    NoloSoundManager::stopEffect(id);
    AudioEngine::Effect effect;
    ASSERT_TRUE(audio->effect(id, effect));
    EXPECT_EQ(effect.state, AudioEngine::EffectState::Stopped);

    NoloSoundManager::unloadEffect("sound/a.mp3");
    EXPECT_EQ(pathsOf("unloadEffect").back(), ogg);
    NoloSoundManager::unloadAllEffects();
    // Two unloads from the first round plus the single one; a path left in the set would make a
    // fourth.
    EXPECT_EQ(pathsOf("unloadEffect").size(), 3u) << "unloading one takes it out of the set";
}
