#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace lj {
class Graphic;
}

// The run's touch controls as the player set them up: their size, their opacity and which hand
// they are for, kept in the store under keys of their own. Sits on the touch-control panel and
// lays its controls out from their authored places whenever the panel is shown or a setting
// changes: larger controls grow away from their corner (the camera's drag area shrinks and moves
// up to stay clear of them), left-handed mirrors everything, opacity fades every picture and label.
class TouchLayout : public lj::ComponentOf<TouchLayout> {
public:
    static constexpr const char* kSizeKey = "CONTROLS_SIZE";              // 0 normal, 1 large
    static constexpr const char* kOpacityKey = "CONTROLS_OPACITY";        // percent
    static constexpr const char* kLeftHandedKey = "CONTROLS_LEFT_HANDED"; // 0 or 1
    static constexpr float kLargeScale = 1.2f;
    static constexpr int32_t kOpacitySteps[] = {100, 75, 50};

    // The camera's drag area; the panel's other children are the controls.
    lj::SceneObject* LookArea = nullptr;

    // Stored values, read through the checks (a damaged value falls back to the default).
    static bool Large();
    static int32_t OpacityPercent();
    static bool LeftHanded();

    void Apply();
    // A control of the panel shown see-through over what lies beneath it (the way's marks), on
    // top of the opacity setting; it keeps taking its fingers.
    void SetSeeThrough(const lj::SceneObject& inControl, bool inSeeThrough);
    bool SeeThrough(const lj::SceneObject& inControl) const;
    static constexpr float kSeeThroughShare = 0.3f;

    void OnCreate() override;
    void OnShow() override { Apply(); }
    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    struct Authored {
        lj::RectTransform* rect;
        lj::RectTransform::Placement landscape;
        lj::RectTransform::Placement portrait;
        bool hasPortrait;
    };
    struct Faded {
        lj::Graphic* graphic;
        float alpha;
        const lj::SceneObject* control; // the panel's child the graphic belongs to
        bool seeThrough;
    };
    void Remember(lj::SceneObject& inObject, bool inControl);
    void Paint(const Faded& inFaded) const;

    std::vector<Authored> m_controls;
    std::vector<Faded> m_faded;
    Authored m_look{};
    bool m_remembered = false;
    float m_opacity = 1.0f; // the setting as last applied
};
