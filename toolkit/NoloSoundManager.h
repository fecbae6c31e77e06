#pragma once

#include <string>

// The toolkit's front for the engine's audio. Wherever a file of the same
// name ending in ".ogg" exists, that file is played in place of the one asked
// for; each answer is remembered for the run, so a path is looked up on disk
// once. Every operation that takes a path converts it first.
class NoloSoundManager {
public:
    static std::string convFilePath(const std::string& path);

    static unsigned int playEffect(const std::string& path, bool loop = false);
    static void preloadEffect(const std::string& path);
    static void preloadEffectAsync(const std::string& path);
    static void unloadEffect(const std::string& path);
    static void unloadAllEffects();
    static void stopEffect(unsigned int effectId);
    static void stopAllEffects();

    static void preloadBackgroundMusic(const std::string& path);
    // Looping, and nothing happens while the same music plays.
    static void playBackgroundMusic(const std::string& path);
    static void playBackgroundMusic(const std::string& path, bool loop, bool skipIfPlaying, bool preload);
    // Keeps the music's data and its path, so playing it again starts it.
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();

    static bool isSoundFileExist(const std::string& path);

    // Forgets the paths, the loaded effects and the music (tests only).
    static void resetForTesting();

private:
    NoloSoundManager() = delete;
};
