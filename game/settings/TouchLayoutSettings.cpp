/*
 * Turns presses on the touch-control rows into stored settings, and keeps both the rows and the
 * live controls in step with them. Each press handler writes one key to the progress store, then
 * calls Refresh to redraw the rows and Relayout to have the control canvas apply its layout. The
 * write has to come first, because neither call is handed the new value.
 */
#include "TouchLayoutSettings.h"

#include "TouchLayout.h"

#include "core/SceneObject.h"
#include "game/screens/UIManager.h"
#include "storage/ProgressStore.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <algorithm>
#include <iterator>

void TouchLayoutSettings::OnSizeButton() {
    lj::ProgressStore::Current().SetInt(TouchLayout::kSizeKey, TouchLayout::Large() ? 0 : 1);
    Refresh();
    Relayout();
}

void TouchLayoutSettings::OnOpacityButton() {
    const int32_t now = TouchLayout::OpacityPercent();
    const auto* steps = std::begin(TouchLayout::kOpacitySteps);
    const auto* end = std::end(TouchLayout::kOpacitySteps);
    const auto* at = std::find(steps, end, now);
    // Moves to the next step and wraps from the last to the first; a stored value that matches no
    // step also goes to the first. If the steps run 100, 75, 50, a press at 75 stores 50 and a
    // press at 50 stores 100. The test for end comes first so that at + 1 stays within the array.
    const auto* next = at == end || at + 1 == end ? steps : at + 1;
    lj::ProgressStore::Current().SetInt(TouchLayout::kOpacityKey, *next);
    Refresh();
    Relayout();
}

void TouchLayoutSettings::OnLeftHandedToggle() {
    lj::ProgressStore::Current().SetInt(TouchLayout::kLeftHandedKey, TouchLayout::LeftHanded() ? 0 : 1);
    Refresh();
    Relayout();
}

void TouchLayoutSettings::Refresh() {
    if (SizeLabel != nullptr) SizeLabel->SetPhraseKey(TouchLayout::Large() ? "controls_large" : "controls_normal");
    if (OpacityLabel != nullptr) OpacityLabel->SetText(std::to_string(TouchLayout::OpacityPercent()) + "%");
    if (LeftHandedImage != nullptr) LeftHandedImage->SetSprite(TouchLayout::LeftHanded() ? On : Off);
}

void TouchLayoutSettings::Relayout() {
    const UIManager* screens = UIManager::Instance();
    if (screens == nullptr || screens->ControlCanvas == nullptr) return;
    if (TouchLayout* layout = screens->ControlCanvas->GetComponent<TouchLayout>()) layout->Apply();
}

void TouchLayoutSettings::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(SizeLabel);
    inMap.Remap(OpacityLabel);
    inMap.Remap(LeftHandedImage);
}
