#pragma once

// A player for one sound file, of the maker's Java library
// ("kr/co/quenvale/QVGameAudioPlayer"). The flag's meaning is Java's.
class QVGameAudioPlayer {
public:
    static QVGameAudioPlayer* sharedInstance();
    virtual ~QVGameAudioPlayer();

    void playAudio(const char* path, bool flag);
    void release();
    void pause();
    void resume();
    // In seconds as Java reports them; -1.0 when Java cannot be reached.
    double getTotalPlayTime();
    double getCurrentPlayTime();
    void setVolume(float volume);

private:
    QVGameAudioPlayer() = default;
};
