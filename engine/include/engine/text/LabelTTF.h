#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

// Nodes that show a text.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

// A text in a TrueType font (a font file path, or a system name such as
// "Helvetica" that stands for a bundled font). Its content size follows the
// text through the engine's text metrics: without dimensions, the widest line
// by the number of lines; with dimensions, their width (lines wrap at it)
// and their height, or the wrapped text's height when that is 0. "\n" breaks
// lines. The glyphs are drawn by the GL renderer from this state.
class LabelTTF : public Sprite, public LabelProtocol {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment,
                            VerticalTextAlignment vAlignment = VerticalTextAlignment::Top);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                        TextAlignment hAlignment, VerticalTextAlignment vAlignment);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment a) { hAlignment_ = a; }
    TextAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(VerticalTextAlignment a) { vAlignment_ = a; }
    VerticalTextAlignment getVerticalAlignment() const { return vAlignment_; }

    // The lines as laid out (after "\n" and wrapping).
    const std::vector<std::string>& getLines() const { return lines_; }

    // The size a label with this text would take, without making one.
    static Size measure(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size());
    // Lines of the text as a label lays them out (maxWidth 0: no wrapping);
    // line breaks at the very end add no empty lines.
    static std::vector<std::string> layoutLines(const std::string& text, const std::string& fontName, float fontSize,
                                                float maxWidth);

private:
    void relayout();

    std::string text_;
    std::string fontName_ = "Helvetica";
    float fontSize_ = 12.f;
    Size dimensions_;
    TextAlignment hAlignment_ = TextAlignment::Left;
    VerticalTextAlignment vAlignment_ = VerticalTextAlignment::Top;
    std::vector<std::string> lines_;
};

}  // namespace engine
