#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace lj {

// The root of an interface tree. Lays out its children on a reference layout (1920x1080 canvas
// units by default) scaled to the screen: "scale with screen size", matching width or height by
// matchWidthOrHeight (0 = width, 1 = height, 0.5 = halfway, blended in log space). Later children
// are drawn above earlier ones and take the pointer first; of two root canvases the higher sort
// order is above, equal orders go by creation.
//
// The canvas registers itself with the scene's UiSystem when it is created: add that service
// before authoring canvases. A canvas inside another canvas is laid out as an ordinary element
// and drawn with its parent, unless it overrides sorting: then it is drawn (and touched) as a
// root canvas of its own sort order, while still placed inside its parent (a dropdown's open list).
class Canvas : public ComponentOf<Canvas> {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode inMode) { m_renderMode = inMode; }
    // The object that carries the camera this canvas is given (kept for the renderer; a screen
    // overlay is laid out the same with or without one). May be null.
    SceneObject* WorldCamera() const { return m_worldCamera; }
    void SetWorldCamera(SceneObject* inCamera) { m_worldCamera = inCamera; }

    const Vec2& ReferenceResolution() const { return m_referenceResolution; }
    // Sizes of 0 or less are refused with a log line.
    void SetReferenceResolution(const Vec2& inResolution);
    float MatchWidthOrHeight() const { return m_match; }
    // Clamped to 0..1.
    void SetMatchWidthOrHeight(float inMatch);
    // Lays the canvas out so that its shorter side holds the reference's shorter side (1080
    // units), in landscape and portrait alike; the match value is then unused.
    bool MatchesShortSide() const { return m_matchShortSide; }
    void SetMatchShortSide(bool inMatch) { m_matchShortSide = inMatch; }
    // The side, in canvas units, of the smallest touch target authored on this canvas. When the
    // scene's UiSystem asks for bigger touch targets than that would give (a dense, small
    // screen), the canvas scales up so they reach its floor: fewer units then cover the screen.
    // 0 (the default): no floor.
    float SmallestTouchUnits() const { return m_smallestTouchUnits; }
    void SetSmallestTouchUnits(float inUnits) { m_smallestTouchUnits = inUnits > 0.0f ? inUnits : 0.0f; }
    // However small and dense the screen, at least this many units still cover its short side,
    // so a layout made for that width stays whole (controls then come out under the floor
    // rather than off the screen). 0 (the default): no limit.
    float MinShortSideUnits() const { return m_minShortSideUnits; }
    void SetMinShortSideUnits(float inUnits) { m_minShortSideUnits = inUnits > 0.0f ? inUnits : 0.0f; }
    // Whether keys and pads move the focus over this canvas's controls. A canvas of controls that
    // keys and pads already drive otherwise (the run's touch controls) is not navigable.
    bool IsNavigable() const { return m_navigable; }
    void SetNavigable(bool inNavigable) { m_navigable = inNavigable; }
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int inOrder);
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool inOverride);

    // Screen pixels per canvas unit for a screen of that many pixels.
    float ScaleFactor(const Vec2& inScreenSize) const;
    // The canvas's size in canvas units on that screen.
    Vec2 CanvasSize(const Vec2& inScreenSize) const { return inScreenSize / ScaleFactor(inScreenSize); }

    void OnCreate() override;
    void RemapReferences(const CloneMap& inMap) override { inMap.Remap(m_worldCamera); }

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    SceneObject* m_worldCamera = nullptr;
    Vec2 m_referenceResolution{1920.0f, 1080.0f};
    float m_match = 0.5f;
    bool m_matchShortSide = false;
    bool m_navigable = true;
    float m_smallestTouchUnits = 0.0f;
    float m_minShortSideUnits = 0.0f;
    int m_sortOrder = 0;
    bool m_overrideSorting = false;
};

} // namespace lj
