#pragma once

#include "LevelMap.h"

#include "core/Math.h"
#include "input/ScriptedInput.h"

#include <vector>

class LevelGenerator;
namespace lj {
class Scene;
class TouchControls;
} // namespace lj

// The autopilot's hand in a run. It looks at what a player sees (where the pilot and the ledges
// are, how it moves, which way the camera faces, whether the jump button is up) and works only the
// named stick axes and the jump and thrust buttons of the touch controls, as a finger would, to
// hop from ledge to ledge to the nearest box left.
class PilotHand {
public:
    // What the pilot sees of itself this frame.
    struct Pilot {
        lj::Vec3 feet{0.0f};
        lj::Vec3 velocity{0.0f};
        lj::Vec3 forward{0.0f, 0.0f, 1.0f};
        bool grounded = false;
    };
    enum class Progress { Flying, NoWay };

    PilotHand(lj::Scene& ioScene, lj::TouchControls& ioControls, lj::InputSource inSource);

    // Reads the level as it stands (a new build, a continue) and forgets the route.
    void Reset(const LevelGenerator& inGenerator);
    // One frame: sets the axes and buttons for the frame the game runs next.
    Progress Steer(const LevelGenerator& inGenerator, const Pilot& inPilot);
    // Lets go of every control.
    void Release();
    // Runs the pilot along inDirection (world x, z; unit length or 0).
    void Walk(const lj::Vec2& inDirection) { SetDirection(inDirection); }
    // A heading along which the pilot can run off the ledge it stands on and fall clear of every
    // other one; (0, 0) when there is none.
    lj::Vec2 ClearWayDown(const lj::Vec3& inFeet) const;

    const LevelMap& Map() const { return m_map; }

private:
    bool Replan(const LevelGenerator& inGenerator, int inFrom);
    void SetDirection(const lj::Vec2& inDirection);
    void Thrust(bool inOn);
    void SteerOnGround(const Pilot& inPilot, int inUnder);
    void SteerInAir(const Pilot& inPilot);
    void NoteMiss(int inFrom, int inTo);
    // Where a flight from inFrom to inTo that the plan lands at inLanding should come down.
    lj::Vec2 AimOn(int inFrom, int inTo, const lj::Vec2& inLanding) const;
    // Whether a ledge hangs over the head of a pilot standing at inAt on slab inOn.
    bool UnderALedge(const lj::Vec2& inAt, int inOn) const;
    // Whether the pilot, flying as it does, can still come down on slab inSlab with thrust, where
    // (outAim) and how far thrust must carry it past where it drifts to (outNeed), asking inShare
    // of what thrust held all the way would do.
    void SteerOntoRescue(const Pilot& inPilot);
    // Whether thrust toward inTarget now would carry the pilot under its rim.
    bool UnderRim(const LedgeGraph::Slab& inTarget, const Pilot& inPilot, float inSpeedToward) const;
    // A ledge below, beside the one the pilot stands on, from which a way leads to a box: the
    // pilot walks off the edge onto it. False when there is none.
    bool FindWalkOff(const LevelGenerator& inGenerator, int inFrom, const lj::Vec3& inFeet);
    bool CanComeDownOn(int inSlab, const Pilot& inPilot, float inShare, lj::Vec2& outAim, float& outNeed) const;

    lj::Scene& m_scene;
    const LevelGenerator* m_level = nullptr; // the level steered through last
    lj::ScriptedInput m_fingers;
    LevelMap m_map;
    std::vector<int> m_route; // slabs, the start first, the goal last
    size_t m_hop = 1;         // the route entry being aimed at
    int m_goal = -1;
    int m_lastUnder = -1;
    LedgeGraph::Hop m_flight; // the hop being made, from one slab to the other
    int m_flightFrom = -1;
    int m_flightTo = -1;
    bool m_runningIn = false; // past the run-up spot, heading for the take-off
    lj::Vec2 m_aim{0.0f};     // where the flight should come down
    int m_stillFrames = 0;    // frames at rest while the jump button is down
    int m_groundedFrames = 0; // frames since the pilot last touched down
    int m_airFrames = 0;      // frames in the air in a row
    // Hops that came down elsewhere twice, left out of the plans for this level; and how often
    // each hop tried so far missed.
    std::vector<std::pair<int, int>> m_avoid;
    std::vector<std::pair<std::pair<int, int>, int>> m_misses;
    int m_leftFrom = -1; // the hop in the air: from which slab, to which
    int m_leftTo = -1;
    bool m_thrusting = false;
    int m_rescue = -1; // in the air, off the planned flight: the ledge it comes down on instead
    lj::Vec2 m_rescueAim{0.0f};
    int m_walkOffFrom = -1; // walking off this slab's edge onto m_walkOffTo
    int m_walkOffTo = -1;
    lj::Vec2 m_walkOffHeading{0.0f};
};
