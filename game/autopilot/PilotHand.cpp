#include "PilotHand.h"

#include "game/level/BoxLedge.h"
#include "game/level/Ledge.h"
#include "game/level/LevelGenerator.h"

#include "core/Scene.h"
#include "render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

lj::Vec2 Xz(const lj::Vec3& inV) { return {inV.x, inV.z}; }

// The run animation's full speed, units per second.
// Frames at rest without ground under the feet before the pilot counts as perched on a rim.
constexpr int kPerchedFrames = 20;
// A hop that came down elsewhere this often is left out of the plans for the level.
constexpr int kMissesBeforeAvoiding = 2;
// Frames after touching down before a jump is taken again (the landing plays 0.15 s).
constexpr int kLandingFrames = 12;
// Frames in the air in a row that end a stay on the ground.
constexpr int kBlipFrames = 3;
// A crack between two ledges at one height that the capsule walks over.
constexpr float kWalkableGap = 0.1f;
// How far behind the take-off the run-in starts.
constexpr float kRunUpLength = 1.5f;
// Of what thrust could do, the share a landing off the planned flight may ask.
constexpr float kRescueShare = 0.6f;
// A ledge below this near the edge is one a walk off the edge comes down on.
constexpr float kWalkOffGap = 2.0f;
// How far from a box ledge's middle a flight onto it comes down: the box stands there.
constexpr float kClearOfTheBox = 1.4f;
// A drop whose landing lies this near the take-off is stepped off, not jumped, at this stick.
constexpr float kStepOffReach = 2.0f;
constexpr float kStepOffStick = 0.3f;
// How long a pilot coming down runs on at its speed before the stick holds it.
constexpr float kSlideSeconds = 0.3f;
// How far beside the line of a hop a jump may still leave.
constexpr float kOffTheLine = 0.5f;

lj::Vec2 Centre(const LedgeGraph::Slab& inSlab) {
    return {(inSlab.min.x + inSlab.max.x) * 0.5f, (inSlab.min.z + inSlab.max.z) * 0.5f};
}

lj::Vec2 ClampInside(const lj::Vec2& inPoint, const LedgeGraph::Slab& inSlab, float inInset) {
    auto axis = [&](float inValue, float inLow, float inHigh) {
        return inLow + inInset <= inHigh - inInset ? std::clamp(inValue, inLow + inInset, inHigh - inInset)
                                                   : (inLow + inHigh) * 0.5f;
    };
    return {axis(inPoint.x, inSlab.min.x, inSlab.max.x), axis(inPoint.y, inSlab.min.z, inSlab.max.z)};
}

} // namespace

PilotHand::PilotHand(lj::Scene& ioScene, lj::TouchControls& ioControls, lj::InputSource inSource)
    : m_scene(ioScene), m_fingers(ioControls, inSource) {
    m_route.reserve(256);
    m_avoid.reserve(64);
    m_misses.reserve(64);
}

void PilotHand::Reset(const LevelGenerator& inGenerator) {
    m_map.Read(inGenerator);
    m_route.clear();
    m_goal = -1;
    m_lastUnder = -1;
    m_flightFrom = m_flightTo = -1;
    m_leftFrom = m_leftTo = -1;
    m_rescue = m_walkOffTo = m_walkOffFrom = -1;
    m_avoid.clear();
    m_misses.clear();
    Release();
}

bool PilotHand::Replan(const LevelGenerator& inGenerator, int inFrom) {
    m_route.clear();
    m_hop = 1;
    m_goal = -1;
    m_flightFrom = m_flightTo = -1;
    if (inFrom < 0) return false;
    m_map.PlanFrom(inFrom, m_avoid);
    m_goal = m_map.NearestBoxLeft(inGenerator);
    if (m_goal < 0) return false;
    m_map.RouteTo(m_goal, m_route);
    if (m_route.size() == 1) m_hop = 0;
    return !m_route.empty();
}

PilotHand::Progress PilotHand::Steer(const LevelGenerator& inGenerator, const Pilot& inPilot) {
    m_level = &inGenerator;
    // Resting on a rim, the ground probe can miss for a frame now and then: only a few frames
    // in the air in a row make a new touch-down, or the pilot would wait out its landing for ever.
    m_airFrames = inPilot.grounded ? 0 : m_airFrames + 1;
    if (inPilot.grounded)
        ++m_groundedFrames;
    else if (m_airFrames > kBlipFrames)
        m_groundedFrames = 0;
    int under = inPilot.grounded ? m_map.Under(inPilot.feet, 0.3f) : -1;
    // Where two ledges overlap, the one it was on counts until it has left it: no flipping
    // between them from frame to frame.
    if (under >= 0 && m_lastUnder >= 0 && m_lastUnder != under && m_map.Stands(m_lastUnder, inPilot.feet, 0.0f))
        under = m_lastUnder;
    if (inPilot.grounded && under >= 0 && m_leftFrom >= 0) {
        // Down after a hop: where it was meant to come down, or a miss to remember.
        if (!m_map.Stands(m_leftTo, inPilot.feet, 0.3f)) NoteMiss(m_leftFrom, m_leftTo);
        m_leftFrom = m_leftTo = -1;
    }
    if (inPilot.grounded) m_rescue = -1;
    if (!inPilot.grounded && m_leftFrom < 0 && m_flightFrom >= 0) {
        m_leftFrom = m_flightFrom;
        m_leftTo = m_flightTo;
    }
    if (inPilot.grounded && under >= 0 && m_walkOffTo >= 0) {
        if (under == m_walkOffFrom) {
            m_lastUnder = under;
            SetDirection(m_walkOffHeading * 0.6f);
            Thrust(false);
            return Progress::Flying;
        }
        // Down from the walk off the edge: plan from here.
        m_walkOffTo = -1;
        m_route.clear();
    }
    if (inPilot.grounded && under >= 0) {
        // Landed further along the route (ledges may touch: standing on two at once counts for
        // the later one): go on from there. Landed elsewhere, or the goal's box is gone: find a
        // new way.
        bool onRoute = std::find(m_route.begin(), m_route.end(), under) != m_route.end();
        for (size_t i = m_hop; i < m_route.size(); ++i)
            if (m_map.Stands(m_route[i], inPilot.feet, 0.0f)) {
                under = m_route[i];
                onRoute = true;
                m_hop = std::min(i + 1, m_route.size() - 1);
            }
        const bool goalDone = m_goal >= 0 && !LevelMap::BoxLeft(m_map.Object(m_goal));
        if (goalDone) m_map.SetBold(false);
        if (!onRoute || goalDone || m_route.empty()) {
            // No sure way on from here (a ledge off the planned ways): try bolder hops before
            // giving the layout up; back to sure ones once a way is found.
            bool found = Replan(inGenerator, under);
            if (!found && !m_avoid.empty()) {
                // The hops it gave up on may be the only way on: try them again.
                m_avoid.clear();
                m_misses.clear();
                found = Replan(inGenerator, under);
            }
            if (!found && !m_map.Bold()) {
                m_map.SetBold(true);
                found = Replan(inGenerator, under);
            }
            if (!found) {
                m_map.SetBold(false);
                // No jump leads on from here (a ledge over the head, say): a walk off the edge
                // onto a ledge below from which one does.
                if (FindWalkOff(inGenerator, under, inPilot.feet)) {
                    m_lastUnder = under;
                    SetDirection(m_walkOffHeading * 0.6f);
                    Thrust(false);
                    return Progress::Flying;
                }
                Release();
                return Progress::NoWay;
            }
        }
        m_lastUnder = under;
        SteerOnGround(inPilot, under);
        return Progress::Flying;
    }
    // Resting on a ledge's rim with the feet's centre past it, the pilot counts as in the air and
    // has no jump: a push of thrust toward the ledge's middle brings it back onto the top.
    if (inPilot.grounded || glm::length(inPilot.velocity) > 0.5f)
        m_stillFrames = 0;
    else if (glm::length(inPilot.velocity) < 0.05f || m_stillFrames > kPerchedFrames)
        ++m_stillFrames;
    if (m_stillFrames > kPerchedFrames) {
        const int rim = m_map.Under(inPilot.feet, 0.5f);
        if (rim >= 0) {
            const lj::Vec2 offset = Centre(m_map.Graph().At(rim)) - Xz(inPilot.feet);
            SetDirection(glm::length(offset) > 1e-3f ? glm::normalize(offset) : lj::Vec2(0.0f, 1.0f));
            Thrust(true);
            return Progress::Flying;
        }
    }
    if (!inPilot.grounded && m_walkOffTo >= 0) {
        if (m_rescue < 0) m_rescue = m_walkOffTo;
        SteerOntoRescue(inPilot);
        return Progress::Flying;
    }
    if (m_route.empty()) {
        Release();
        return inPilot.grounded ? Progress::NoWay : Progress::Flying;
    }
    if (inPilot.grounded) {
        // On something that is not a ledge of the map (the edge of one, a moment after landing):
        // head for the aim as in the air, without thrust.
        Thrust(false);
        SetDirection(glm::length(m_flight.landing - Xz(inPilot.feet)) > 1e-3f
                         ? glm::normalize(m_flight.landing - Xz(inPilot.feet))
                         : lj::Vec2(0.0f));
        return Progress::Flying;
    }
    SteerInAir(inPilot);
    return Progress::Flying;
}

void PilotHand::SteerOnGround(const Pilot& inPilot, int inUnder) {
    Thrust(false);
    const lj::Vec2 at = Xz(inPilot.feet);
    const LedgeGraph::Slab& on = m_map.Graph().At(inUnder);
    const int target = m_route[m_hop];
    if (target == inUnder) {
        // On the goal: walk to its middle, where the box stands.
        const lj::Vec2 offset = Centre(on) - at;
        SetDirection(glm::length(offset) > 0.1f ? glm::normalize(offset) * std::min(1.0f, glm::length(offset))
                                                : lj::Vec2(0.0f));
        return;
    }
    if (m_flightFrom != inUnder || m_flightTo != target) {
        if (!m_map.HopOf(inUnder, target, m_flight)) {
            // The hop the plan relied on is not there: plan again next frame.
            m_route.clear();
            SetDirection({0.0f, 0.0f});
            return;
        }
        m_flightFrom = inUnder;
        m_flightTo = target;
        m_runningIn = false;
        m_aim = AimOn(inUnder, target, m_flight.landing);
    }
    const LedgeGraph::Slab& to = m_map.Graph().At(target);
    const lj::Vec2 line = m_flight.landing - m_flight.takeOff;
    const float lineLength = glm::length(line);
    const lj::Vec2 heading = lineLength > 1e-3f ? line / lineLength : glm::normalize(Centre(to) - Centre(on) + 1e-6f);
    const float rise = to.max.y - on.max.y;
    const bool up = rise > 0.5f;

    // Touching ledges at one height: walk across, at a pace that does not leap the crack.
    if (!up && rise > -0.5f && LedgeGraph::Gap(on, to) < kWalkableGap) {
        const lj::Vec2 offset = m_aim - at;
        SetDirection(glm::length(offset) > 1e-3f ? glm::normalize(offset) * 0.7f : lj::Vec2(0.0f));
        return;
    }
    // First to a run-up spot behind the take-off, then along the line through it: the pilot
    // faces the landing and carries some speed when it leaves.
    const lj::Vec2 runUp = ClampInside(m_flight.takeOff - heading * kRunUpLength, on, 0.7f);
    // How far the pilot stands beside the line of the hop: the take-off was planned where the
    // head is clear, and a jump from beside it may leave from under a ledge.
    const lj::Vec2 fromTakeOff = at - m_flight.takeOff;
    const float aside = std::abs(fromTakeOff.x * heading.y - fromTakeOff.y * heading.x);
    if (!m_runningIn) {
        // Going up, always from behind the take-off: from nearer, the climb would meet the far
        // ledge's underside. Level or down, a pilot already past it runs in from the take-off,
        // or straight from where it stands when that is on the line.
        const bool past = glm::dot(fromTakeOff, heading) > -0.2f;
        const lj::Vec2 spot = !up && past ? m_flight.takeOff : runUp;
        const lj::Vec2 offset = spot - at;
        const float distance = glm::length(offset);
        if (distance < 0.6f || (!up && past && aside < kOffTheLine)) {
            if (m_groundedFrames <= kLandingFrames) {
                // Still landing: a jump now would be dropped. Wait where it stands.
                SetDirection({0.0f, 0.0f});
                return;
            }
            m_runningIn = true;
        } else {
            SetDirection(offset / distance * std::clamp(distance, 0.5f, 1.0f));
            return;
        }
    }
    const lj::Vec2 offset = m_flight.landing - at;
    const float distance = glm::length(offset);
    const lj::Vec2 direction = distance > 1e-4f ? offset / distance : heading;
    if (rise < -0.5f && lineLength < kStepOffReach) {
        // Down onto a ledge just beside this one: a jump would carry the pilot past it, so it
        // steps over the edge slowly and steers the fall.
        SetDirection(direction * kStepOffStick);
        return;
    }
    const JumpReach& reach = m_map.Graph().Reach();
    // Up: a steady run-in, so the climb is over before the far edge. Level or down: only as fast
    // as the flight needs, for nothing brakes in the air.
    const float flight = std::max(0.3f, reach.FlightTime(rise));
    const float stick = up ? 0.6f : std::clamp(distance / flight / reach.Figures().runSpeed, 0.3f, 1.0f);
    SetDirection(direction * stick);
    const float along = glm::dot(at - m_flight.takeOff, heading);
    const float toEdge = LedgeGraph::ToEdge(at, direction, on);
    const float facing = glm::dot(glm::normalize(Xz(inPilot.forward) + lj::Vec2(1e-6f)), direction);
    // Just down from a hop the landing still plays and a jump would be dropped; and a pilot not
    // yet facing the flight would push the wrong way. Either way: no running off the edge.
    // Nor from under a ledge that the planned take-off is clear of.
    const bool clearOverhead = !UnderALedge(at, inUnder) || UnderALedge(m_flight.takeOff, inUnder);
    const bool ready = facing > 0.8f && (aside < kOffTheLine || toEdge <= 0.35f) && clearOverhead;
    const bool atTakeOff = along >= -0.1f || toEdge <= 0.35f;
    if (atTakeOff && ready) {
        m_fingers.Tap("Jump");
    } else if (atTakeOff) {
        // Beside the planned take-off, or under a ledge it is clear of: over to it (it lies on the
        // top, inside the edge). Otherwise turning to face the flight: never a step over the edge.
        const lj::Vec2 toTakeOff = m_flight.takeOff - at;
        if ((!clearOverhead || aside >= kOffTheLine) && glm::length(toTakeOff) > 0.05f)
            SetDirection(glm::normalize(toTakeOff) * 0.3f);
        else
            SetDirection(direction * (toEdge > 0.3f ? 0.1f : 0.02f));
    }
}

lj::Vec2 PilotHand::AimOn(int inFrom, int inTo, const lj::Vec2& inLanding) const {
    // In the air, aim halfway from the near landing spot to the middle of the far ledge: a flight
    // a little long or short still comes down on it. Nearer the landing spot when that point lies
    // under another ledge (the arc would meet it, or come down on it) or, going down, under the
    // ledge left behind; the landing spot itself is clear, the hop was planned so.
    const LedgeGraph& graph = m_map.Graph();
    const LedgeGraph::Slab& far = graph.At(inTo);
    const LedgeGraph::Slab& near = graph.At(inFrom);
    const float radius = graph.Reach().Figures().capsuleRadius;
    // Anything between the far top and the head at the top of the arc; going down, the pilot
    // falls past the ledges beside the one it left, too.
    const float highest = std::max(far.max.y, near.max.y) + graph.Reach().Headroom();
    // A box still on the far ledge is taken standing, not on the way down: from level 10 on it
    // bursts as it is taken and throws a pilot in the air far off.
    const bool boxThere = m_level != nullptr && LevelMap::BoxLeft(m_map.Object(inTo));
    auto clear = [&](const lj::Vec2& inPoint) {
        if (far.max.y <= near.max.y - 0.5f && LedgeGraph::DistanceTo(inPoint, near) < radius + 0.7f) return false;
        if (boxThere && glm::length(inPoint - Centre(far)) < kClearOfTheBox) return false;
        for (int other = 0; other < static_cast<int>(graph.Size()); ++other) {
            const LedgeGraph::Slab& slab = graph.At(other);
            if (other == inTo || other == inFrom || slab.max.y <= far.max.y + 0.2f || slab.min.y >= highest) continue;
            if (LedgeGraph::DistanceTo(inPoint, slab) < radius + 0.6f) return false;
        }
        return true;
    };
    const lj::Vec2 middle = ClampInside(glm::mix(inLanding, Centre(far), 0.5f), far, 0.5f);
    for (float share = 1.0f; share > 0.0f; share -= 0.25f) {
        const lj::Vec2 point = glm::mix(inLanding, middle, share);
        if (clear(point)) return point;
    }
    return inLanding;
}

bool PilotHand::UnderALedge(const lj::Vec2& inAt, int inOn) const {
    const LedgeGraph& graph = m_map.Graph();
    const float top = graph.At(inOn).max.y;
    const float radius = graph.Reach().Figures().capsuleRadius;
    for (int other = 0; other < static_cast<int>(graph.Size()); ++other) {
        const LedgeGraph::Slab& slab = graph.At(other);
        if (other != inOn && slab.min.y > top + 0.2f && slab.min.y < top + graph.Reach().Headroom() &&
            LedgeGraph::DistanceTo(inAt, slab) < radius)
            return true;
    }
    return false;
}

bool PilotHand::CanComeDownOn(int inSlab, const Pilot& inPilot, float inShare, lj::Vec2& outAim, float& outNeed) const {
    const LedgeGraph::Slab& slab = m_map.Graph().At(inSlab);
    const float pull = m_map.Graph().Reach().AirPull();
    const float vy = inPilot.velocity.y;
    const float discriminant = vy * vy + 2.0f * pull * (inPilot.feet.y - slab.max.y);
    if (discriminant < 0.0f) return false;
    const float time = (vy + std::sqrt(discriminant)) / pull;
    if (time <= 0.05f) return false;
    // Where the pilot comes down on the slab's height as it flies now, and how far thrust must
    // carry it from there onto the top: inShare of what thrust held all the way would do (a turn
    // takes time).
    const lj::Vec2 drift = Xz(inPilot.feet) + Xz(inPilot.velocity) * time;
    outAim = ClampInside(drift, slab, 0.6f);
    outNeed = glm::length(outAim - drift);
    return outNeed <= inShare * 0.5f * m_map.Graph().Reach().ThrustAcceleration() * time * time;
}

void PilotHand::SteerOntoRescue(const Pilot& inPilot) {
    // Thrust only to make up what the drift misses by; facing the aim otherwise.
    lj::Vec2 aim(0.0f);
    float need = 0.0f;
    if (CanComeDownOn(m_rescue, inPilot, 1.0f, aim, need)) m_rescueAim = aim;
    const lj::Vec2 toAim = m_rescueAim - Xz(inPilot.feet);
    const float distance = glm::length(toAim);
    SetDirection(distance > 1e-3f ? toAim / distance : lj::Vec2(0.0f));
    const bool facing =
        distance > 1e-3f && glm::dot(glm::normalize(Xz(inPilot.forward) + lj::Vec2(1e-6f)), toAim / distance) > 0.7f;
    const float speedToward = distance > 1e-3f ? glm::dot(Xz(inPilot.velocity), toAim / distance) : 0.0f;
    Thrust(facing && need > 0.3f && !UnderRim(m_map.Graph().At(m_rescue), inPilot, speedToward));
}

bool PilotHand::FindWalkOff(const LevelGenerator& inGenerator, int inFrom, const lj::Vec3& inFeet) {
    const LedgeGraph& graph = m_map.Graph();
    const LedgeGraph::Slab& on = graph.At(inFrom);
    float best = std::numeric_limits<float>::max();
    m_walkOffTo = -1;
    for (int below = 0; below < static_cast<int>(graph.Size()); ++below) {
        const LedgeGraph::Slab& slab = graph.At(below);
        // A layer or two down, near enough that a walk off the edge comes down on it.
        if (below == inFrom || slab.max.y > on.max.y - 0.5f || slab.max.y < on.max.y - 7.0f ||
            LedgeGraph::Gap(on, slab) > kWalkOffGap)
            continue;
        if (!Replan(inGenerator, below)) continue;
        const float cost = m_map.Cost(m_goal);
        if (cost < best) {
            best = cost;
            m_walkOffTo = below;
        }
    }
    m_route.clear();
    m_goal = -1;
    if (m_walkOffTo < 0) return false;
    m_walkOffFrom = inFrom;
    const LedgeGraph::Slab& to = graph.At(m_walkOffTo);
    const lj::Vec2 target = ClampInside(ClampInside(Centre(to), on, 0.0f), to, 0.8f);
    const lj::Vec2 offset = target - Xz(inFeet);
    m_walkOffHeading = glm::length(offset) > 1e-3f ? glm::normalize(offset) : lj::Vec2(0.0f, 1.0f);
    return true;
}

void PilotHand::SteerInAir(const Pilot& inPilot) {
    if (m_hop >= m_route.size()) return Release();
    lj::Vec2 rescueAim(0.0f);
    float need = 0.0f;
    if (m_rescue < 0 && !CanComeDownOn(m_route[m_hop], inPilot, 0.95f, rescueAim, need)) {
        // The flight can no longer come down on the ledge it was for (a slip off an edge, a
        // bump on a rim): onto the highest ledge it still can, rather than into the void.
        float bestTop = -std::numeric_limits<float>::max();
        float bestNeed = std::numeric_limits<float>::max();
        for (int slab = 0; slab < static_cast<int>(m_map.Size()); ++slab) {
            lj::Vec2 aim(0.0f);
            if (!CanComeDownOn(slab, inPilot, kRescueShare, aim, need)) continue;
            const float top = m_map.Graph().At(slab).max.y;
            if (top > bestTop + 0.5f || (top > bestTop - 0.5f && need < bestNeed)) {
                bestTop = top;
                bestNeed = need;
                m_rescue = slab;
                m_rescueAim = aim;
            }
        }
    }
    if (m_rescue >= 0) return SteerOntoRescue(inPilot);
    const LedgeGraph::Slab& target = m_map.Graph().At(m_route[m_hop]);
    const lj::Vec2 at = Xz(inPilot.feet);
    const lj::Vec2 offset = m_aim - at;
    const float distance = glm::length(offset);
    const lj::Vec2 direction = distance > 1e-4f ? offset / distance : lj::Vec2(0.0f);
    SetDirection(direction);
    // Thrust while the pilot would come down short of the landing.
    const float pull = m_map.Graph().Reach().AirPull();
    const float top = target.max.y;
    const float vy = inPilot.velocity.y;
    const float discriminant = vy * vy + 2.0f * pull * (inPilot.feet.y - top);
    // Seconds until the feet come down to the far top; still below it and not rising high enough,
    // the time to the top of the arc and back.
    const float timeLeft =
        discriminant > 0.0f ? (vy + std::sqrt(discriminant)) / pull : 2.0f * std::max(vy, 0.0f) / pull;
    const float speedToward = glm::dot(Xz(inPilot.velocity), direction);
    const float needed = distance / std::max(timeLeft, 0.05f);
    if (speedToward >= needed && discriminant > 0.0f) {
        // Fast enough: but where the drift alone brings it down may lie past the far edge (a long
        // drop carries the run's speed far) or aside. Then thrust the other way, facing it.
        // The pilot slides on a little once down: a fast landing on a narrow ledge ran over its
        // far edge.
        const lj::Vec2 drift = at + Xz(inPilot.velocity) * (timeLeft + kSlideSeconds);
        const lj::Vec2 onTop = ClampInside(drift, target, 0.5f);
        const lj::Vec2 back = onTop - drift;
        // Past the far side, or well aside: a small miss aside is left to the landing's slack,
        // for turning away costs the push forward.
        const bool past = glm::dot(back, direction) < 0.0f;
        if (glm::length(back) > (past ? 0.05f : 0.5f)) {
            const lj::Vec2 brake = glm::normalize(back);
            SetDirection(brake);
            Thrust(glm::dot(glm::normalize(Xz(inPilot.forward) + lj::Vec2(1e-6f)), brake) > 0.8f);
            return;
        }
    }
    const bool facing = glm::dot(Xz(inPilot.forward), direction) > 0.7f;
    Thrust(!UnderRim(target, inPilot, speedToward) && facing && speedToward < needed);
}

bool PilotHand::UnderRim(const LedgeGraph::Slab& inTarget, const Pilot& inPilot, float inSpeedToward) const {
    // Below the far ledge's top, thrust must not carry the pilot under its rim before the feet
    // are over it: rising, only while the push would not reach the rim before the feet clear the
    // top; falling, not near it at all.
    const float top = inTarget.max.y;
    if (inPilot.feet.y >= top + 0.1f) return false;
    const float pull = m_map.Graph().Reach().AirPull();
    const float vy = inPilot.velocity.y;
    const float edge =
        LedgeGraph::DistanceTo(Xz(inPilot.feet), inTarget) - m_map.Graph().Reach().Figures().capsuleRadius;
    const float climb = vy * vy - 2.0f * pull * (top + 0.1f - inPilot.feet.y);
    if (vy <= 0.0f || climb < 0.0f) return edge < 1.2f;
    const float clearIn = (vy - std::sqrt(climb)) / pull;
    const float carried =
        std::max(0.0f, inSpeedToward) * clearIn + 0.5f * m_map.Graph().Reach().ThrustAcceleration() * clearIn * clearIn;
    return carried >= edge;
}

void PilotHand::NoteMiss(int inFrom, int inTo) {
    for (auto& [hop, count] : m_misses)
        if (hop == std::pair<int, int>(inFrom, inTo)) {
            if (++count == kMissesBeforeAvoiding) m_avoid.emplace_back(inFrom, inTo);
            m_route.clear(); // plan again from where it came down
            return;
        }
    m_misses.push_back({{inFrom, inTo}, 1});
    m_route.clear();
}

void PilotHand::SetDirection(const lj::Vec2& inDirection) {
    float h = 0.0f;
    float v = 0.0f;
    if (const lj::Camera* camera = lj::Camera::Main(m_scene); camera != nullptr && glm::length(inDirection) > 0.0f) {
        const lj::Transform& view = camera->GetTransform();
        const lj::Vec2 forward = Xz(view.Forward());
        const lj::Vec2 right = Xz(view.Right());
        if (glm::length(forward) > 1e-4f && glm::length(right) > 1e-4f) {
            v = glm::dot(inDirection, glm::normalize(forward));
            h = glm::dot(inDirection, glm::normalize(right));
        }
    }
    m_fingers.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
    m_fingers.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

void PilotHand::Thrust(bool inOn) {
    if (inOn == m_thrusting) return;
    m_thrusting = inOn;
    if (inOn)
        m_fingers.Press("Fire1");
    else
        m_fingers.Release("Fire1");
}

void PilotHand::Release() {
    SetDirection({0.0f, 0.0f});
    Thrust(false);
}

lj::Vec2 PilotHand::ClearWayDown(const lj::Vec3& inFeet) const {
    return m_map.Graph().ClearWayDown(inFeet, m_map.Under(inFeet, 0.3f));
}
