#pragma once

#include "game/autopilot/LevelMap.h"

#include "core/Component.h"
#include "core/Math.h"

#include <cstdint>
#include <vector>

class LandingMarker;
class LevelGenerator;
class ThirdPersonCharacter;
namespace lj {
class Camera;
struct Rect;
} // namespace lj

// On the first missions, with the tutorial on, shows the way to the nearest box one hop at a time:
// a beacon on the next ledge of the way, where that hop comes down, and a mark on the ledge
// underfoot where it leaves. A new player sees which ledge to make for, and from where to jump,
// even where the next ledge hangs over the one he stands on and a jump from under it only meets
// rock; a dotted arc from the mark to the beacon shows whether the hop goes up or down. The way is planned over the
// same hops the level was built to keep open, and again at each landing, so a hop that went elsewhere is simply guided
// on from there.
class WayGuide : public lj::ComponentOf<WayGuide> {
public:
    lj::SceneObject* Beacon = nullptr;  // its origin on the surface
    lj::SceneObject* TakeOff = nullptr; // likewise
    // The dots of the arc, placed evenly along the hop from the mark to the beacon.
    std::vector<lj::SceneObject*> ArcDots;
    float arcRise = 1.2f;      // how far the arc's middle rises over the line between its ends
    float pulseSeconds = 1.2f; // one swell and back of the beacon

    // Whether the beacon shows, the ledge it stands on and where, for the tests.
    bool Shown() const;
    const lj::SceneObject* NextLedge() const;
    lj::Vec3 BeaconPoint() const;
    bool ShowsTakeOff() const;
    // In the air, whether the landing ring lies on the beacon's ledge (the beacon then says so).
    bool OnTarget() const { return m_onTarget; }
    lj::Vec3 TakeOffPoint() const;
    // The box the way leads to (the nearest by hops, not always the nearest across), or nullptr
    // when no way is being shown.
    const lj::SceneObject* GoalBox() const;

    void OnFirstRun() override;
    void OnAfterFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(Beacon);
        inMap.Remap(TakeOff);
        for (lj::SceneObject*& dot : ArcDots) inMap.Remap(dot);
    }
    // Where dot inIndex of the arc stands for the hop shown now.
    lj::Vec3 ArcPoint(size_t inIndex) const;
    // Whether a mark of the way shown now (the beacon, the take-off mark, a dot of the arc) lies
    // inside inRect, in pixels of a screen of inScreen seen through inCamera: what lies over it
    // on the screen should let it show through.
    bool MarkWithin(const lj::Camera& inCamera, const lj::Vec2& inScreen, const lj::Rect& inRect) const;

private:
    bool Wanted() const;
    void Plan(const LevelGenerator& inLevel, int inFrom);
    void Hide();
    void ShowArc(bool inShown);
    // Puts the beacon, the mark and the arc where the way just planned has them.
    void PlaceMarks();

    ThirdPersonCharacter* m_motor = nullptr;
    const LandingMarker* m_cues = nullptr;
    lj::SceneObject* m_light = nullptr; // the beacon's column
    LevelMap m_map;
    std::vector<int> m_route;
    static constexpr uint32_t kNeverRead = ~0u;
    uint32_t m_readBuild = kNeverRead; // the level build the map was read from
    int m_from = -1;                   // the slab the way was planned from
    int m_next = -1;                   // the slab the beacon stands on
    int m_goal = -1;                   // the box's slab the way leads to
    int32_t m_boxesLeft = -1;
    lj::Vec3 m_beaconAt{0.0f};
    lj::Vec3 m_takeOffAt{0.0f};
    float m_clock = 0.0f;
    bool m_onTarget = false;
};
