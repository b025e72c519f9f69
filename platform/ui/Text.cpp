#include "Text.h"

#include "TextMeasure.h"
#include "UiSystem.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>

namespace lj {

Text::Text() { SetRaycastTarget(false); }

Text::Text(std::string_view inText) : m_text(inText) { SetRaycastTarget(false); }

void Text::SetFontSize(float inSize) {
    if (!(inSize > 0.0f) || std::isinf(inSize)) {
        Log::Warning("text \"{}\": font size {} refused, keeping {}", Owner().Name(), inSize, m_fontSize);
        return;
    }
    m_fontSize = inSize;
}

float Text::FittedPixelSize(TextMeasure& ioMeasure, const Rect& inBox, float inPixelsPerUnit, float inFloor) const {
    const float authored = m_fontSize * inPixelsPerUnit;
    const Vec2 box = inBox.Size();
    if (m_fit.pixelSize == authored && m_fit.box == box && m_fit.floor == inFloor && m_fit.text == m_text)
        return m_fit.fitted;
    // A label authored under the floor is raised to it: readable first, its box must make room.
    const float start = std::max(authored, inFloor);
    const auto fits = [&](float inSize, bool inWrap) {
        const Vec2 size = ioMeasure.Measure(m_text, inSize, inWrap ? box.x : 1e9f);
        return size.x <= box.x + 0.5f && size.y <= box.y + 0.5f;
    };
    // The largest size from inHigh down to inLow that fits, to a tenth of a pixel; 0 when none.
    const auto largest = [&](float inHigh, float inLow, bool inWrap) {
        if (inHigh < inLow) return 0.0f;
        if (fits(inHigh, inWrap)) return inHigh;
        if (!fits(inLow, inWrap)) return 0.0f;
        float low = inLow, high = inHigh;
        while (high - low > 0.1f) {
            const float middle = 0.5f * (low + high);
            (fits(middle, inWrap) ? low : high) = middle;
        }
        return low;
    };
    float fitted = start;
    if (!m_text.empty()) {
        // On one line, a little smaller if need be; then wrapped onto the lines the box holds, at
        // the size that allows; at the floor, whatever it takes.
        const float oneLineFloor = std::max(inFloor, start * kOneLineShrink);
        fitted = largest(start, oneLineFloor, false);
        if (fitted == 0.0f) {
            const float wrapped = m_wraps ? largest(std::min(start, box.y / 2.2f), inFloor, true) : 0.0f;
            fitted = std::max(wrapped, largest(oneLineFloor, inFloor, false));
        }
        if (fitted == 0.0f) fitted = inFloor;
    }
    m_fit.text.assign(m_text);
    m_fit.box = box;
    m_fit.pixelSize = authored;
    m_fit.floor = inFloor;
    m_fit.fitted = fitted;
    return fitted;
}

void Text::SetPhraseKey(std::string inKey) {
    m_phraseKey = std::move(inKey);
    // Before creation the object may still be authored or a template: it is translated when shown.
    if (IsRunning()) Translate();
}

void Text::OnCreate() {
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->AddText(*this);
}

void Text::OnShow() { Translate(); }

void Text::Translate() {
    if (m_phraseKey.empty()) return;
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->Translate(*this);
}

} // namespace lj
