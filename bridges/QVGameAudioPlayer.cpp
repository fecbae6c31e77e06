/*
 * Forwards playback commands and time queries to static methods of one Java class. No playback
 * state is held here: each public method goes through a file-local function that looks its Java
 * method up for that one call. Commands drop the success result, so a caller does not learn that
 * one failed.
 */
#include "QVGameAudioPlayer.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kAudioPlayer("kr/co/quenvale/QVGameAudioPlayer", "QVGameAudioPlayer");

// The arguments must keep the signature's order, string then Z; flag is packed as a Java boolean
// because its type is exactly bool.
void QVGAPPlayAudio(const char* path, bool flag) {
    kAudioPlayer.method("playAudio", "(Ljava/lang/String;Z)V").callVoid(path, flag);
}
void QVGAPRelease() {
    kAudioPlayer.method("release", "()V").callVoid();
}
void QVGAPPause() {
    kAudioPlayer.method("pause", "()V").callVoid();
}
void QVGAPResume() {
    kAudioPlayer.method("resume", "()V").callVoid();
}
// The -1.0 is the failure answer and is not sent to Java; "()D" takes no arguments.
double QVGAPGetTotalPlayTime() {
    return kAudioPlayer.method("getTotalPlayTime", "()D").callDouble(-1.0);
}
double QVGAPGetCurrentPlayTime() {
    return kAudioPlayer.method("getCurrentPlayTime", "()D").callDouble(-1.0);
}
// Java takes a double; the argument array does not widen a float itself.
void QVGAPSetVolume(float volume) {
    kAudioPlayer.method("setVolume", "(D)V").callVoid(static_cast<double>(volume));
}

}  // namespace

QVGameAudioPlayer* QVGameAudioPlayer::sharedInstance() {
    // Made once and never freed.
    static QVGameAudioPlayer* instance = new QVGameAudioPlayer();
    return instance;
}

QVGameAudioPlayer::~QVGameAudioPlayer() = default;

void QVGameAudioPlayer::playAudio(const char* path, bool flag) {
    QVGAPPlayAudio(path, flag);
}
void QVGameAudioPlayer::release() {
    QVGAPRelease();
}
void QVGameAudioPlayer::pause() {
    QVGAPPause();
}
void QVGameAudioPlayer::resume() {
    QVGAPResume();
}
double QVGameAudioPlayer::getTotalPlayTime() {
    return QVGAPGetTotalPlayTime();
}
double QVGameAudioPlayer::getCurrentPlayTime() {
    return QVGAPGetCurrentPlayTime();
}
void QVGameAudioPlayer::setVolume(float volume) {
    QVGAPSetVolume(volume);
}
