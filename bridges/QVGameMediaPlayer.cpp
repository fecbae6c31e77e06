/*
 * Drives a Java movie player and carries its play state back to C++. Commands go down through
 * small JNI helpers, while reports come up through the exported function at the end, which looks
 * up one global listener. Because that pointer is shared, setting a listener through one player
 * object replaces it for the others too.
 */
#include "QVGameMediaPlayer.h"

#include "JavaClass.h"

QVGameMediaPlayerEventHandler* gEventHandler = nullptr;

namespace {

constexpr JavaClass kMediaPlayer("kr/co/quenvale/QVGameMediaPlayer", "QVGameMediaPlayer");

void QVGMPInitPlayerJNI(bool flag) {
    kMediaPlayer.method("initPlayer", "(Z)V").callVoid(flag);
}
void QVGMPReleasePlayerJNI() {
    kMediaPlayer.method("releasePlayer", "()V").callVoid();
}
void QVGMPPlayMovieJNI(const char* path, bool flag) {
    kMediaPlayer.method("playMovie", "(Ljava/lang/String;Z)V").callVoid(path, flag);
}
void QVGMPSetHandlerJNI(QVGameMediaPlayerEventHandler* handler) {
    gEventHandler = handler;
}

}  // namespace

QVGameMediaPlayerEventHandler::~QVGameMediaPlayerEventHandler() {
    // The comparison matters when a listener was replaced earlier: destroying the old one must
    // leave its successor in place.
    if (gEventHandler == this) gEventHandler = nullptr;
}

QVGameMediaPlayer::~QVGameMediaPlayer() = default;

void QVGameMediaPlayer::initPlayer(bool flag) {
    QVGMPInitPlayerJNI(flag);
}
void QVGameMediaPlayer::releasePlayer() {
    QVGMPReleasePlayerJNI();
}
void QVGameMediaPlayer::playMovie(const char* path, bool flag) {
    QVGMPPlayMovieJNI(path, flag);
}
void QVGameMediaPlayer::setHandler(QVGameMediaPlayerEventHandler* handler) {
    QVGMPSetHandlerJNI(handler);
}

void QVGameMediaPlayer::pause() {}
void QVGameMediaPlayer::resume() {}
void QVGameMediaPlayer::playNPKMovie(const char*, const char*) {}
void QVGameMediaPlayer::setVolume(float) {}
double QVGameMediaPlayer::getTotalPlayTime() {
    return 0.0;
}
double QVGameMediaPlayer::getCurrentPlayTime() {
    return 0.0;
}

// ---- callback from Java ----

extern "C" {

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameMediaPlayer_onQVGameMediaPlayerPlayState(JNIEnv*, jclass, jint state) {
    // The state code is passed on unchanged; without a listener the report is dropped.
    if (gEventHandler) gEventHandler->onQVGameMediaPlayerPlayState(state);
}

}  // extern "C"
