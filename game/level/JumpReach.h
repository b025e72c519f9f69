#pragma once

// What one jump with the jetpack can cross, worked out from the character's motor figures, so that
// the level generator and the autopilot rely on the same reach and a retuned jump moves both.
//
// The model is the motor's own: the jump leaves the ledge at jumpSpeed straight up, the pull in
// the air is gravity * gravityMultiplier, and while thrust is held every rendered frame adds
// thrustImpulse / mass of speed along the facing. The take-off is from standing (no run-up), so
// a player on a narrow ledge can make every hop the generator counts on.
class JumpReach {
public:
    struct Motor {
        float jumpSpeed = 11.5f;        // units per second, straight up
        float gravity = 9.81f;          // the scene's pull, units per second squared
        float gravityMultiplier = 2.0f; // the pull in the air, in multiples of gravity
        float thrustImpulse = 6.0f;     // per rendered frame while thrust is held
        float mass = 20.0f;
        float framesPerSecond = 60.0f; // the rate the thrust is planned for
        float capsuleRadius = 0.3f;
        float capsuleHeight = 1.5f;
        float runSpeed = 3.6f; // ground speed at full forward (hops count on none of it; a hand paces by it)
    };

    // Of the farthest gap, the share a hop may ask for: a person starts the thrust late, turns,
    // lands with some room left.
    static constexpr float kSureShare = 0.7f;
    // Below the peak a ledge is not counted as reachable: the feet must clear its edge.
    static constexpr float kRiseMargin = 0.25f;

    JumpReach() = default;
    explicit JumpReach(const Motor& inMotor) : m_motor(inMotor) {}
    // The same jump, asked for a larger share of its longest travel (a bold hop, when no sure one
    // is left).
    JumpReach Bolder(float inShare) const {
        JumpReach bold = *this;
        bold.m_share = inShare;
        return bold;
    }

    const Motor& Figures() const { return m_motor; }
    // How high the feet rise above the take-off.
    float Peak() const;
    // The highest top, above the take-off's, that a hop can land on.
    float HighestRise() const { return Peak() - kRiseMargin; }
    // Seconds in the air until the feet come down inRise above the take-off (below it when
    // negative); 0 when the jump cannot get that high.
    float FlightTime(float inRise) const;
    // How far the character travels, take-off to touch-down, in a standing jump with thrust held
    // from take-off that comes down inRise above the take-off; 0 when too high.
    float LongestTravel(float inRise) const;
    // What a hop may ask of a player: the sure share of the longest travel.
    float SureTravel(float inRise) const { return LongestTravel(inRise) * m_share; }
    // Room a jump needs above the take-off for the head: peak plus the capsule.
    float Headroom() const { return Peak() + m_motor.capsuleHeight; }
    float ThrustAcceleration() const { return m_motor.thrustImpulse * m_motor.framesPerSecond / m_motor.mass; }
    float AirPull() const { return m_motor.gravity * m_motor.gravityMultiplier; }

private:
    Motor m_motor;
    float m_share = kSureShare;
};
