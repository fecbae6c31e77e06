#pragma once

// Listener of the movie player's play state; the codes are Java's.
class QVGameMediaPlayerEventHandler {
public:
    virtual void onQVGameMediaPlayerPlayState(int state) = 0;

protected:
    // A listener that goes while it is set is taken out, so a late report
    // finds nobody instead of a destroyed object.
    ~QVGameMediaPlayerEventHandler();
};

// The one listener of every movie player (not owned); null at start.
extern QVGameMediaPlayerEventHandler* gEventHandler;

// The full-screen movie player of the maker's Java library
// ("kr/co/quenvale/QVGameMediaPlayer"). It has no state of its own: the
// listener is shared by every instance. The flags' meaning is Java's.
class QVGameMediaPlayer {
public:
    QVGameMediaPlayer() = default;
    virtual ~QVGameMediaPlayer();

    void initPlayer(bool flag);
    void releasePlayer();
    void playMovie(const char* path, bool flag);
    // Replaces the shared listener; null drops the reports.
    void setHandler(QVGameMediaPlayerEventHandler* handler);

    // Not offered by the Java side: they do nothing, and the times are 0.0.
    void pause();
    void resume();
    void playNPKMovie(const char* package, const char* path);
    void setVolume(float volume);
    double getTotalPlayTime();
    double getCurrentPlayTime();
};
