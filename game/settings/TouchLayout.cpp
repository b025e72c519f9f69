#include "TouchLayout.h"

#include "core/SceneObject.h"
#include "storage/ProgressStore.h"
#include "ui/Graphic.h"

#include <algorithm>

namespace {
using Placement = lj::RectTransform::Placement;

// Larger controls keep their corner and their gaps: offsets and sizes both grow.
Placement Grown(Placement inPlacement, float inScale) {
    // At 1.2, a control 100 from its anchor and 200 wide ends up 120 away and 240 wide.
    inPlacement.position *= inScale;
    inPlacement.sizeDelta *= inScale;
    return inPlacement;
}

// The drag area gives way to grown controls: smaller, and higher up.
Placement Shrunk(Placement inPlacement, float inScale) {
    // At 1.2, a width of 600 becomes 500 and y falls by 60; at 1.0 nothing changes.
    inPlacement.sizeDelta /= inScale;
    inPlacement.position.y -= 300.0f * (inScale - 1.0f);
    return inPlacement;
}

// Reflects the placement left to right and leaves y alone. Anchors 0 to 0.25 become 0.75 to 1, a
// pivot of 0.2 becomes 0.8 and a position of 40 becomes -40. Minimum and maximum trade places so
// that the minimum stays the smaller.
Placement Mirrored(Placement inPlacement) {
    const float low = inPlacement.anchorMin.x;
    inPlacement.anchorMin.x = 1.0f - inPlacement.anchorMax.x;
    inPlacement.anchorMax.x = 1.0f - low;
    inPlacement.pivot.x = 1.0f - inPlacement.pivot.x;
    inPlacement.position.x = -inPlacement.position.x;
    return inPlacement;
}
} // namespace

bool TouchLayout::Large() { return lj::ProgressStore::Current().GetInt(kSizeKey, 0) == 1; }

int32_t TouchLayout::OpacityPercent() {
    const int32_t stored = lj::ProgressStore::Current().GetInt(kOpacityKey, 100);
    // A value that is not one of the steps, such as 60, counts as 100.
    const bool known = std::find(std::begin(kOpacitySteps), std::end(kOpacitySteps), stored) != std::end(kOpacitySteps);
    return known ? stored : 100;
}

bool TouchLayout::LeftHanded() { return lj::ProgressStore::Current().GetInt(kLeftHandedKey, 0) == 1; }

void TouchLayout::OnCreate() {
    // Authored places are read before anything moves the controls.
    if (m_remembered) return;
    // A second pass would enter each control twice and take already resized places and faded
    // alphas for the authored ones.
    m_remembered = true;
    for (lj::Transform* child : GetTransform().Children()) Remember(child->Object(), &child->Object() != LookArea);
}

void TouchLayout::Remember(lj::SceneObject& inObject, bool inControl) {
    if (lj::RectTransform* rect = inObject.GetComponent<lj::RectTransform>()) {
        const Authored authored{rect, rect->Landscape(), rect->Portrait(), rect->HasPortrait()};
        if (inControl)
            m_controls.push_back(authored);
        else
            m_look = authored;
    }
    // Every picture and label of a control fades with the opacity setting, the drag area's too.
    const auto fadeAll = [&](auto& inSelf, lj::SceneObject& ioObject) -> void {
        for (const auto& component : ioObject.Components())
            if (auto* graphic = dynamic_cast<lj::Graphic*>(component.get()))
                m_faded.push_back({graphic, graphic->Color().a, &inObject, false});
        for (lj::Transform* child : ioObject.GetTransform().Children()) inSelf(inSelf, child->Object());
    };
    fadeAll(fadeAll, inObject);
}

void TouchLayout::Apply() {
    const float scale = Large() ? kLargeScale : 1.0f;
    const bool mirror = LeftHanded();
    const auto place = [&](const Authored& inAuthored, Placement (*inResize)(Placement, float)) {
        if (inAuthored.rect == nullptr) return;
        Placement landscape = inResize(inAuthored.landscape, scale);
        Placement portrait = inResize(inAuthored.portrait, scale);
        if (mirror) {
            landscape = Mirrored(landscape);
            portrait = Mirrored(portrait);
        }
        inAuthored.rect->SetLandscape(landscape);
        if (inAuthored.hasPortrait) inAuthored.rect->SetPortrait(portrait);
    };
    for (const Authored& control : m_controls) place(control, &Grown);
    place(m_look, &Shrunk);
    m_opacity = static_cast<float>(OpacityPercent()) / 100.0f;
    for (const Faded& faded : m_faded) Paint(faded);
}

void TouchLayout::Paint(const Faded& inFaded) const {
    lj::Vec4 color = inFaded.graphic->Color();
    color.a = inFaded.alpha * m_opacity * (inFaded.seeThrough ? kSeeThroughShare : 1.0f);
    inFaded.graphic->SetColor(color);
}

void TouchLayout::SetSeeThrough(const lj::SceneObject& inControl, bool inSeeThrough) {
    for (Faded& faded : m_faded) {
        if (faded.control != &inControl || faded.seeThrough == inSeeThrough) continue;
        faded.seeThrough = inSeeThrough;
        Paint(faded);
    }
}

bool TouchLayout::SeeThrough(const lj::SceneObject& inControl) const {
    for (const Faded& faded : m_faded)
        if (faded.control == &inControl) return faded.seeThrough;
    return false;
}

void TouchLayout::RemapReferences(const lj::CloneMap& inMap) { inMap.Remap(LookArea); }
