/*
 * Builds, multiplies and applies 4x4 float matrices stored column by column, so the element at a
 * row and column is m[col * 4 + row] and a 2D translation sits in m[12] and m[13]. The two
 * builders write just the entries they need. What they leave alone stays as the default
 * constructor set it, so they depend on that starting value.
 */
#include "engine/render/Matrix.h"

namespace engine {

// Maps the box to -1..1 on each axis. With left 0 and right 960, m[0] is 2/960 and m[12] is -1, so
// x = 0 gives -1 and x = 960 gives 1. Opposite edges must differ, since their difference is the
// divisor.
Mat4 Mat4::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = -2.f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

// The product applies o to a point first and this matrix second, so the order of the operands
// matters.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

Point Mat4::apply(const Point& p) const {
    float x = m[0] * p.x + m[4] * p.y + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[13];
    float w = m[3] * p.x + m[7] * p.y + m[15];
    // The division is skipped for w = 1, where it changes nothing, and for w = 0, where it would
    // give infinities.
    if (w != 0.f && w != 1.f) {
        x /= w;
        y /= w;
    }
    return Point(x, y);
}

bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace engine
