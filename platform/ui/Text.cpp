#include "Text.h"

#include "UiSystem.h"
#include "core/Log.h"
#include "core/Scene.h"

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
