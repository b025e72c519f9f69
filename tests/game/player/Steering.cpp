#include "Steering.h"

#include "PlayerSteps.h"

#include "game/level/Ledge.h"
#include "game/level/LedgeGraph.h"
#include "game/scene/CharacterTuning.h"
#include "game/screens/UIManager.h"
#include "render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace {

constexpr float kAirGravity = 2.0f * 9.81f;
const float kRunSpeed = CharacterTuning{}.runSpeed;
const float kJumpSpeed = CharacterTuning{}.jumpPower;

// Seconds from a jump until the feet come down on a slab inRise above the take-off.
float FlightTime(float inRise) {
    const float discriminant = kJumpSpeed * kJumpSpeed - 2.0f * kAirGravity * inRise;
    return discriminant > 0.0f ? (kJumpSpeed + std::sqrt(discriminant)) / kAirGravity : kJumpSpeed / kAirGravity;
}

lj::Vec2 Xz(const lj::Vec3& inV) { return {inV.x, inV.z}; }

// Horizontal distance between two slabs' footprints; 0 when they overlap.
float Gap(const Steering::Platform& inA, const Steering::Platform& inB) {
    const float dx = std::max({0.0f, inA.min.x - inB.max.x, inB.min.x - inA.max.x});
    const float dz = std::max({0.0f, inA.min.z - inB.max.z, inB.min.z - inA.max.z});
    return std::sqrt(dx * dx + dz * dz);
}

// From a point to a slab's footprint; 0 inside.
float DistanceTo(const lj::Vec2& inPoint, const Steering::Platform& inTo) {
    const float dx = std::max({0.0f, inTo.min.x - inPoint.x, inPoint.x - inTo.max.x});
    const float dz = std::max({0.0f, inTo.min.z - inPoint.y, inPoint.y - inTo.max.z});
    return std::sqrt(dx * dx + dz * dz);
}

// How far one can walk from inPoint along inDirection before leaving the footprint.
float ToEdge(const lj::Vec2& inPoint, const lj::Vec2& inDirection, const Steering::Platform& inOn) {
    return LedgeGraph::ToEdge(inPoint, inDirection, {inOn.min, inOn.max});
}

lj::Vec2 Centre(const Steering::Platform& inPlatform) {
    return {(inPlatform.min.x + inPlatform.max.x) * 0.5f, (inPlatform.min.z + inPlatform.max.z) * 0.5f};
}

// A point inside the footprint, inMargin in from its edges, nearest to inFrom.
lj::Vec2 Inside(const lj::Vec2& inFrom, const Steering::Platform& inPlatform, float inMargin) {
    const lj::Vec2 centre = Centre(inPlatform);
    auto clampAxis = [&](float inValue, float inLow, float inHigh, float inMiddle) {
        return inLow + inMargin < inHigh - inMargin ? std::clamp(inValue, inLow + inMargin, inHigh - inMargin)
                                                    : inMiddle;
    };
    return {clampAxis(inFrom.x, inPlatform.min.x, inPlatform.max.x, centre.x),
            clampAxis(inFrom.y, inPlatform.min.z, inPlatform.max.z, centre.y)};
}

// Where to come down on inTo: inside it, clear of the slab left (which may hang over it), nearest
// the character; the middle of the goal when that is clear.
lj::Vec2 LandingPoint(const lj::Vec2& inAt, const Steering::Platform* inFrom, const Steering::Platform& inTo,
                      bool inGoal) {
    auto clear = [&](const lj::Vec2& inPoint) { return inFrom == nullptr || DistanceTo(inPoint, *inFrom) > 0.5f; };
    if (inGoal && clear(Centre(inTo))) return Centre(inTo);
    const lj::Vec2 nearest = Inside(inAt, inTo, 0.9f);
    if (clear(nearest)) return nearest;
    lj::Vec2 best = Centre(inTo);
    float bestDistance = std::numeric_limits<float>::max();
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const lj::Vec2 point(glm::mix(inTo.min.x + 0.6f, inTo.max.x - 0.6f, static_cast<float>(i) / kSteps),
                                 glm::mix(inTo.min.z + 0.6f, inTo.max.z - 0.6f, static_cast<float>(j) / kSteps));
            const float distance = glm::length(point - inAt);
            if (clear(point) && distance < bestDistance) {
                best = point;
                bestDistance = distance;
            }
        }
    return best;
}

Steering::Platform PlatformOf(const lj::SceneObject& inSlab) {
    const lj::Vec3 centre = inSlab.GetTransform().Position();
    const lj::Vec3 half = inSlab.GetTransform().LossyScale() * 0.5f;
    return {centre - half, centre + half, &inSlab};
}

} // namespace

Steering::Steering(PlayHarness& ioGame) : m_game(ioGame) {
    if (const lj::SceneObject* pad = ioGame.Scene().Find("StartPad")) m_platforms.push_back(PlatformOf(*pad));
    for (const lj::SceneObject* ledge : player::Level().ledges) m_platforms.push_back(PlatformOf(*ledge));
}

bool Steering::CanHop(const Platform& inFrom, const Platform& inTo) {
    const float rise = inTo.max.y - inFrom.max.y;
    const float gap = Gap(inFrom, inTo);
    if (rise > 3.3f) return false;
    // Up one layer: not from right underneath it, and not farther than a jump with thrust carries.
    if (rise > 0.5f) return gap >= 0.3f && gap <= 4.5f;
    // Level or down: a slab mostly under this one cannot be reached by running off the edge.
    const lj::Vec2 apart = glm::abs(Centre(inTo) - Centre(inFrom));
    if (gap == 0.0f && std::max(apart.x, apart.y) < 1.6f) return false;
    return gap <= (rise >= -0.5f ? 6.0f : 7.0f);
}

bool Steering::PlanTo(const lj::SceneObject& inGoal) {
    m_goal = &inGoal;
    m_route.clear();
    m_hop = 1;
    const int from = PlatformUnderFeet();
    int goal = -1;
    for (size_t i = 0; i < m_platforms.size(); ++i)
        if (m_platforms[i].object == &inGoal) goal = static_cast<int>(i);
    if (from < 0 || goal < 0) return false;

    // Fewest hops, then the shortest gaps.
    const size_t n = m_platforms.size();
    std::vector<float> cost(n, std::numeric_limits<float>::max());
    std::vector<int> previous(n, -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<size_t>(from)] = 0.0f;
    open.push({0.0f, from});
    while (!open.empty()) {
        const auto [c, at] = open.top();
        open.pop();
        if (c > cost[static_cast<size_t>(at)]) continue;
        for (size_t next = 0; next < n; ++next) {
            if (static_cast<int>(next) == at || !CanHop(m_platforms[static_cast<size_t>(at)], m_platforms[next]) ||
                !Overhead(static_cast<size_t>(at), next))
                continue;
            const float step = 1.0f + Gap(m_platforms[static_cast<size_t>(at)], m_platforms[next]) / 3.0f;
            if (c + step < cost[next]) {
                cost[next] = c + step;
                previous[next] = at;
                open.push({cost[next], static_cast<int>(next)});
            }
        }
    }
    if (previous[static_cast<size_t>(goal)] < 0 && goal != from) return false;
    for (int at = goal; at >= 0; at = previous[static_cast<size_t>(at)]) m_route.insert(m_route.begin(), at);
    if (m_route.size() == 1) m_hop = 0;
    return true;
}

bool Steering::Stands(int inPlatform, float inOverhang) const {
    const lj::Vec3 feet = player::Feet();
    const Platform& p = m_platforms[static_cast<size_t>(inPlatform)];
    return feet.x >= p.min.x - inOverhang && feet.x <= p.max.x + inOverhang && feet.z >= p.min.z - inOverhang &&
           feet.z <= p.max.z + inOverhang && std::abs(feet.y - p.max.y) < 0.35f;
}

bool Steering::Overhead(size_t inFrom, size_t inTo) const {
    // The flight from the edge nearest the target to a point inside it, with room for the
    // character's head above the take-off all the way.
    const Platform& from = m_platforms[inFrom];
    const Platform& to = m_platforms[inTo];
    const lj::Vec2 takeOff = Inside(Centre(to), from, 0.0f);
    const lj::Vec2 landing = Inside(takeOff, to, 0.9f);
    const float headroom = kJumpSpeed * kJumpSpeed / (2.0f * kAirGravity) + CharacterTuning{}.capsuleHeight + 0.1f;
    for (float along = 0.0f; along <= 1.0f; along += 0.05f) {
        const lj::Vec2 point = glm::mix(takeOff, landing, along);
        for (size_t i = 0; i < m_platforms.size(); ++i) {
            if (i == inFrom || i == inTo) continue;
            const float bottom = m_platforms[i].min.y;
            if (bottom > from.max.y + 0.2f && bottom < from.max.y + headroom &&
                DistanceTo(point, m_platforms[i]) < 0.35f)
                return false;
        }
    }
    return true;
}

int Steering::PlatformUnderFeet() const {
    // Where slabs overlap, the one whose top is nearest the feet.
    const float feet = player::Feet().y;
    int best = -1;
    for (size_t i = 0; i < m_platforms.size(); ++i)
        if (Stands(static_cast<int>(i), 0.3f) &&
            (best < 0 ||
             std::abs(feet - m_platforms[i].max.y) < std::abs(feet - m_platforms[static_cast<size_t>(best)].max.y)))
            best = static_cast<int>(i);
    return best;
}

void Steering::SetDirection(const lj::Vec2& inDirection) {
    float h = 0.0f;
    float v = 0.0f;
    if (const lj::Camera* camera = lj::Camera::Main(m_game.Scene());
        camera != nullptr && glm::length(inDirection) > 0.0f) {
        const lj::Transform& view = camera->GetTransform();
        const lj::Vec2 forward = glm::normalize(Xz(view.Forward()));
        const lj::Vec2 right = glm::normalize(Xz(view.Right()));
        v = glm::dot(inDirection, forward);
        h = glm::dot(inDirection, right);
    }
    m_game.Fingers().SetAxis("Horizontal", h);
    m_game.Fingers().SetAxis("Vertical", v);
}

void Steering::Thrust(bool inOn) {
    if (inOn == m_thrusting) return;
    m_thrusting = inOn;
    if (inOn)
        m_game.Fingers().Press("Fire1");
    else
        m_game.Fingers().Release("Fire1");
}

void Steering::Release() {
    SetDirection({0.0f, 0.0f});
    Thrust(false);
}

void Steering::Steer() {
    if (m_route.empty()) return Release();
    const lj::Vec3 feet = player::Feet();
    const lj::Vec3 velocity = player::Body().Velocity();
    const bool grounded = UIManager::Instance()->JumpButton->IsActiveInScene();
    int under = grounded ? PlatformUnderFeet() : -1;

    if (grounded) {
        // Landed: move on along the route (a landing further along counts too).
        for (size_t i = m_hop; i < m_route.size(); ++i)
            if (Stands(m_route[i], 0.0f)) {
                under = m_route[i];
                m_hop = std::min(i + 1, m_route.size() - 1);
            }
        // Landed somewhere else: find a new way from here.
        const bool onRoute = std::find(m_route.begin(), m_route.end(), under) != m_route.end();
        if (under >= 0 && !onRoute && m_goal != nullptr) PlanTo(*m_goal);
        if (m_route.empty()) return Release();
    }

    const Platform& target = m_platforms[static_cast<size_t>(m_route[m_hop])];
    const bool onTarget = under == m_route[m_hop];
    const bool toGoal = m_hop + 1 == m_route.size();
    const lj::Vec2 at = Xz(feet);
    if (under >= 0) m_lastUnder = under;
    const Platform* from =
        m_lastUnder >= 0 && m_lastUnder != m_route[m_hop] ? &m_platforms[static_cast<size_t>(m_lastUnder)] : nullptr;
    const lj::Vec2 aim = onTarget && toGoal ? Centre(target) : LandingPoint(at, from, target, toGoal);
    const lj::Vec2 offset = aim - at;
    const float distance = glm::length(offset);
    const lj::Vec2 direction = distance > 1e-4f ? offset / distance : lj::Vec2(0.0f);

    if (grounded) {
        Thrust(false);
        if (onTarget) {
            // On the goal: walk to its middle, where the box stands.
            SetDirection(distance > 0.1f ? direction : lj::Vec2(0.0f));
            return;
        }
        const Platform* current = under >= 0 ? &m_platforms[static_cast<size_t>(under)] : nullptr;
        const float toTarget = DistanceTo(at, target);
        const float toEdge = current != nullptr ? ToEdge(at, direction, *current) : 0.0f;
        const float rise = current != nullptr ? target.max.y - current->max.y : 0.0f;
        // Near the take-off, run only as fast as the flight needs: in the air nothing brakes.
        const float flight = FlightTime(rise);
        float stick = 1.0f;
        if (toEdge < 1.5f || (rise > 0.5f && toTarget < 3.0f))
            stick = std::clamp(distance / flight / kRunSpeed, 0.25f, 1.0f);
        SetDirection(direction * stick);
        const float speed = glm::length(Xz(velocity));
        // Up a layer: take off early enough to clear the edge, late enough to still be above it.
        const bool jump = rise > 0.5f ? (toTarget <= std::max(0.5f, speed * 0.6f) || toEdge <= 0.3f) : toEdge <= 0.3f;
        if (jump) m_game.Fingers().Tap("Jump");
        return;
    }

    // In the air: keep facing the aim and thrust while the character would fall short of it.
    SetDirection(direction);
    const float top = target.max.y;
    const float discriminant = velocity.y * velocity.y + 2.0f * kAirGravity * (feet.y - top);
    const float timeLeft = discriminant > 0.0f ? (velocity.y + std::sqrt(discriminant)) / kAirGravity : 0.0f;
    const float speedToward = glm::dot(Xz(velocity), direction);
    const float needed = distance / std::max(timeLeft, 0.05f);
    const bool belowEdge = feet.y < top + 0.2f && DistanceTo(at, target) < 0.7f;
    const bool facing = glm::dot(Xz(player::Handler().GetTransform().Forward()), direction) > 0.7f;
    Thrust(!belowEdge && facing && speedToward < needed);
}

lj::Vec2 Steering::ClearWayDown() const {
    LedgeGraph slabs;
    for (const Platform& platform : m_platforms) slabs.Add({platform.min, platform.max});
    return slabs.ClearWayDown(player::Feet(), PlatformUnderFeet());
}

bool Steering::PassOnTheFirstBox(int inMaxFrames) {
    const auto passes = player::Count(GameManager::Instance()->OnLevelCompletion);
    if (player::Level().BoxLedges.empty() || !PlanTo(player::Level().BoxLedges[0]->Owner())) return false;
    for (int frame = 0; frame < inMaxFrames && *passes == 0; ++frame) {
        Steer();
        m_game.RunFrames(1);
    }
    Release();
    return *passes == 1;
}
