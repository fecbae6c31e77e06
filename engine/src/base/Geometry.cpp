/*
 * Provides the color constants, rectangle and affine transform arithmetic, and the parsing of
 * points, sizes and rectangles from text in braces. A transform maps (x, y) to (a*x + c*y + tx,
 * b*x + d*y + ty), and the formulas here depend on that layout. The string functions share
 * parsePair, which advances a position through the text, and they answer a failed parse with a
 * default-constructed value instead of an error.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};

// An empty rectangle still counts with its position: joining a zero-sized one at (0, 0) with one
// at (10, 10) of size 5 by 5 gives 15 by 15 at (0, 0).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect Rect::intersection(const Rect& r) const {
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    // The comparison is strict, so rectangles that merely touch keep a position: x ranges 0 to 10
    // and 10 to 20 give width 0 at x = 10.
    if (maxX < minX || maxY < minY) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The result applies this transform first and t2 second. A move by (10, 0) followed by a scale of
// 2 therefore ends with tx = 20.
AffineTransform AffineTransform::concat(const AffineTransform& t2) const {
    return make(a * t2.a + b * t2.c, a * t2.b + b * t2.d, c * t2.a + d * t2.c, c * t2.b + d * t2.d,
                tx * t2.a + ty * t2.c + t2.tx, tx * t2.b + ty * t2.d + t2.ty);
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get the identity and cannot tell
    // it from a real result.
    if (det == 0.f) return identity();
    float inv = 1.f / det;
    return make(inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty));
}

// The offset is in the space before the transform: with a scale of 2, translate(5, 0) adds 10 to
// tx.
AffineTransform AffineTransform::translate(float x, float y) const {
    return make(a, b, c, d, tx + a * x + c * y, ty + b * x + d * y);
}

// Returns the upright box around the four mapped corners, so a unit square turned by 45 degrees
// comes back about 1.41 wide.
Rect AffineTransform::apply(const Rect& r) const {
    Point p1 = apply(Point(r.getMinX(), r.getMinY()));
    Point p2 = apply(Point(r.getMaxX(), r.getMinY()));
    Point p3 = apply(Point(r.getMinX(), r.getMaxY()));
    Point p4 = apply(Point(r.getMaxX(), r.getMaxY()));
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

namespace {

// Parses "{a,b}" strictly (spaces allowed); false on anything else.
bool parsePair(const std::string& text, std::size_t& pos, float& a, float& b) {
    auto skip = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    };
    auto number = [&](float& out) {
        skip();
        const char* start = text.c_str() + pos;
        char* end = nullptr;
        out = std::strtof(start, &end);
        // strtof leaves end at start when it converts nothing, which tells a missing number from a
        // parsed 0.
        if (end == start) return false;
        pos += static_cast<std::size_t>(end - start);
        skip();
        return true;
    };
    skip();
    if (pos >= text.size() || text[pos] != '{') return false;
    ++pos;
    if (!number(a)) return false;
    if (pos >= text.size() || text[pos] != ',') return false;
    ++pos;
    if (!number(b)) return false;
    if (pos >= text.size() || text[pos] != '}') return false;
    ++pos;
    skip();
    return true;
}

}  // namespace

Point pointFromString(const std::string& text) {
    std::size_t pos = 0;
    float x = 0, y = 0;
    // The whole text must be used up, so "{1,2}x" gives the default Point.
    if (!parsePair(text, pos, x, y) || pos != text.size()) return Point();
    return Point(x, y);
}

Size sizeFromString(const std::string& text) {
    Point p = pointFromString(text);
    return Size(p.x, p.y);
}

Rect rectFromString(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] != '{') return Rect();
    // Only the outer brace is consumed here; the two parsePair calls read the inner ones, so
    // "{{1,2},{3,4}}" gives x 1, y 2, width 3, height 4.
    ++pos;
    float x, y, w, h;
    if (!parsePair(text, pos, x, y)) return Rect();
    if (pos >= text.size() || text[pos] != ',') return Rect();
    ++pos;
    if (!parsePair(text, pos, w, h)) return Rect();
    if (pos >= text.size() || text[pos] != '}') return Rect();
    return Rect(x, y, w, h);
}

}  // namespace engine
