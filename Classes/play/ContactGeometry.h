#pragma once

#include <vector>

#include "engine/base/Geometry.h"

// The geometric core of the ball's contact resolution: where the ball stands
// against the solid objects it touched in one sub-step, which face it met and
// how it moves on. Rectangles and velocities in, the face and the corrected
// position and velocity out; no nodes, so it can be tried on its own.
class ContactGeometry {
public:
    // The input's top speed along x, which a landing keeps the ball under.
    static constexpr float kInputCap = 180;
    // The speed up after a landing, and after a landing on a jump block.
    static constexpr float kBounce = 320;
    static constexpr float kHighJump = 554.2562f;

    // The face of the solids the ball met.
    enum Face {
        FACE_NONE = -1,
        FACE_TOP = 0,
        FACE_BOTTOM = 1,
        FACE_LEFT = 2,
        FACE_RIGHT = 3,
    };

    // A solid object the ball touched.
    struct Solid {
        engine::Rect rect;
        // Two solids whose positions line up within 5 points are one wall.
        engine::Point position;
        float vx = 0;
        float vy = 0;
        // A moving block: it carries the ball along.
        bool movingBlock = false;
        // A jump block: a landing on it bounces higher.
        bool jumpBlock = false;
    };

    // The ball as it touched them.
    struct Body {
        engine::Rect rect;
        engine::Point position;
        // The collision box's size and anchor.
        engine::Size size;
        engine::Point anchor;
        float vx = 0;
        float vy = 0;
        // Float mode: every contact stops the ball dead.
        bool floating = false;
    };

    struct Result {
        Face face = FACE_NONE;
        // The solid whose face was met and which answers it (an arrow dashes,
        // a weak block bursts), or -1: a corner, a squeeze, or a moving block
        // running into a still ball answer nothing.
        int answering = -1;
        // The landing was on a jump block.
        bool highJump = false;
        engine::Point position;
        float vx = 0;
        float vy = 0;
    };

    // One solid: its face. Two lined up: the face of the wall they make, the
    // nearer one answering; two not lined up: a corner, pushed out diagonally.
    // Three or more: pushed out of them all. Moving blocks carry the ball along
    // wherever no face was found. Without solids nothing changes.
    static Result resolve(const Body& ball, const std::vector<Solid>& solids);

    // The way out of a warp entered from a side: +1 when entered from its
    // left, -1 from its right; 0 when met from above or below, where it is a
    // block.
    static int warpDirection(const engine::Rect& ball, const engine::Rect& warp, float vy);
    // Falling onto the other's top.
    static bool isStomp(const engine::Rect& ball, const engine::Rect& other, float vy);
    // The blinking tiles cover at least 90 % of the ball's box.
    static bool isSqueezed(const engine::Rect& ball, const std::vector<engine::Rect>& blinks);

private:
    ContactGeometry(const Body& ball, const std::vector<Solid>& solids);

    void meetOne();
    void meetTwo();
    void meetMany();

    void placeAbove(const engine::Rect& r);
    void placeBelow(const engine::Rect& r);
    void placeLeft(const engine::Rect& r);
    void placeRight(const engine::Rect& r);
    // A landing: the bounce, or the jump block's higher one.
    void land(const engine::Rect& r, const Solid& solid);
    // The moving blocks carry the ball along; reseated above or below them
    // when asked.
    void carry(bool reseat);
    // The ball pushed out from the centre of a rectangle, diagonally.
    void pushFromCentre(const engine::Rect& u, float w, float h);
    // Bounced back at half speed, or stopped in float mode.
    void halveOrStop();
    bool hasMovingBlock() const;

    const Body& mBall;
    const std::vector<Solid>& mSolids;
    Result mOut;
};
