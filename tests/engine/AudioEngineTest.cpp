/*
 * Checks music and effects in two ways: through the state the engine reports and through its log
 * of calls. Playback requests are logged in order, while queries such as
 * isBackgroundMusicPlaying() leave no entry. ops() flattens the log to text for comparing a whole
 * run at once, which needs the log to be empty when a test begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "support/FrameDriver.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using namespace engine;

class AudioEngineTest : public testsupport::EngineTest {
protected:
    AudioEngine* audio = AudioEngine::getInstance();

    // The space is added even when a call has no path, which is why the volume entry below ends in
    // a blank.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const AudioCall& c : audio->calls()) out.push_back(c.op + " " + c.path);
        return out;
    }
};

TEST_F(AudioEngineTest, MusicReplacesTheTrackAndStopsWithoutUnloading) {
    audio->preloadBackgroundMusic("sound/bgm_lobby.mp3");
    audio->playBackgroundMusic("sound/bgm_lobby.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // No stop is needed in between: the new track takes over, and with it its own loop flag.
    audio->playBackgroundMusic("sound/bgm_mine.mp3", false);
    EXPECT_EQ(audio->getCurrentMusic(), "sound/bgm_mine.mp3");
    EXPECT_FALSE(audio->isMusicLooping());

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isLoaded("sound/bgm_mine.mp3")) << "stopping keeps the data";
    // The call changes nothing but is logged all the same, hence the second resume entry in the
    // list below.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "a stopped track does not resume";

    audio->setBackgroundMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.7f);
    EXPECT_EQ(ops(), (std::vector<std::string>{
                         "preloadBackgroundMusic sound/bgm_lobby.mp3", "playBackgroundMusic sound/bgm_lobby.mp3",
                         "playBackgroundMusic sound/bgm_mine.mp3", "pauseBackgroundMusic sound/bgm_mine.mp3",
                         "resumeBackgroundMusic sound/bgm_mine.mp3", "stopBackgroundMusic sound/bgm_mine.mp3",
                         "resumeBackgroundMusic sound/bgm_mine.mp3", "setBackgroundMusicVolume "}));
    // calls(op) keeps only the entries of that operation. Index 0 is the lobby track, which was
    // started looping.
    EXPECT_TRUE(audio->calls("playBackgroundMusic")[0].loop);
}

TEST_F(AudioEngineTest, EffectsGetIdsAndPauseResumeAndStop) {
    unsigned button = audio->playEffect("sound/effect_button.mp3");
    unsigned loop = audio->playEffect("sound/effect_mine.mp3", true);
    unsigned missing = audio->playEffect("sound/not_there.wav");
    EXPECT_NE(button, 0u);
    EXPECT_NE(button, loop);
    EXPECT_NE(missing, 0u) << "a missing file still gets an id";
    EXPECT_EQ(audio->calls("playEffect")[1].id, loop);
    EXPECT_TRUE(audio->calls("playEffect")[1].loop);

    // Looks an effect up by id and fails the test if the engine no longer knows it. Stopped
    // effects must therefore remain available for lookup.
    auto state = [&](unsigned id) {
        AudioEngine::Effect e;
        EXPECT_TRUE(audio->effect(id, e));
        return e.state;
    };
    using S = AudioEngine::EffectState;
    audio->pauseEffect(loop);
    EXPECT_EQ(state(loop), S::Paused);
    EXPECT_EQ(state(button), S::Playing);
    audio->pauseAllEffects();
    EXPECT_EQ(state(button), S::Paused);
    // The loop was paused twice, once by id and once with all the others. A single resume is
    // enough, so pauses do not nest.
    audio->resumeEffect(loop);
    EXPECT_EQ(state(loop), S::Playing);
    audio->resumeAllEffects();
    EXPECT_EQ(state(button), S::Playing);
    audio->stopEffect(button);
    EXPECT_EQ(state(button), S::Stopped);
    audio->resumeAllEffects();
    EXPECT_EQ(state(button), S::Stopped) << "a stopped effect stays stopped";
    audio->stopAllEffects();
    EXPECT_EQ(state(loop), S::Stopped);

    audio->setEffectsVolume(0.f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.f);
    EXPECT_EQ(audio->calls("setEffectsVolume")[0].volume, 0.f);
    EXPECT_EQ(audio->calls("pauseEffect")[0].path, "sound/effect_mine.mp3");
}

TEST_F(AudioEngineTest, PreloadsLoadAndUnloadLeavesNothing) {
    TempDir dir;
    dir.write("sound/effect_goal.mp3", "ID3 not really");
    // Declared after dir, so it is destroyed first and the directory outlives the scope that uses
    // it.
    ResourceScope resources(dir.path());
    audio->preloadEffect("sound/effect_goal.mp3");
    audio->preloadEffectAsync("sound/effect_bounce.mp3");  // missing: silent
    // The async preload may still be under way; without the wait the next checks would depend on
    // timing.
    audio->waitForPreloads();
    EXPECT_TRUE(audio->isLoaded("sound/effect_goal.mp3"));
    // Being loaded records that a preload was asked for and finished, not that the file exists.
    EXPECT_TRUE(audio->isLoaded("sound/effect_bounce.mp3"));
    audio->unloadEffect("sound/effect_goal.mp3");
    EXPECT_FALSE(audio->isLoaded("sound/effect_goal.mp3"));
    EXPECT_EQ(ops(), (std::vector<std::string>{"preloadEffect sound/effect_goal.mp3",
                                               "preloadEffectAsync sound/effect_bounce.mp3",
                                               "unloadEffect sound/effect_goal.mp3"}));
}
