#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace lj {
class Camera;
class Graphic;
class Text;
} // namespace lj

// Points the way to the nearest box not yet collected, during a run: a marker over the box when it
// is in view, or an arrow at the screen's edge, on the side to turn to, when it is not. Drawn above
// the HUD, the minimap and the tutorial's hint, which fade while it lies on them, so a box behind
// any of them still shows where it is; on the first missions they fade over a mark of the way too.
class BoxPointer : public lj::ComponentOf<BoxPointer> {
public:
    lj::SceneObject* Marker = nullptr; // a rect anchored at a point of the screen
    lj::Text* Arrow = nullptr;
    lj::Text* Distance = nullptr;
    float edgeMargin = 0.07f; // fraction of the screen kept between an edge arrow and the edge

    // The nearest uncollected box of the level to inFrom, or nullptr.
    static lj::SceneObject* NearestBox(const lj::Vec3& inFrom);
    // The box the marker points to for a character at inCharacter: the one the way marked on the
    // first missions leads to, or else the nearest.
    const lj::SceneObject* Target(const lj::Vec3& inCharacter) const;
    // The margins an edge arrow keeps from the screen's edges this frame, as fractions of its
    // width and height: the authored margin, or more for the marker's size and the safe area.
    lj::Vec2 EdgeMargins() const { return m_margins; }
    // Where the marker stands now, as fractions of the screen from its top-left, and whether it is
    // over the box (true) or at an edge (false). Meaningful while it is shown.
    const lj::Vec2& ScreenPoint() const { return m_point; }
    bool OverTarget() const { return m_overTarget; }
    bool Shown() const;
    // Whether inCover (the minimap or one of the HUD's readouts) is faded because the
    // marker lies on it.
    bool Faded(const lj::SceneObject& inCover) const;
    // Whether the marker lies over the character and is faded so that he shows through it.
    bool OverCharacter() const { return m_overCharacter; }

    struct FadedGraphic {
        lj::Graphic* graphic;
        float alpha; // its own opacity, given back when the fade ends
        size_t cover;
    };

    void OnAfterFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(Marker);
        inMap.Remap(Arrow);
        inMap.Remap(Distance);
    }

private:
    lj::Vec2 m_margins{0.07f};
    void Hide();
    // The HUD's readouts, the minimap and the hint go see-through while the box or a mark of the
    // way shows beneath them.
    void FadeCovers(bool inShown);
    void FadeOverCharacter(const lj::Camera& inCamera, const lj::Vec2& inScreen, float inAspect,
                           const lj::Vec3& inCharacter);
    void CollectCovers();

    lj::Vec2 m_point{0.5f};
    bool m_overTarget = false;
    int m_shownMetres = -1;
    char m_distanceText[16] = {};
    static constexpr size_t kMaxCovers = 12;
    static constexpr size_t kMaxGraphics = 48;
    lj::SceneObject* m_covers[kMaxCovers] = {};
    bool m_faded[kMaxCovers] = {};
    size_t m_coverCount = 0;
    FadedGraphic m_graphics[kMaxGraphics] = {};
    size_t m_graphicCount = 0;
    bool m_coversReady = false;
    // The marker's own graphics: they go see-through while the marker lies over the character.
    static constexpr size_t kMaxMarkerGraphics = 8;
    FadedGraphic m_markerGraphics[kMaxMarkerGraphics] = {};
    size_t m_markerGraphicCount = 0;
    bool m_overCharacter = false;
};
