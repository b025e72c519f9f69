/*
 * Solves the jump's constant-pull motion for height, air time and distance.
 */
#include "JumpReach.h"

#include <algorithm>
#include <cmath>

float JumpReach::Peak() const { return m_motor.jumpSpeed * m_motor.jumpSpeed / (2.0f * AirPull()); }

float JumpReach::FlightTime(float inRise) const {
    if (inRise > HighestRise()) return 0.0f;
    const float pull = AirPull();
    const float discriminant = m_motor.jumpSpeed * m_motor.jumpSpeed - 2.0f * pull * inRise;
    // The larger root is the way down, when the feet land.
    return (m_motor.jumpSpeed + std::sqrt(std::max(0.0f, discriminant))) / pull;
}

float JumpReach::LongestTravel(float inRise) const {
    const float time = FlightTime(inRise);
    // With the default figures, a level hop lasts about 1.17 s and travels about 12.4 units.
    return 0.5f * ThrustAcceleration() * time * time;
}
