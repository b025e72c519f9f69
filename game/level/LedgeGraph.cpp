#include "LedgeGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The feet stand anywhere their centre is over the top; a landing wants a little more room.
constexpr float kTakeOffInset = 0.45f;
constexpr float kLandingInset = 0.5f;
// Samples across a top when the nearest points do not do.
constexpr int kSamples = 5;
// Steps along a flight when looking for something overhead.
constexpr float kFlightStep = 0.5f;
// How far from the far ledge's edge a jump up onto it leaves: the climb above its top takes a
// third of a second, in which a run carries the character about this far.
constexpr float kRunUp = 1.0f;
// Seconds after the take-off at which a flight is looked at besides its even shares.
constexpr float kEarlyTimes[] = {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.13f, 0.16f, 0.2f, 0.25f};
// Within this of the take-off's top, a slab is beside the feet, not over the head.
constexpr float kOverheadFloor = 0.2f;

lj::Vec2 Clamp(const lj::Vec2& inPoint, const LedgeGraph::Slab& inSlab, float inInset) {
    auto axis = [&](float inValue, float inLow, float inHigh) {
        return inLow + inInset <= inHigh - inInset ? std::clamp(inValue, inLow + inInset, inHigh - inInset)
                                                   : (inLow + inHigh) * 0.5f;
    };
    return {axis(inPoint.x, inSlab.min.x, inSlab.max.x), axis(inPoint.y, inSlab.min.z, inSlab.max.z)};
}

lj::Vec2 Sample(const LedgeGraph::Slab& inSlab, float inInset, int inI, int inJ) {
    const float u = static_cast<float>(inI) / (kSamples - 1);
    const float v = static_cast<float>(inJ) / (kSamples - 1);
    const lj::Vec2 low(inSlab.min.x + inInset, inSlab.min.z + inInset);
    const lj::Vec2 high(inSlab.max.x - inInset, inSlab.max.z - inInset);
    return Clamp({glm::mix(low.x, high.x, u), glm::mix(low.y, high.y, v)}, inSlab, inInset);
}

lj::Vec2 Centre(const LedgeGraph::Slab& inSlab) {
    return {(inSlab.min.x + inSlab.max.x) * 0.5f, (inSlab.min.z + inSlab.max.z) * 0.5f};
}

} // namespace

int LedgeGraph::Add(const Slab& inSlab) {
    m_slabs.push_back(inSlab);
    return static_cast<int>(m_slabs.size()) - 1;
}

LedgeGraph::Slab LedgeGraph::Box(const lj::Vec3& inCentre, const lj::Vec3& inSize) {
    const lj::Vec3 half = glm::abs(inSize) * 0.5f;
    return {inCentre - half, inCentre + half};
}

float LedgeGraph::DistanceTo(const lj::Vec2& inPoint, const Slab& inSlab) {
    const float dx = std::max({0.0f, inSlab.min.x - inPoint.x, inPoint.x - inSlab.max.x});
    const float dz = std::max({0.0f, inSlab.min.z - inPoint.y, inPoint.y - inSlab.max.z});
    return std::sqrt(dx * dx + dz * dz);
}

float LedgeGraph::Gap(const Slab& inA, const Slab& inB) {
    const float dx = std::max({0.0f, inA.min.x - inB.max.x, inB.min.x - inA.max.x});
    const float dz = std::max({0.0f, inA.min.z - inB.max.z, inB.min.z - inA.max.z});
    return std::sqrt(dx * dx + dz * dz);
}

float LedgeGraph::ToEdge(const lj::Vec2& inPoint, const lj::Vec2& inDirection, const Slab& inOn) {
    float reach = std::numeric_limits<float>::max();
    const float lows[2] = {inOn.min.x, inOn.min.z};
    const float highs[2] = {inOn.max.x, inOn.max.z};
    for (int axis = 0; axis < 2; ++axis) {
        const float d = inDirection[axis];
        if (std::abs(d) < 1e-6f) continue;
        const float bound = d > 0.0f ? highs[axis] : lows[axis];
        reach = std::min(reach, std::max(0.0f, (bound - inPoint[axis]) / d));
    }
    return reach;
}

lj::Vec2 LedgeGraph::ClearWayDown(const lj::Vec3& inFeet, int inUnder) const {
    constexpr int kHeadings = 16;
    for (int i = 0; i < kHeadings; ++i) {
        const float angle = glm::radians(360.0f * static_cast<float>(i) / kHeadings);
        const lj::Vec2 heading(std::sin(angle), std::cos(angle));
        bool clear = true;
        // Nothing at or below the character's height near the path of the run and the fall.
        for (float along = 0.0f; along < 14.0f && clear; along += 0.25f) {
            const lj::Vec2 point = lj::Vec2(inFeet.x, inFeet.z) + heading * along;
            for (int p = 0; p < static_cast<int>(m_slabs.size()) && clear; ++p)
                if (p != inUnder && At(p).max.y <= inFeet.y + 0.5f && DistanceTo(point, At(p)) < 0.8f) clear = false;
        }
        if (clear) return heading;
    }
    return {0.0f, 0.0f};
}

bool LedgeGraph::FindHop(const Slab& inFrom, const Slab& inTo, Hop& outHop) const {
    const float rise = inTo.max.y - inFrom.max.y;
    if (rise > m_reach.HighestRise()) return false;
    const float radius = m_reach.Figures().capsuleRadius;
    const bool up = rise > 0.5f;
    const bool down = rise < -0.5f;
    // Going up, the character must rise clear of the far ledge's underside: it reaches the far
    // edge only once its feet are above the top, so it takes off a run-up away from it. Going
    // down, it must come down beside the near ledge, not under it.
    auto takeOffFits = [&](const lj::Vec2& inT) { return !up || DistanceTo(inT, inTo) >= radius + kRunUp; };
    // Down beside the near ledge, with room to spare: a strip only a foot wide past its edge is no
    // place to aim a fall at.
    auto landingFits = [&](const lj::Vec2& inL) { return !down || DistanceTo(inL, inFrom) >= radius + 0.7f; };

    float best = std::numeric_limits<float>::max();
    auto consider = [&](const lj::Vec2& inT) {
        if (!takeOffFits(inT)) return;
        lj::Vec2 landing = Clamp(inT, inTo, kLandingInset);
        if (!landingFits(landing)) {
            float nearest = std::numeric_limits<float>::max();
            for (int i = 0; i < kSamples; ++i)
                for (int j = 0; j < kSamples; ++j) {
                    const lj::Vec2 point = Sample(inTo, kLandingInset, i, j);
                    const float distance = glm::length(point - inT);
                    if (landingFits(point) && distance < nearest) {
                        nearest = distance;
                        landing = point;
                    }
                }
            if (nearest == std::numeric_limits<float>::max()) return;
        }
        const float distance = glm::length(landing - inT);
        if (distance < best) {
            best = distance;
            outHop = {inT, landing};
        }
    };
    consider(Clamp(Centre(inTo), inFrom, kTakeOffInset));
    if (best > 0.0f)
        for (int i = 0; i < kSamples; ++i)
            for (int j = 0; j < kSamples; ++j) consider(Sample(inFrom, kTakeOffInset, i, j));
    return best <= m_reach.SureTravel(rise);
}

bool LedgeGraph::Blocks(int inBlocker, int inFrom, int inTo, const Hop& inHop) const {
    if (inBlocker == inFrom || inBlocker == inTo) return false;
    const Slab& blocker = At(inBlocker);
    const float top = At(inFrom).max.y;
    const float rise = At(inTo).max.y - top;
    const float height = m_reach.Figures().capsuleHeight;
    // Quick refusals: the blocker lies wholly below the flight's lowest point or above the head
    // at the top of the arc, or nowhere near it across.
    if (blocker.max.y <= std::min(0.0f, rise) + top + kOverheadFloor || blocker.min.y >= top + m_reach.Headroom())
        return false;
    const float clearance = m_reach.Figures().capsuleRadius + 0.1f;
    const lj::Vec2 low = glm::min(inHop.takeOff, inHop.landing) - clearance;
    const lj::Vec2 high = glm::max(inHop.takeOff, inHop.landing) + clearance;
    if (blocker.max.x < low.x || blocker.min.x > high.x || blocker.max.z < low.y || blocker.min.z > high.y)
        return false;
    // Along the flight, where the capsule is then. From a standing start thrust carries it slowly
    // at first and faster later (a share s of the way at about sqrt(s) of the flight's time);
    // from a run it goes at a steady pace (s of the time). Either may be how the hop is made.
    const lj::Vec2 span = inHop.landing - inHop.takeOff;
    const float flight = m_reach.FlightTime(rise);
    const float speed = m_reach.Figures().jumpSpeed;
    const float pull = m_reach.AirPull();
    auto meets = [&](float inTime, float inShare) {
        const float feet = top + speed * inTime - 0.5f * pull * inTime * inTime;
        // The capsule's span meets the blocker's, a hair of the top left out: grazing the top of
        // a ledge at the take-off's height as the jump leaves is no block. Coming down just above
        // its top, the pilot would land on it.
        const bool landsOn = inTime > speed / pull && feet >= blocker.max.y - 0.05f && feet < blocker.max.y + 0.4f;
        if (!landsOn && (feet >= blocker.max.y - 0.05f || feet + height <= blocker.min.y)) return false;
        return DistanceTo(inHop.takeOff + span * inShare, blocker) < clearance;
    };
    const int steps = std::max(8, static_cast<int>(std::ceil(glm::length(span) / kFlightStep)));
    for (int s = 0; s <= steps; ++s) {
        const float share = static_cast<float>(s) / static_cast<float>(steps);
        if (meets(flight * share, share) || meets(flight * std::sqrt(share), share)) return true;
    }
    // The first moments as well, at even times: the head rises past a ledge's underside within
    // a tenth of a second of the take-off, when the capsule has hardly moved, and even shares of
    // the way step over that.
    for (const float time : kEarlyTimes) {
        if (time >= flight) break;
        const float share = time / flight;
        if (meets(time, share) || meets(time, share * share)) return true;
    }
    return false;
}

bool LedgeGraph::FlightIsClear(int inFrom, int inTo, const Hop& inHop) const {
    for (int other = 0; other < static_cast<int>(m_slabs.size()); ++other)
        if (Blocks(other, inFrom, inTo, inHop)) return false;
    return true;
}

bool LedgeGraph::CanHop(int inFrom, int inTo, Hop* outHop) const {
    if (inFrom == inTo) return false;
    const Slab& from = At(inFrom);
    const Slab& to = At(inTo);
    const float rise = to.max.y - from.max.y;
    // Cheap refusals first: most pairs are far apart.
    if (rise > m_reach.HighestRise() || Gap(from, to) > m_reach.SureTravel(rise)) return false;
    Hop hop;
    if (!FindHop(from, to, hop) || !FlightIsClear(inFrom, inTo, hop)) return false;
    if (outHop != nullptr) *outHop = hop;
    return true;
}

void LedgeGraph::Clear() {
    m_slabs.clear();
    m_edges.clear();
    for (std::vector<int>& list : m_out) list.clear();
    for (std::vector<int>& list : m_in) list.clear();
    m_linked = 0;
}

void LedgeGraph::Link(int inSlab) {
    if (m_out.size() < m_slabs.size()) {
        m_out.resize(m_slabs.size());
        m_in.resize(m_slabs.size());
    }
    // The hops it hangs over are gone.
    for (Edge& edge : m_edges)
        if (edge.alive && Blocks(inSlab, edge.from, edge.to, edge.hop)) edge.alive = false;
    auto add = [&](int inFrom, int inTo) {
        Hop hop;
        if (!CanHop(inFrom, inTo, &hop)) return;
        m_out[static_cast<size_t>(inFrom)].push_back(static_cast<int>(m_edges.size()));
        m_in[static_cast<size_t>(inTo)].push_back(static_cast<int>(m_edges.size()));
        m_edges.push_back({inFrom, inTo, hop, true});
    };
    for (int other = 0; other < m_linked; ++other) {
        add(other, inSlab);
        add(inSlab, other);
    }
    m_linked = std::max(m_linked, inSlab + 1);
}

void LedgeGraph::Reachable(int inStart, Ways& outWays, Direction inDirection, int inBlocker) const {
    outWays.parent.assign(m_slabs.size(), kNoWay);
    outWays.hop.assign(m_slabs.size(), Hop{});
    outWays.queue.clear();
    if (inStart < 0 || inStart >= static_cast<int>(m_slabs.size())) return;
    outWays.parent[static_cast<size_t>(inStart)] = kStart;
    outWays.queue.push_back(inStart);
    Walk(outWays, inDirection, inBlocker);
}

void LedgeGraph::Extend(int inSlab, int inParent, const Hop& inHop, Ways& ioWays, Direction inDirection) const {
    ioWays.parent.resize(m_slabs.size(), kNoWay);
    ioWays.hop.resize(m_slabs.size(), Hop{});
    ioWays.parent[static_cast<size_t>(inSlab)] = inParent;
    ioWays.hop[static_cast<size_t>(inSlab)] = inHop;
    ioWays.queue.clear();
    ioWays.queue.push_back(inSlab);
    Walk(ioWays, inDirection, -1);
}

void LedgeGraph::Walk(Ways& ioWays, Direction inDirection, int inBlocker) const {
    const bool from = inDirection == Direction::From;
    for (size_t head = 0; head < ioWays.queue.size(); ++head) {
        const int at = ioWays.queue[head];
        auto reach = [&](int inNext, const Hop& inHop) {
            ioWays.parent[static_cast<size_t>(inNext)] = at;
            ioWays.hop[static_cast<size_t>(inNext)] = inHop;
            ioWays.queue.push_back(inNext);
        };
        if (m_remember) {
            if (at >= m_linked) continue;
            for (int index : from ? m_out[static_cast<size_t>(at)] : m_in[static_cast<size_t>(at)]) {
                const Edge& edge = m_edges[static_cast<size_t>(index)];
                const int next = from ? edge.to : edge.from;
                if (!edge.alive || ioWays.Reached(next)) continue;
                if (inBlocker >= 0 && Blocks(inBlocker, edge.from, edge.to, edge.hop)) continue;
                reach(next, edge.hop);
            }
            continue;
        }
        for (int next = 0; next < static_cast<int>(m_slabs.size()); ++next) {
            if (ioWays.Reached(next)) continue;
            Hop hop;
            if (from ? CanHop(at, next, &hop) : CanHop(next, at, &hop)) reach(next, hop);
        }
    }
    ioWays.queue.clear();
}
