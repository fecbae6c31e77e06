/*
 * Plays music and effects through the audio engine, chosen by small numbers that are turned into
 * file names. The current track is kept in mCurrentBG, and the engine's id of the last start of
 * each effect in mFXIds, where the stop, pause and resume calls find it. Muting stops nothing: it
 * sets both volumes to 0.
 */
#include "SoundManager.h"

#include "DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

using engine::AudioEngine;

namespace {
// Indexed by the FX values, so the order must follow that enum: FX_TEXT1 is 11 and finds "1.wav".
const char* const kFXFiles[SoundManager::kFXCount] = {
    "effect_button.mp3",   "effect_enter_stage.mp3", "effect_bounce.mp3",      "effect_die.mp3",
    "effect_goal.mp3",     "effect_item.mp3",        "effect_arrow_block.mp3", "effect_high_jump.mp3",
    "effect_double_jump.mp3", "effect_buy_item.mp3", "effect_burst.mp3",       "1.wav",
    "2.wav",               "3.wav",                  "effect_dialog.mp3",      "scutepiwarning.mp3",
    "effect_mine.mp3",     "effect_camera.mp3",
};
}  // namespace

SoundManager* SoundManager::sharedManager() {
    static SoundManager* manager = new SoundManager();
    return manager;
}

// Applies the stored mute setting to the engine's volumes before the first sound can be played.
SoundManager::SoundManager() { toggleMute(); }

void SoundManager::prepareAllSound() {
    AudioEngine* audio = AudioEngine::getInstance();
    for (int bg = BG_LOBBY; bg <= BG_AGIT; ++bg) audio->preloadBackgroundMusic(getBGFileName(bg));
    for (int fx = 0; fx < kFXCount; ++fx) audio->preloadEffect(getFXFileName(fx));
}

void SoundManager::playBG(int bg, bool loop) {
    // Asking for the current track again neither restarts it nor changes its looping. stopBG
    // resets the number to -1, so the same track can start afresh after it.
    if (bg == mCurrentBG) return;
    AudioEngine::getInstance()->playBackgroundMusic(getBGFileName(bg), loop);
    mCurrentBG = bg;
}

void SoundManager::stopBG() {
    AudioEngine::getInstance()->stopBackgroundMusic(false);
    mCurrentBG = -1;
}

void SoundManager::pauseBG() { AudioEngine::getInstance()->pauseBackgroundMusic(); }

void SoundManager::resumeBG() { AudioEngine::getInstance()->resumeBackgroundMusic(); }

void SoundManager::playFX(int fx) { playFX(fx, false); }

void SoundManager::playFX(int fx, bool loop) {
    if (!isValidFX(fx, "playFX")) return;
    // A second start of the same effect overwrites the id, so stopFX, pauseFX and resumeFX reach
    // the latest one only.
    mFXIds[fx] = AudioEngine::getInstance()->playEffect(getFXFileName(fx), loop);
}

void SoundManager::stopFX(int fx) {
    if (isValidFX(fx, "stopFX")) AudioEngine::getInstance()->stopEffect(mFXIds[fx]);
}

void SoundManager::pauseFX(int fx) {
    if (isValidFX(fx, "pauseFX")) AudioEngine::getInstance()->pauseEffect(mFXIds[fx]);
}

void SoundManager::resumeFX(int fx) {
    if (isValidFX(fx, "resumeFX")) AudioEngine::getInstance()->resumeEffect(mFXIds[fx]);
}

void SoundManager::stopAllSound() {
    AudioEngine::getInstance()->stopAllEffects();
    AudioEngine::getInstance()->stopBackgroundMusic(false);
    mCurrentBG = -1;
}

// Flips nothing itself: it reads the setting again, so DataManager must be changed first.
void SoundManager::toggleMute() {
    mMuted = DataManager::sharedManager()->isMuted();
    AudioEngine::getInstance()->setBackgroundMusicVolume(mMuted ? 0.f : 0.7f);
    AudioEngine::getInstance()->setEffectsVolume(mMuted ? 0.f : 1.0f);
}

std::string SoundManager::getBGFileName(int bg) {
    if (bg == BG_MINE) return "sound/bgm_mine.mp3";
    if (bg == BG_LOBBY) return "sound/bgm_lobby.mp3";
    return "sound/bgm_agit.mp3";
}

std::string SoundManager::getFXFileName(int fx) {
    if (fx < 0 || fx >= kFXCount) return "";
    return std::string("sound/") + kFXFiles[fx];
}

unsigned SoundManager::getLastFXId(int fx) const { return fx >= 0 && fx < kFXCount ? mFXIds[fx] : 0; }

bool SoundManager::isValidFX(int fx, const char* what) const {
    if (fx >= 0 && fx < kFXCount) return true;
    engine::log(engine::LogLevel::Warn, "SoundManager", "%s: no effect %d", what, fx);
    return false;
}
