/*
 * Works out where the ball ends up, and how fast it goes, after touching solid boxes. resolve()
 * starts the result from the ball's own state and picks a path by the number of solids: one is met
 * face by face, two in line act as one joined box, and corners or larger groups push the ball off
 * the group's centre. The steps write into mOut, so later ones see speeds already changed.
 */
#include "ContactGeometry.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

float clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

// Zero counts as negative, so carry() tests for zero before it calls this.
float sign(float v) {
    return v > 0 ? 1.f : -1.f;
}

}  // namespace

ContactGeometry::ContactGeometry(const Body& ball, const std::vector<Solid>& solids) : mBall(ball), mSolids(solids) {
    mOut.position = ball.position;
    mOut.vx = ball.vx;
    mOut.vy = ball.vy;
}

// With no solids the ball's position and speed come back unchanged.
ContactGeometry::Result ContactGeometry::resolve(const Body& ball, const std::vector<Solid>& solids) {
    ContactGeometry contact(ball, solids);
    if (solids.size() == 1)
        contact.meetOne();
    else if (solids.size() == 2)
        contact.meetTwo();
    else if (solids.size() > 2)
        contact.meetMany();
    return contact.mOut;
}

void ContactGeometry::meetOne() {
    const Solid& o = mSolids.front();
    const Rect& B = mBall.rect;
    const Rect& R = o.rect;
    const bool floating = mBall.floating;
    float& vx = mOut.vx;
    float& vy = mOut.vy;

    if (o.movingBlock && vx == 0) {
        // A block moving into a still ball: its sides before its underside,
        // and the block answers nothing.
        if (B.getMaxY() > R.getMaxY() && vy < 0) {
            placeAbove(R);
            vx = clampf(vx, -kInputCap, kInputCap);
            vy = floating ? 0 : kBounce;
            mOut.face = FACE_TOP;
        } else if (B.getMinX() < R.getMinX()) {
            placeLeft(R);
            // vx is 0 on this path, so the ball leaves with exactly the block's speed.
            if (!floating) vx += o.vx;
            mOut.face = FACE_LEFT;
        } else if (B.getMaxX() > R.getMaxX()) {
            placeRight(R);
            if (!floating) vx += o.vx;
            mOut.face = FACE_RIGHT;
        } else if (B.getMinY() < R.getMinY() && vy > 0) {
            placeBelow(R);
            if (!floating) vy = o.vy;
            mOut.face = FACE_BOTTOM;
        }
        return;
    }

    mOut.answering = 0;
    // A face counts only if the ball sticks out past it and moves into it. Height goes first: a
    // falling ball with its top at 110 over a block topped at 100 lands, even if it also overhangs
    // the left side. With no match, position and speed stay as they were.
    if (B.getMaxY() > R.getMaxY() && vy < 0) {
        land(R, o);
    } else if (B.getMinY() < R.getMinY() && vy > 0) {
        placeBelow(R);
        vy = floating ? 0 : o.vy;
        mOut.face = FACE_BOTTOM;
    } else if (B.getMinX() < R.getMinX() && vx > 0) {
        placeLeft(R);
        // Mirrors the speed as seen from the block: 100 into a still block gives -100, into one
        // coming at -30 gives -130.
        vx = floating ? 0 : o.vx - vx;
        mOut.face = FACE_LEFT;
    } else if (B.getMaxX() > R.getMaxX() && vx < 0) {
        placeRight(R);
        vx = floating ? 0 : o.vx - vx;
        mOut.face = FACE_RIGHT;
    }
}

void ContactGeometry::meetTwo() {
    const Solid& p = mSolids[0];
    const Solid& q = mSolids[1];
    const Rect& B = mBall.rect;
    const bool floating = mBall.floating;
    float& vx = mOut.vx;
    float& vy = mOut.vy;

    auto distance = [&](const Rect& r) { return std::hypot(r.getMidX() - B.getMidX(), r.getMidY() - B.getMidY()); };
    // On a tie the first solid wins.
    const int nearest = distance(q.rect) < distance(p.rect) ? 1 : 0;
    const Solid& o = mSolids[static_cast<std::size_t>(nearest)];
    const Rect U = p.rect.unionWithRect(q.rect);
    // Positions within 5 points on either axis make a row or column: (100, 48) and (148, 50) do,
    // (100, 48) and (148, 96) do not. Joining them hides the seam, whose inner sides could
    // otherwise turn the ball back.
    const bool aligned = std::fabs(p.position.x - q.position.x) <= 5 || std::fabs(p.position.y - q.position.y) <= 5;
    if (!aligned) {
        // Meeting at a corner.
        pushFromCentre(U, mBall.size.width, mBall.size.height);
        if (hasMovingBlock())
            carry(false);
        else
            halveOrStop();
        return;
    }

    // The union decides the face, but the nearer solid supplies the block speed and the jump. The
    // sides are tried before the underside here, unlike with a single solid.
    mOut.answering = nearest;
    if (B.getMaxY() > U.getMaxY() && vy < 0) {
        land(U, o);
    } else if (B.getMinX() < U.getMinX() && vx > 0) {
        placeLeft(U);
        vx = floating ? 0 : o.vx - vx;
        mOut.face = FACE_LEFT;
    } else if (B.getMaxX() > U.getMaxX() && vx < 0) {
        placeRight(U);
        vx = floating ? 0 : o.vx - vx;
        mOut.face = FACE_RIGHT;
    } else if (B.getMinY() < U.getMinY() && vy > 0) {
        placeBelow(U);
        vy = floating ? 0 : o.vy;
        mOut.face = FACE_BOTTOM;
    }
}

void ContactGeometry::meetMany() {
    Rect U = mSolids.front().rect;
    for (const Solid& solid : mSolids)
        U = U.unionWithRect(solid.rect);
    if (!hasMovingBlock()) {
        pushFromCentre(U, mBall.rect.size.width, mBall.rect.size.height);
        halveOrStop();
    } else {
        // Halving first lets the block's speed be added whole: 100 becomes -50, then -20 with a
        // block at 30. carry() also reads the vy left here to choose above or below.
        halveOrStop();
        carry(true);
    }
}

void ContactGeometry::placeAbove(const Rect& r) {
    // The extra point leaves a gap, so the boxes no longer touch: a top at 100 and a centred box
    // 20 high give y = 111, with the ball's bottom at 101.
    mOut.position.y = r.getMaxY() + mBall.size.height * mBall.anchor.y + 1;
}

void ContactGeometry::placeBelow(const Rect& r) {
    mOut.position.y = r.getMinY() - mBall.size.height * mBall.anchor.y - 1;
}

void ContactGeometry::placeLeft(const Rect& r) {
    mOut.position.x = r.getMinX() - mBall.size.width * mBall.anchor.x - 1;
}

void ContactGeometry::placeRight(const Rect& r) {
    mOut.position.x = r.getMaxX() + mBall.size.width * mBall.anchor.x + 1;
}

// A floating ball stops dead and gets no jump, yet the top face is still reported.
void ContactGeometry::land(const Rect& r, const Solid& solid) {
    placeAbove(r);
    if (mBall.floating) {
        mOut.vx = mOut.vy = 0;
    } else {
        mOut.vx = clampf(mOut.vx, -kInputCap, kInputCap);
        mOut.highJump = solid.jumpBlock;
        mOut.vy = solid.jumpBlock ? kHighJump : kBounce;
    }
    mOut.face = FACE_TOP;
}

// With several moving blocks the speeds add up, while the last one moving along an axis sets the
// position on it.
void ContactGeometry::carry(bool reseat) {
    const Size& box = mBall.size;
    Point& at = mOut.position;
    for (const Solid& m : mSolids) {
        if (!m.movingBlock) continue;
        const Rect& r = m.rect;
        if (mBall.floating) {
            mOut.vx = mOut.vy = 0;
        } else {
            mOut.vx += m.vx;
            mOut.vy += m.vy;
        }
        if (m.vx != 0) {
            const float d = sign(m.vx);
            // Puts the ball 2 points ahead of the block's leading side: a right edge at 148,
            // moving right, and a box 20 wide give x = 160.
            at.x = (d > 0 ? r.getMaxX() : r.getMinX()) + box.width * 0.5f * d + 2 * d;
            if (reseat && !mBall.floating) {
                if (mOut.vy > 0)
                    at.y = r.getMaxY() + box.height * 0.5f + 1;
                else
                    at.y = r.getMinY() - (box.height * 0.5f + 1);
            }
        }
        // Comes after the reseating, so a block that also moves vertically overrides the height
        // chosen there.
        if (m.vy != 0) {
            const float d = sign(m.vy);
            at.y = (d > 0 ? r.getMaxY() : r.getMinY()) + box.height * 0.5f * d + 2 * d;
        }
    }
}

// Measures from the middle of the joined box, not its edge. For two tiles meeting at a corner that
// middle is the corner, so the ball stays in its own quarter: centre (100, 100), ball at (110, 90)
// and a 20-point box give (111, 89).
void ContactGeometry::pushFromCentre(const Rect& u, float w, float h) {
    const float cx = u.getMidX();
    const float cy = u.getMidY();
    const float sx = cx < mOut.position.x ? 1.f : -1.f;
    const float sy = cy < mOut.position.y ? 1.f : -1.f;
    mOut.position = Point(cx + sx * (w * 0.5f + 1), cy + sy * (h * 0.5f + 1));
}

void ContactGeometry::halveOrStop() {
    if (mBall.floating) {
        mOut.vx = mOut.vy = 0;
    } else {
        mOut.vx *= -0.5f;
        mOut.vy *= -0.5f;
    }
}

bool ContactGeometry::hasMovingBlock() const {
    return std::any_of(mSolids.begin(), mSolids.end(), [](const Solid& s) { return s.movingBlock; });
}

// Compares heights only; that the boxes also meet sideways is left to the caller.
bool ContactGeometry::isStomp(const Rect& ball, const Rect& other, float vy) {
    return ball.getMinY() <= other.getMaxY() && ball.getMaxY() > other.getMaxY() && vy < 0;
}

// Gives 1 for a ball overhanging the left side, -1 for the right, and 0 when it comes from above
// or below. The vertical tests go first, so a ball falling onto the top left corner gets 0.
int ContactGeometry::warpDirection(const Rect& ball, const Rect& warp, float vy) {
    if (isStomp(ball, warp, vy)) return 0;
    if (ball.getMaxY() >= warp.getMinY() && ball.getMinY() < warp.getMinY() && vy > 0) return 0;
    if (ball.getMaxX() >= warp.getMinX() && ball.getMinX() < warp.getMinX()) return 1;
    if (ball.getMinX() <= warp.getMaxX() && ball.getMaxX() > warp.getMaxX()) return -1;
    return 0;
}

bool ContactGeometry::isSqueezed(const Rect& ball, const std::vector<Rect>& blinks) {
    float covered = 0;
    for (const Rect& blink : blinks) {
        const Rect overlap = ball.intersection(blink);
        // Areas are summed per tile, so tiles that overlap each other count twice. A 20 by 20 ball
        // has 400; overlaps of 200 and 170 reach the nine tenths, 200 and 150 do not.
        covered += overlap.size.width * overlap.size.height;
    }
    return covered >= 0.9f * ball.size.width * ball.size.height;
}
