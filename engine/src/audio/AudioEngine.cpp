/*
 * Keeps the state of one music track and of numbered sound effects, and logs the calls that
 * control them. No sound is produced in this code: playing, pausing and stopping change flags and
 * append an AudioCall, which calls() hands out for inspection. One mutex guards the state, because
 * asynchronous preloads run on threads of their own. The mutex is not recursive, so a method that
 * holds it must not call another that locks it. waitForPreloads() joins the threads, and reset()
 * does so before it clears everything.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/platform/FileUtils.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    // Never freed: sound may be stopped during static teardown.
    static AudioEngine* engine = new AudioEngine();
    return engine;
}

// Takes no lock itself: the caller must hold mutex_.
void AudioEngine::record(AudioCall call) { calls_.push_back(std::move(call)); }

// ---- music ----

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"preloadBackgroundMusic", path, false, 0, 0});
    loaded_.insert(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"playBackgroundMusic", path, loop, 0, 0});
    // A new track simply replaces the one before it, with no stop logged for the old one.
    music_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    loaded_.insert(path);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"stopBackgroundMusic", music_, false, 0, 0});
    musicPlaying_ = false;
    musicPaused_ = false;
    // music_ keeps its path after a stop, so getCurrentMusic() goes on naming the last track. With
    // releaseData the path is merely taken out of the loaded set.
    if (releaseData) loaded_.erase(music_);
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"pauseBackgroundMusic", music_, false, 0, 0});
    // The call is logged in either case, but without playing music there is nothing to pause and
    // the flag stays as it is.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"resumeBackgroundMusic", music_, false, 0, 0});
    musicPaused_ = false;
}

void AudioEngine::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"rewindBackgroundMusic", music_, false, 0, 0});
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPlaying_ && !musicPaused_;
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicVolume_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clamped before logging, so the log holds the volume in force: a call with 1.5 is recorded as
    // 1.
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    record({"setBackgroundMusicVolume", "", false, 0, musicVolume_});
}

std::string AudioEngine::getCurrentMusic() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_;
}

bool AudioEngine::isMusicLooping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicLoop_;
}

// ---- effects ----

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    unsigned id = nextId_++;
    // When the counter wraps past the largest unsigned value it goes on at 1, so the wrap does not
    // hand out 0, the id logged by calls that concern no single effect.
    if (nextId_ == 0) nextId_ = 1;
    effects_[id] = Effect{path, loop, EffectState::Playing};
    loaded_.insert(path);
    record({"playEffect", path, loop, id, 0});
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    // An unknown id is logged too, with an empty path, and changes no state.
    record({"pauseEffect", it != effects_.end() ? it->second.path : "", false, id, 0});
    // Limited to playing effects, so that a stopped one cannot become paused and then be brought
    // back by a resume.
    if (it != effects_.end() && it->second.state == EffectState::Playing) it->second.state = EffectState::Paused;
}

void AudioEngine::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    record({"resumeEffect", it != effects_.end() ? it->second.path : "", false, id, 0});
    if (it != effects_.end() && it->second.state == EffectState::Paused) it->second.state = EffectState::Playing;
}

void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    record({"stopEffect", it != effects_.end() ? it->second.path : "", false, id, 0});
    // The entry stays in effects_ as Stopped, so effect() and effectIds() still report it until
    // reset().
    if (it != effects_.end()) it->second.state = EffectState::Stopped;
}

void AudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"pauseAllEffects", "", false, 0, 0});
    for (auto& e : effects_)
        if (e.second.state == EffectState::Playing) e.second.state = EffectState::Paused;
}

void AudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"resumeAllEffects", "", false, 0, 0});
    for (auto& e : effects_)
        if (e.second.state == EffectState::Paused) e.second.state = EffectState::Playing;
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"stopAllEffects", "", false, 0, 0});
    for (auto& e : effects_) e.second.state = EffectState::Stopped;
}

// Must be called without the lock, which it takes itself. The file is read before that, so a slow
// disk does not block other audio calls. The bytes are dropped on return and just the path is
// remembered.
void AudioEngine::load(const std::string& path) {
    // Reading the file is the whole of a preload here; a missing one is
    // silent.
    FileUtils* files = FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    if (files->isFileExist(path)) files->getFileData(path, bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_.insert(path);
}

void AudioEngine::preloadEffect(const std::string& path) {
    {
        // The inner scope gives the lock back before load() takes it; holding on to it would
        // deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        record({"preloadEffect", path, false, 0, 0});
    }
    load(path);
}

void AudioEngine::preloadEffectAsync(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"preloadEffectAsync", path, false, 0, 0});
    // The thread is started under the lock, which also guards workers_. If the worker reaches its
    // own lock early, it waits there until this method returns. It captures path by value, since
    // the caller's string may be gone by the time it runs.
    workers_.emplace_back([this, path]() { load(path); });
}

void AudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    record({"unloadEffect", path, false, 0, 0});
    // Touches the loaded set alone; effects playing from this path keep their state.
    loaded_.erase(path);
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effectsVolume_;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    record({"setEffectsVolume", "", false, 0, effectsVolume_});
}

// ---- what happened ----

std::vector<AudioCall> AudioEngine::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<AudioCall> AudioEngine::calls(const std::string& op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

void AudioEngine::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

// Copies the effect into out, so the caller can read it without the lock. For an unknown id, out
// is left untouched.
bool AudioEngine::effect(unsigned id, Effect& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    if (it == effects_.end()) return false;
    out = it->second;
    return true;
}

std::vector<unsigned> AudioEngine::effectIds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<unsigned> ids;
    for (const auto& e : effects_) ids.push_back(e.first);
    return ids;
}

bool AudioEngine::isLoaded(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_.count(path) != 0;
}

void AudioEngine::waitForPreloads() {
    // The threads are moved out under the lock and joined without it, because a worker needs the
    // lock to finish load(). Joining while holding it would deadlock.
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
}

void AudioEngine::reset() {
    // Comes first, so that a late worker cannot put its path back into loaded_ after the clearing.
    // The lock is not yet held here, as waitForPreloads() takes it.
    waitForPreloads();
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    music_.clear();
    musicLoop_ = musicPlaying_ = musicPaused_ = false;
    musicVolume_ = effectsVolume_ = 1.f;
    nextId_ = 1;
    effects_.clear();
    loaded_.clear();
}

}  // namespace engine
