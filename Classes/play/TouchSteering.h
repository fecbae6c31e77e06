#pragma once

class Ball;

// Steering by touch while playing: a finger on the right half of the window
// drives the ball right, on the left half left, and lifting it lets the ball
// slow down. A second touch on the same side within a quarter of a second of
// game time double-jumps when the ball holds a double jump; any touch fires
// the ball out of a launcher.
class TouchSteering {
public:
    // The double tap's window, in game time.
    static constexpr float kDoubleTapWindow = 0.25f;

    // +1 for the right half of a window `width` wide, else -1: the middle
    // line belongs to the left.
    static int sideOf(float x, float width);

    // A finger down on a side of the window.
    void touchDown(Ball* ball, int side);
    void lift(Ball* ball);
    // Game time passing: a tap older than the window is forgotten.
    void advance(float dt);
    // Forgets the last tap, as a rebuilt stage does.
    void reset();
    // The window counts from now.
    void resetTimer() { mTapTimer = 0; }

    bool isTapPending() const { return mTapPending; }
    int getTapDirection() const { return mTapDirection; }

private:
    float mTapTimer = 0;
    bool mTapPending = false;
    int mTapDirection = 0;
};
