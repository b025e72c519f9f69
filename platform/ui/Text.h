#pragma once

#include "Graphic.h"
#include "Rect.h"

#include <string>
#include <string_view>

namespace lj {

class TextMeasure;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line or block of text inside the element's rectangle. The font size is in canvas units.
//
// A text with a phrase key is a translated label: whenever it is shown, its key is set, or the
// language changes, it shows the phrase of its key in the current language (through the
// UiSystem's phrase source). A text without a key shows exactly what was given to SetText.
// Does not take the pointer by default, so a label never hides the button beneath it.
class Text : public ComponentOf<Text, Graphic> {
public:
    Text();
    explicit Text(std::string_view inText);

    const std::string& GetText() const { return m_text; }
    // Reuses the text's storage, so a label rewritten every frame does not allocate once it has
    // held a text that long.
    void SetText(std::string_view inText) { m_text.assign(inText.data(), inText.size()); }
    float FontSize() const { return m_fontSize; }
    // Sizes of 0 or less, or not a number, are refused with a log line.
    void SetFontSize(float inSize);
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment inAlignment) { m_alignment = inAlignment; }

    // Whether the text may wrap onto more lines when the box is tall enough for them (a label
    // in a one-line box never wraps: it shrinks instead).
    bool Wraps() const { return m_wraps; }
    void SetWraps(bool inWraps) { m_wraps = inWraps; }

    // The pixel height to draw at so the text fits inInBox: the authored size on this screen
    // (inPixelsPerUnit), shrunk as far as needed but never under inFloor pixels; below the floor
    // nothing shrinks more and the text may overflow (a layout test catches that). Remembers its
    // last answer, so a label at rest measures nothing again.
    float FittedPixelSize(TextMeasure& ioMeasure, const Rect& inBox, float inPixelsPerUnit, float inFloor) const;
    // How far a label shrinks to stay on one line before it wraps instead.
    static constexpr float kOneLineShrink = 0.7f;

    const std::string& PhraseKey() const { return m_phraseKey; }
    // Translates at once when the text has been created and a phrase source is there.
    void SetPhraseKey(std::string inKey);

    void OnCreate() override;
    void OnShow() override;

private:
    void Translate();

    std::string m_text;
    std::string m_phraseKey;
    float m_fontSize = 36.0f;
    TextAlignment m_alignment = TextAlignment::MiddleCenter;
    bool m_wraps = true;
    struct FitMemo {
        std::string text;
        Vec2 box{-1.0f};
        float pixelSize = -1.0f;
        float floor = -1.0f;
        float fitted = 0.0f;
    };
    mutable FitMemo m_fit;
};

} // namespace lj
