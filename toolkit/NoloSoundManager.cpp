/*
 * Passes sound requests to the engine's audio after swapping each path for its ".ogg" twin where
 * one exists. All calls share one state: the remembered path answers, the set of effects that may
 * be loaded, and the last music started. Playing or preloading an effect adds its converted path
 * to the set, and unloading takes it out, which is how everything can be unloaded at once without
 * the caller naming anything. Effects are stopped by the id that playing them returned, not by
 * path.
 */
#include "NoloSoundManager.h"

#include <map>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace {

struct SoundState {
    // Requested path -> the path to use; "" means the requested path itself.
    std::map<std::string, std::string> pathMap;
    std::set<std::string> loadedEffects;
    std::string currentMusic;
};

SoundState& state() {
    // Built on the first call, so it is ready even if that call comes from another static
    // initialiser.
    static SoundState s;
    return s;
}

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

}  // namespace

std::string NoloSoundManager::convFilePath(const std::string& path) {
    std::map<std::string, std::string>& paths = state().pathMap;
    auto it = paths.find(path);
    // An empty entry records that no ".ogg" was found, so a miss is answered without touching the
    // disk too.
    if (it != paths.end()) return it->second.empty() ? path : it->second;

    // The last four characters are taken to be the extension: "click.wav" becomes "click.ogg". A
    // path shorter than four is kept whole, so "abc" becomes "abc.ogg".
    const std::string candidate = (path.size() < 4 ? path : path.substr(0, path.size() - 4)) + ".ogg";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(candidate);
    if (files->isFileExist(fullPath)) {
        paths[path] = fullPath;
        // So that converting a converted path gives it back.
        paths[fullPath] = fullPath;
        return fullPath;
    }
    // The miss lasts as long as the map, so an ".ogg" that appears later is not picked up.
    paths[path] = "";
    return path;
}

unsigned int NoloSoundManager::playEffect(const std::string& path, bool loop) {
    const std::string file = convFilePath(path);
    state().loadedEffects.insert(file);
    return audio()->playEffect(file, loop);
}

void NoloSoundManager::preloadEffect(const std::string& path) {
    const std::string file = convFilePath(path);
    audio()->preloadEffect(file);
    state().loadedEffects.insert(file);
}

void NoloSoundManager::preloadEffectAsync(const std::string& path) {
    const std::string file = convFilePath(path);
    audio()->preloadEffectAsync(file);
    state().loadedEffects.insert(file);
}

void NoloSoundManager::unloadEffect(const std::string& path) {
    const std::string file = convFilePath(path);
    audio()->unloadEffect(file);
    state().loadedEffects.erase(file);
}

void NoloSoundManager::unloadAllEffects() {
    // The entries are converted paths already; each is erased here, so the
    // loop ends whatever converting them again would give.
    std::set<std::string>& effects = state().loadedEffects;
    while (!effects.empty()) {
        // A copy, because erasing the entry destroys the string inside the set.
        const std::string file = *effects.begin();
        audio()->unloadEffect(file);
        effects.erase(effects.begin());
    }
}

void NoloSoundManager::stopEffect(unsigned int effectId) {
    audio()->stopEffect(effectId);
}

void NoloSoundManager::stopAllEffects() {
    audio()->stopAllEffects();
}

void NoloSoundManager::preloadBackgroundMusic(const std::string& path) {
    audio()->preloadBackgroundMusic(convFilePath(path));
}

void NoloSoundManager::playBackgroundMusic(const std::string& path) {
    playBackgroundMusic(path, true, true, false);
}

void NoloSoundManager::playBackgroundMusic(const std::string& path, bool loop, bool skipIfPlaying, bool preload) {
    const std::string file = convFilePath(path);
    std::string& current = state().currentMusic;
    // The path alone is not enough: it stays in the state after a stop, so the engine must also
    // report that music is playing. Both sides are converted paths, so asking by the original name
    // or by its ".ogg" name counts as the same music.
    if (skipIfPlaying && file == current && audio()->isBackgroundMusicPlaying()) return;
    current = file;
    if (preload) audio()->preloadBackgroundMusic(file);
    audio()->playBackgroundMusic(file, loop);
}

void NoloSoundManager::stopBackgroundMusic() {
    audio()->stopBackgroundMusic(false);
    audio()->pauseBackgroundMusic();
}

void NoloSoundManager::pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}

void NoloSoundManager::resumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}

void NoloSoundManager::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

float NoloSoundManager::getBackgroundMusicVolume() {
    return audio()->getBackgroundMusicVolume();
}

// Answers for the file that would really be played: "a.wav" counts as existing when only "a.ogg"
// is there.
bool NoloSoundManager::isSoundFileExist(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(convFilePath(path));
}

void NoloSoundManager::resetForTesting() {
    // Only the records are replaced. The engine is not told, so effects it has loaded stay loaded.
    state() = SoundState();
}
