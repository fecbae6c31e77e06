#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// One call made to the audio engine, as recorded.
struct AudioCall {
    std::string op;    // "playBackgroundMusic", "playEffect", "pauseEffect", ...
    std::string path;  // the file, when the call names one
    bool loop = false;
    unsigned id = 0;   // the effect id, when the call names or returns one
    float volume = 0;  // for the volume setters
};

// Background music and sound effects. This back end plays nothing: it keeps
// the state a player would have (the current track, playing or paused,
// volumes, every effect with its id and state) and records every call, so
// tests and the headless launcher can read them. A missing file is silent
// and still gets an id. Calls come from the rendering thread, except that a
// background preload reads its file on a worker thread.
class AudioEngine {
public:
    enum class EffectState { Playing, Paused, Stopped };
    struct Effect {
        std::string path;
        bool loop = false;
        EffectState state = EffectState::Playing;
    };

    static AudioEngine* getInstance();

    // ---- music ----
    void preloadBackgroundMusic(const std::string& path);
    // Stops the track playing, then plays this one.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // The track's data stays loaded unless releaseData.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True while a track plays and is not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    // The track last started ("" before any).
    std::string getCurrentMusic() const;
    bool isMusicLooping() const;

    // ---- effects ----
    // Returns the new effect's id (never 0).
    unsigned playEffect(const std::string& path, bool loop = false);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    // Reads the file on a worker thread; nothing reports its end.
    void preloadEffectAsync(const std::string& path);
    void unloadEffect(const std::string& path);
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

    // ---- what happened ----
    std::vector<AudioCall> calls() const;
    // The calls of one operation, in order.
    std::vector<AudioCall> calls(const std::string& op) const;
    void clearCalls();
    // The effect with this id; false when there is none.
    bool effect(unsigned id, Effect& out) const;
    std::vector<unsigned> effectIds() const;
    // Files loaded by a preload or a play (and not unloaded).
    bool isLoaded(const std::string& path) const;
    // Waits for the background preloads started so far.
    void waitForPreloads();

    // Back to a fresh engine: no track, no effects, default volumes, no calls.
    void reset();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine() = default;
    ~AudioEngine() = default;
    void record(AudioCall call);  // caller holds mutex_
    void load(const std::string& path);

    mutable std::mutex mutex_;
    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> loaded_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
