/*
 * Tests how track and effect numbers become calls to the audio engine, which records them so that
 * the tests can count and compare them. The sound manager and the engine are shared instances, so
 * the fixture first brings them to an unmuted, silent state with an empty record. Muting is done
 * through the volumes and not by leaving calls out.
 */
#include <gtest/gtest.h>

#include "SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "support/LogCapture.h"
#include "support/jvm/JavaSide.h"

using engine::AudioEngine;

class SoundManagerTest : public testsupport::JavaSideTest {
protected:
    void SetUp() override {
        JavaSideTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey("muted", false);
        sound->stopAllSound();
        // Despite its name, toggleMute() applies the stored "muted" value and does not flip it, so
        // the value is written first. The engine is reset last, which keeps the calls made here
        // out of the tests' counts.
        sound->toggleMute();
        AudioEngine::getInstance()->reset();
    }
    SoundManager* sound = SoundManager::sharedManager();
    AudioEngine* audio = AudioEngine::getInstance();
};

TEST_F(SoundManagerTest, PreloadsTracksThenEffectsInOrder) {
    sound->prepareAllSound();
    std::vector<std::string> files;
    for (const auto& c : audio->calls())
        if (c.op == "preloadBackgroundMusic" || c.op == "preloadEffect") files.push_back(c.path);
    // Three tracks and 18 effects make 21 files. The effects start at index 3, so the last one is
    // at 3 + 17 = 20.
    ASSERT_EQ(files.size(), 21u);
    EXPECT_EQ(files[0], "sound/bgm_lobby.mp3");
    EXPECT_EQ(files[1], "sound/bgm_mine.mp3");
    EXPECT_EQ(files[2], "sound/bgm_agit.mp3");
    EXPECT_EQ(files[3], "sound/effect_button.mp3");
    EXPECT_EQ(files[14], "sound/1.wav");
    EXPECT_EQ(files[20], "sound/effect_camera.mp3");
}

TEST_F(SoundManagerTest, MusicStartsOnceUntilStopped) {
    sound->playBG(BG_LOBBY, true);
    // A track that is already current is not started again; stopBG() and stopAllSound() both
    // forget it, so the next request plays.
    sound->playBG(BG_LOBBY, true);
    EXPECT_EQ(audio->calls("playBackgroundMusic").size(), 1u);
    sound->stopBG();
    EXPECT_EQ(sound->getCurrentBG(), -1);
    sound->playBG(BG_LOBBY, true);
    EXPECT_EQ(audio->calls("playBackgroundMusic").size(), 2u);
    sound->stopAllSound();
    sound->playBG(BG_LOBBY, true);
    EXPECT_EQ(audio->calls("playBackgroundMusic").size(), 3u);
    EXPECT_TRUE(audio->isMusicLooping());

    // Track values are not positions in the preload order: 5 names the third track and 1 the
    // second.
    EXPECT_EQ(SoundManager::getBGFileName(5), "sound/bgm_agit.mp3");
    EXPECT_EQ(SoundManager::getBGFileName(1), "sound/bgm_mine.mp3");
}

TEST_F(SoundManagerTest, EffectsKeepTheirLatestIdAndIgnoreUnknownValues) {
    sound->playFX(FX_GOAL);
    // The second start loops and the first does not, so the loop flag read below proves that the
    // kept id is that of the later one.
    sound->playFX(FX_GOAL, true);
    unsigned id = sound->getLastFXId(FX_GOAL);
    ASSERT_NE(id, 0u);
    sound->pauseFX(FX_GOAL);
    engine::AudioEngine::Effect e;
    ASSERT_TRUE(audio->effect(id, e));
    EXPECT_EQ(e.state, engine::AudioEngine::EffectState::Paused);
    EXPECT_TRUE(e.loop);

    LogCapture log;
    const std::size_t before = audio->calls().size();
    // 18 is the first number past the last effect, 17. Numbers outside the range are refused
    // before the engine is reached, and the refusal is logged.
    sound->playFX(18);
    sound->playFX(-1);
    sound->stopFX(99);
    EXPECT_EQ(audio->calls().size(), before) << "out-of-range effects reach no audio call";
    EXPECT_TRUE(log.contains("playFX: no effect 18"));
    EXPECT_EQ(SoundManager::getFXFileName(18), "");
}

TEST_F(SoundManagerTest, MutedPlaysAtVolumeZero) {
    engine::UserDefault::getInstance()->setBoolForKey("muted", true);
    sound->toggleMute();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.f);
    // A muted effect is still started and gets an id; it just plays at volume 0.
    sound->playFX(FX_BUTTON);
    EXPECT_NE(sound->getLastFXId(FX_BUTTON), 0u);
    engine::UserDefault::getInstance()->setBoolForKey("muted", false);
    sound->toggleMute();
    // Unmuting brings back a separate level for each kind, 0.7 for music and 1.0 for effects.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
}
