#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// A 4 × 4 matrix, column-major as GL takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4(); }
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 fromAffine(const AffineTransform& t);

    // this × o: o is applied first.
    Mat4 operator*(const Mat4& o) const;
    // A point of the plane z = 0 through the matrix (x and y after the
    // division by w).
    Point apply(const Point& p) const;

    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }
};

}  // namespace engine
