#include "LevelMap.h"

#include "game/level/BoxLedge.h"
#include "game/level/Ledge.h"
#include "game/level/LevelGenerator.h"

#include "core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// What a bold hop asks of the jump: nearly all it can carry.
constexpr float kBoldShare = 0.9f;
} // namespace

LevelMap::LevelMap() {
    m_objects.reserve(256);
    m_graph.Reserve(256);
    m_cost.reserve(256);
    m_previous.reserve(256);
    m_done.reserve(256);
}

void LevelMap::SetBold(bool inBold) {
    m_bold = inBold;
    // Bold reach is derived from the stored sure reach each time, so repeated switching does not
    // shrink or grow it.
    m_graph.SetReach(inBold ? m_sure.Bolder(kBoldShare) : m_sure);
}

void LevelMap::Read(const LevelGenerator& inGenerator) {
    // Stored before SetBold, which hands this reach to the graph.
    m_sure = inGenerator.Reach;
    SetBold(false);
    m_graph.Clear();
    m_objects.clear();
    auto add = [&](const lj::SceneObject& inSlab) {
        m_graph.Add(LedgeGraph::Box(inSlab.GetTransform().Position(), inSlab.GetTransform().LossyScale()));
        m_objects.push_back(&inSlab);
    };
    // The pad, when there is one, becomes slab 0. Inactive ledges get no number, and SlabOf
    // answers -1 for them.
    if (inGenerator.StartPad != nullptr) add(*inGenerator.StartPad);
    for (const lj::SceneObject* ledge : inGenerator.ledges)
        if (ledge->IsActiveInScene()) add(*ledge);
    m_from = -1;
}

int LevelMap::SlabOf(const lj::SceneObject& inLedge) const {
    const auto found = std::find(m_objects.begin(), m_objects.end(), &inLedge);
    return found == m_objects.end() ? -1 : static_cast<int>(found - m_objects.begin());
}

bool LevelMap::Stands(int inSlab, const lj::Vec3& inFeet, float inOverhang) const {
    const LedgeGraph::Slab& slab = m_graph.At(inSlab);
    // With an overhang of 0.3, a slab from x 0 to 4 accepts feet from -0.3 to 4.3; a top at y 2
    // accepts heights between 1.65 and 2.35.
    return inFeet.x >= slab.min.x - inOverhang && inFeet.x <= slab.max.x + inOverhang &&
           inFeet.z >= slab.min.z - inOverhang && inFeet.z <= slab.max.z + inOverhang &&
           std::abs(inFeet.y - slab.max.y) < 0.35f;
}

int LevelMap::Under(const lj::Vec3& inFeet, float inOverhang) const {
    // Where slabs overlap, the one whose top is nearest the feet.
    int best = -1;
    for (int i = 0; i < static_cast<int>(m_objects.size()); ++i)
        if (Stands(i, inFeet, inOverhang) &&
            (best < 0 || std::abs(inFeet.y - m_graph.At(i).max.y) < std::abs(inFeet.y - m_graph.At(best).max.y)))
            best = i;
    return best;
}

void LevelMap::PlanFrom(int inFrom, const std::vector<std::pair<int, int>>& inAvoid) {
    const size_t n = m_objects.size();
    m_from = inFrom;
    m_cost.assign(n, std::numeric_limits<float>::max());
    m_previous.assign(n, kNone);
    m_done.assign(n, 0);
    if (inFrom < 0 || inFrom >= static_cast<int>(n)) return;
    m_cost[static_cast<size_t>(inFrom)] = 0.0f;
    // Dijkstra without a heap: a level has a few hundred slabs at most.
    for (size_t round = 0; round < n; ++round) {
        int at = -1;
        for (size_t i = 0; i < n; ++i)
            if (m_done[i] == 0 && m_cost[i] < std::numeric_limits<float>::max() &&
                (at < 0 || m_cost[i] < m_cost[static_cast<size_t>(at)]))
                at = static_cast<int>(i);
        if (at < 0) break;
        m_done[static_cast<size_t>(at)] = 1;
        for (size_t next = 0; next < n; ++next) {
            if (m_done[next] != 0 || std::find(inAvoid.begin(), inAvoid.end(),
                                               std::pair<int, int>(at, static_cast<int>(next))) != inAvoid.end())
                continue;
            LedgeGraph::Hop hop;
            if (!m_graph.CanHop(at, static_cast<int>(next), &hop)) continue;
            // A hop costs one, and a little more the farther it flies: fewer, shorter hops are surer.
            const float step = 1.0f + glm::length(hop.landing - hop.takeOff) / 4.0f;
            if (m_cost[static_cast<size_t>(at)] + step < m_cost[next]) {
                m_cost[next] = m_cost[static_cast<size_t>(at)] + step;
                m_previous[next] = at;
            }
        }
    }
}

bool LevelMap::BoxLeft(const lj::SceneObject& inLedge) {
    const BoxLedge* box = inLedge.GetComponent<BoxLedge>();
    return box != nullptr && box->BoxLeft() != nullptr;
}

int LevelMap::NearestBoxLeft(const LevelGenerator& inGenerator) const {
    int nearest = -1;
    for (const Ledge* ledge : inGenerator.BoxLedges) {
        if (!BoxLeft(ledge->Owner())) continue;
        const int slab = SlabOf(ledge->Owner());
        if (slab >= 0 && Reaches(slab) && (nearest < 0 || Cost(slab) < Cost(nearest))) nearest = slab;
    }
    return nearest;
}

void LevelMap::RouteTo(int inGoal, std::vector<int>& outRoute) const {
    outRoute.clear();
    if (inGoal < 0 || m_from < 0 || !Reaches(inGoal)) return;
    // Follows predecessors back from the goal and stops after the start: 7, 5, 2 is then reversed
    // to 2, 5, 7. A goal equal to the start gives a route of one slab.
    for (int at = inGoal; at != kNone; at = at == m_from ? kNone : m_previous[static_cast<size_t>(at)])
        outRoute.push_back(at);
    std::reverse(outRoute.begin(), outRoute.end());
}
