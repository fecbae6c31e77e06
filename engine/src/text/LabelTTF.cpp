/*
 * Keeps a label's text and style and derives its lines and size from them. Initialisation and each
 * setter that changes a value end in relayout, which stores the wrapped lines and hands the
 * measured size to the sprite as its texture rectangle. layoutLines and measure work from their
 * arguments and the installed TextMetrics alone, so the same input gives the same breaks in both.
 */
#include "engine/text/LabelTTF.h"

#include <algorithm>

#include "engine/text/TextMetrics.h"
#include "engine/text/Utf8.h"

namespace engine {

LabelTTF* LabelTTF::create() { return createAutoreleased<LabelTTF>(); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Left, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    auto* l = new LabelTTF();
    if (!l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LabelTTF::init() {
    return initWithString("", "Helvetica", 12.f, Size(), TextAlignment::Left, VerticalTextAlignment::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    // The sprite is set up first, because relayout sets its texture rectangle.
    Sprite::init();
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // An unchanged value returns early, since wrapping measures the text again for nearly every
    // character.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    relayout();
}

void LabelTTF::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

void LabelTTF::relayout() {
    // Only the width affects the breaks; the height matters in measure alone.
    lines_ = layoutLines(text_, fontName_, fontSize_, dimensions_.width);
    Size size = measure(text_, fontName_, fontSize_, dimensions_);
    setTextureRect(Rect(Point(), size));
}

// A maxWidth of 0 or less turns wrapping off, leaving just the breaks at newlines. Empty text
// gives no lines.
std::vector<std::string> LabelTTF::layoutLines(const std::string& text, const std::string& fontName, float fontSize,
                                               float maxWidth) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    TextMetrics* metrics = TextMetrics::get();
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            // Greedy wrap: break after the last space that fits, else inside
            // the word (texts without spaces, such as Korean runs).
            std::u32string rest = Utf8::decode(paragraph);
            // The body runs once even for an empty paragraph, which keeps blank lines inside the
            // text: "a\n\nb" gives three lines, "a\n" one.
            do {
                std::size_t fit = 0;
                std::size_t lastSpace = std::u32string::npos;
                while (fit < rest.size()) {
                    // The whole prefix is measured each time, so the test uses the same lineWidth
                    // call as measure.
                    std::string candidate = Utf8::encode(rest.substr(0, fit + 1));
                    if (metrics->lineWidth(candidate, fontName, fontSize) > maxWidth) break;
                    if (rest[fit] == U' ') lastSpace = fit;
                    ++fit;
                }
                if (fit >= rest.size()) {
                    lines.push_back(Utf8::encode(rest));
                    break;
                }
                // With room for four equal characters, "ab cde" stops at fit 4 with its last space
                // at 2, so the cut is 3 and the lines are "ab" and "cde". The minimum of 1 takes a
                // character even when none fits; otherwise the loop would never end.
                std::size_t cut = lastSpace != std::u32string::npos ? lastSpace + 1 : std::max<std::size_t>(fit, 1);
                std::u32string line = rest.substr(0, cut);
                while (!line.empty() && line.back() == U' ') line.pop_back();
                lines.push_back(Utf8::encode(line));
                rest = rest.substr(cut);
            } while (!rest.empty());
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Line breaks at the end open no further line.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Each positive dimension overrides the measured one on its own axis. A size of (100, 0) gives
// width 100 and the height of the lines wrapped to 100; (0, 0) gives the widest line and the full
// line count.
Size LabelTTF::measure(const std::string& text, const std::string& fontName, float fontSize,
                       const Size& dimensions) {
    std::vector<std::string> lines = layoutLines(text, fontName, fontSize, dimensions.width);
    TextMetrics* metrics = TextMetrics::get();
    float width = 0;
    for (const std::string& line : lines) width = std::max(width, metrics->lineWidth(line, fontName, fontSize));
    float height = lines.empty() ? 0.f : metrics->lineHeight(fontName, fontSize) * static_cast<float>(lines.size());
    if (dimensions.width > 0) width = dimensions.width;
    if (dimensions.height > 0) height = dimensions.height;
    return Size(width, height);
}

}  // namespace engine
