#pragma once

#include "core/Math.h"

#include <vector>

class PlayHarness;
namespace lj {
class SceneObject;
}

// The player's hand in the mission tests. It looks at what a player sees (where the character and
// the ledges are, which way the camera faces, whether the jump button is up) and works the named
// axes, the jump and the thrust button to hop from ledge to ledge; it never moves the character.
class Steering {
public:
    struct Platform {
        lj::Vec3 min{0.0f}; // the slab's box in world space; max.y is the top the character stands on
        lj::Vec3 max{0.0f};
        const lj::SceneObject* object = nullptr;
    };

    explicit Steering(PlayHarness& ioGame);

    // The hops from the platform under the character to inGoal (a ledge of the level), fewest and
    // shortest first. False when no chain of hops the character can make reaches it.
    bool PlanTo(const lj::SceneObject& inGoal);
    const std::vector<int>& Route() const { return m_route; }
    const std::vector<Platform>& Platforms() const { return m_platforms; }

    // One frame of the hand: sets the axes and buttons for the frame the game runs next.
    void Steer();
    // Plans to the level's first box ledge and steers there, up to inMaxFrames frames, until the
    // mission is passed; then lets go. Whether it was passed, once.
    bool PassOnTheFirstBox(int inMaxFrames = 90 * 60);
    // Let go of every control.
    void Release();
    // Pushes the stick so the character runs along inDirection (world x, z; unit length).
    void Walk(const lj::Vec2& inDirection) { SetDirection(inDirection); }
    // A heading along which the character can run off the platform it stands on and fall clear
    // of every other one; (0, 0) when there is none.
    lj::Vec2 ClearWayDown() const;

    static bool CanHop(const Platform& inFrom, const Platform& inTo);

private:
public:
    // The platform the character stands on (the nearest top where slabs overlap), or -1.
    int PlatformUnderFeet() const;
    // No slab hangs low enough over the flight from one platform to the other to catch the head.
    bool Overhead(size_t inFrom, size_t inTo) const;
    // Whether the character stands on that platform, its feet at most inOverhang beyond the edge.
    bool Stands(int inPlatform, float inOverhang) const;

private:
    void SetDirection(const lj::Vec2& inDirection);
    void Thrust(bool inOn);

    PlayHarness& m_game;
    std::vector<Platform> m_platforms;
    std::vector<int> m_route; // platform indices, the start first, the goal last
    size_t m_hop = 1;         // the route entry being aimed at
    const lj::SceneObject* m_goal = nullptr;
    int m_lastUnder = -1; // the platform last stood on
    bool m_thrusting = false;
};
