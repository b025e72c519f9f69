#pragma once

#include "Graphic.h"

#include <string>
#include <string_view>

namespace lj {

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
};

} // namespace lj
