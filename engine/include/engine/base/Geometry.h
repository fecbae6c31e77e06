/*
 * Plain value types for positions, sizes, rectangles, colours and 2D affine transforms, plus
 * parsers that read the first three from text. The arithmetic operators return new values, and
 * only the compound assignments on a point change their object. A rectangle stores one corner and
 * a size and derives its other edges on demand, so its tests follow the fields without any cached
 * state. Fields are public and nothing validates or clamps them.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

struct Point {
    float x = 0.f;
    float y = 0.f;

    constexpr Point() = default;
    // Must stay non-explicit: the operators below return braced pairs, which convert through this
    // constructor.
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}

    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator-() const { return {-x, -y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    // The divisor must not be zero if the result is to be finite.
    Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison; use fuzzyEquals for values that come out of arithmetic.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
    float dot(const Point& o) const { return x * o.x + y * o.y; }
    // Tests each axis on its own, so the accepted area is a square: with variance 1, (0, 0) and
    // (1, 1) match although they are about 1.41 apart. A negative variance matches nothing.
    bool fuzzyEquals(const Point& o, float variance) const {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return {width * s, height * s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the minimum corner as long as the size is not negative: Rect(10, 20, 30, 40) has
// its maximum at (40, 60) and its middle at (25, 40). With a negative width or height the minimum
// exceeds the maximum and containsPoint is false for every point.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }

    // Both tests include touching edges.
    bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Negates the four ways to be apart. The strict comparisons make shared edges count: x ranges
    // 0..10 and 10..15 intersect, because 10 < 10 is false.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const;
    // The overlap of both; a zero rectangle when they do not overlap.
    Rect intersection(const Rect& r) const;

    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Opaque white by default; channels are bytes, so a larger integer wraps, as 300 becomes 44.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here, because the type is still incomplete inside its own body; each constant
    // needs a definition in a source file.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// | a  c  tx |
// | b  d  ty |
struct AffineTransform {
    // These defaults are the identity matrix, and identity() relies on them.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static AffineTransform identity() { return {}; }
    // Takes the matrix column by column: b is the second argument but weighs x in the resulting y.
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a, t.b = b, t.c = c, t.d = d, t.tx = tx, t.ty = ty;
        return t;
    }

    // The translation is added last, so the other four fields do not scale it. With a=0, b=1,
    // c=-1, d=0, tx=10, ty=0 the point (1, 0) turns to (0, 1) and then moves to (10, 1).
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform after `other` (applied to a point: other first, then this).
    AffineTransform concat(const AffineTransform& parent) const;
    AffineTransform inverse() const;
    AffineTransform translate(float x, float y) const;
    // The axis-aligned bounds of a transformed rectangle.
    Rect apply(const Rect& r) const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

// "{412,230}" gives (412, 230); malformed text gives (0, 0).
Point pointFromString(const std::string& text);
// "{12,34}" gives a size the same way.
Size sizeFromString(const std::string& text);
// "{{x,y},{w,h}}"; malformed text gives a zero rectangle.
Rect rectFromString(const std::string& text);

}  // namespace engine
