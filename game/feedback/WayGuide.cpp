#include "WayGuide.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/BoxLedge.h"
#include "game/level/LevelGenerator.h"
#include "game/player/LandingMarker.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/screens/UIManager.h"
#include "game/tutorial/TutorialMission.h"
#include "render/Camera.h"
#include "ui/Rect.h"

#include <algorithm>
#include <cmath>

namespace {

// How far past a ledge's rim the feet still count as on it, as the autopilot reads them.
constexpr float kOnLedgeRim = 0.3f;
// Marks float this far over the surface, so they never flicker into it.
constexpr float kLift = 0.04f;
constexpr float kPulse = 0.12f; // the beacon's swell, as a share of its size
constexpr float kOnTargetSize = 1.6f;
// From the crate's middle to where the beacon stands on its ledge: touching it, well within the
// box's reach (a landing comes down a little short of where it was aimed).
constexpr float kBesideTheBox = 0.75f;
constexpr float kClearOfTheLip = 0.45f;
// The beacon's column goes while the camera is this near it across.
constexpr float kLightClearance = 1.5f;

void Place(lj::SceneObject* ioMark, const lj::Vec3& inAt) {
    if (ioMark != nullptr) ioMark->GetTransform().SetPosition(inAt);
}

void Show(lj::SceneObject* ioMark, bool inShown) {
    if (ioMark != nullptr && ioMark->IsActiveSelf() != inShown) ioMark->SetActive(inShown);
}

} // namespace

void WayGuide::OnFirstRun() {
    m_motor = Owner().GetComponent<ThirdPersonCharacter>();
    m_cues = Owner().GetComponent<LandingMarker>();
    m_route.reserve(256);
    m_light = Beacon != nullptr ? Beacon->FindChild("Light") : nullptr;
    Hide();
}

bool WayGuide::Wanted() const {
    const UIManager* interface = UIManager::Instance();
    return GameManager::Instance()->IsGameRunning && interface->HUD != nullptr && interface->HUD->IsActiveInScene() &&
           InTutorialMission();
}

void WayGuide::Hide() {
    Show(Beacon, false);
    Show(TakeOff, false);
    ShowArc(false);
}

lj::Vec3 WayGuide::ArcPoint(size_t inIndex) const {
    // Between the ends, not on them: the mark and the beacon's ring are there.
    const float t = (static_cast<float>(inIndex) + 1.0f) / (static_cast<float>(ArcDots.size()) + 1.0f);
    lj::Vec3 point = m_takeOffAt + (m_beaconAt - m_takeOffAt) * t;
    // A curve pulled toward a point above the higher end: over a flat hop its middle rises by
    // arcRise, and onto a higher ledge it climbs first and comes down over the lip, as the jump does.
    const float pull = std::max(m_takeOffAt.y, m_beaconAt.y) + 2.0f * arcRise;
    point.y = (1.0f - t) * (1.0f - t) * m_takeOffAt.y + 2.0f * t * (1.0f - t) * pull + t * t * m_beaconAt.y;
    return point;
}

void WayGuide::ShowArc(bool inShown) {
    for (lj::SceneObject* dot : ArcDots) Show(dot, inShown);
}

void WayGuide::PlaceMarks() {
    Place(Beacon, m_beaconAt);
    Place(TakeOff, m_takeOffAt);
    for (size_t i = 0; i < ArcDots.size(); ++i) Place(ArcDots[i], ArcPoint(i));
}

void WayGuide::Plan(const LevelGenerator& inLevel, int inFrom) {
    const bool boxTaken = inLevel.box_count != m_boxesLeft;
    m_from = inFrom;
    m_boxesLeft = inLevel.box_count;
    m_map.PlanFrom(inFrom);
    m_goal = m_map.NearestBoxLeft(inLevel);
    m_map.RouteTo(m_goal, m_route);
    LedgeGraph::Hop hop;
    if (m_route.size() < 2 || !m_map.HopOf(m_route[0], m_route[1], hop)) {
        // On the box's own ledge there is no hop left to show: the box's marker takes over. On a
        // ledge no hop leads on from (a corner beside the pad, a ledge under an overhang), the way
        // last shown stays: its mark is the place to get back to.
        if (m_route.size() == 1 || boxTaken) m_next = -1;
        return;
    }
    m_next = m_route[1];
    m_beaconAt = {hop.landing.x, m_map.Graph().At(m_next).max.y + kLift, hop.landing.y};
    // Onto the box's own ledge the beacon stands beside the crate, on the side the hop comes
    // from: coming down there takes the box.
    const BoxLedge* box = m_map.Object(m_next).GetComponent<BoxLedge>();
    if (const lj::SceneObject* left = box != nullptr ? box->BoxLeft() : nullptr) {
        const lj::Vec3 crate = left->GetTransform().Position();
        lj::Vec2 from(hop.takeOff.x - crate.x, hop.takeOff.y - crate.z);
        from = glm::dot(from, from) > 1e-6f ? glm::normalize(from) : lj::Vec2(0.0f, -1.0f);
        // The crate may stand near an edge: the beacon stays on the top, clear of the lip.
        const LedgeGraph::Slab& top = m_map.Graph().At(m_next);
        m_beaconAt.x =
            std::clamp(crate.x + from.x * kBesideTheBox, top.min.x + kClearOfTheLip, top.max.x - kClearOfTheLip);
        m_beaconAt.z =
            std::clamp(crate.z + from.y * kBesideTheBox, top.min.z + kClearOfTheLip, top.max.z - kClearOfTheLip);
    }
    m_takeOffAt = {hop.takeOff.x, m_map.Graph().At(inFrom).max.y + kLift, hop.takeOff.y};
    PlaceMarks();
}

void WayGuide::OnAfterFrame() {
    const LevelGenerator* level = ReferenceManager::Instance()->levelGenerator;
    if (level == nullptr || m_motor == nullptr || !Wanted()) {
        m_from = m_next = m_goal = -1;
        return Hide();
    }
    if (level->Builds() != m_readBuild) {
        m_map.Read(*level);
        m_readBuild = level->Builds();
        m_from = m_next = m_goal = -1;
    }
    const bool grounded = m_motor->m_IsGrounded;
    if (grounded) {
        const lj::Vec3 feet = GetTransform().Position();
        int under = m_map.Under(feet, kOnLedgeRim);
        // Where two ledges touch, the one the beacon stands on counts as soon as the feet are on
        // it (a walk across is a hop made), and the one it stood on until it has left it.
        if (m_next >= 0 && m_map.Stands(m_next, feet, 0.0f))
            under = m_next;
        else if (m_from >= 0 && under != m_from && m_map.Stands(m_from, feet, 0.0f))
            under = m_from;
        if (under >= 0 && (under != m_from || level->box_count != m_boxesLeft)) Plan(*level, under);
    }
    // In the air the beacon stays where the hop was to come down: the place to steer for.
    Show(Beacon, m_next >= 0);
    Show(TakeOff, m_next >= 0 && grounded);
    ShowArc(m_next >= 0 && grounded);
    // Seen from inside, the column of light would wash the whole picture green.
    if (m_light != nullptr && m_next >= 0) {
        const lj::Camera* camera = lj::Camera::Main(GetScene());
        lj::Vec3 apart = camera != nullptr ? camera->GetTransform().Position() - m_beaconAt : lj::Vec3(kLightClearance);
        apart.y = 0.0f;
        const bool clear = glm::dot(apart, apart) > kLightClearance * kLightClearance;
        if (m_light->IsActiveSelf() != clear) m_light->SetActive(clear);
    }
    // In the air with the landing ring on the beacon's ledge: the moment to let go of the thrust.
    // The beacon grows and beats faster to say so.
    m_onTarget = !grounded && m_next >= 0 && m_cues != nullptr && m_cues->ShowsLanding() &&
                 m_map.Stands(m_next, m_cues->LandingPoint(), 0.0f);
    if (Beacon != nullptr && m_next >= 0) {
        const float beats = m_onTarget ? 3.0f : 1.0f;
        m_clock = std::fmod(m_clock + GetScene().Time().deltaTime * beats, pulseSeconds);
        const float swell =
            (m_onTarget ? kOnTargetSize : 1.0f) + kPulse * std::sin(m_clock / pulseSeconds * 6.2831853f);
        Beacon->GetTransform().SetLocalScale({swell, 1.0f, swell});
    }
}

bool WayGuide::Shown() const { return Beacon != nullptr && Beacon->IsActiveSelf(); }

const lj::SceneObject* WayGuide::NextLedge() const { return m_next >= 0 ? &m_map.Object(m_next) : nullptr; }

lj::Vec3 WayGuide::BeaconPoint() const { return m_beaconAt; }

bool WayGuide::ShowsTakeOff() const { return TakeOff != nullptr && TakeOff->IsActiveSelf(); }

lj::Vec3 WayGuide::TakeOffPoint() const { return m_takeOffAt; }

bool WayGuide::MarkWithin(const lj::Camera& inCamera, const lj::Vec2& inScreen, const lj::Rect& inRect) const {
    if (!Shown() || !(inScreen.y > 0.0f)) return false;
    const float aspect = inScreen.x / inScreen.y;
    const auto within = [&](const lj::Vec3& inWorld) {
        const lj::Vec3 seen = inCamera.WorldToViewportPoint(inWorld, aspect);
        return seen.z > 0.0f && inRect.Contains(lj::Vec2(seen.x * inScreen.x, seen.y * inScreen.y));
    };
    if (within(m_beaconAt)) return true;
    if (!ShowsTakeOff()) return false;
    if (within(m_takeOffAt)) return true;
    for (size_t i = 0; i < ArcDots.size(); ++i)
        if (within(ArcPoint(i))) return true;
    return false;
}

const lj::SceneObject* WayGuide::GoalBox() const {
    if (m_goal < 0 || m_goal >= static_cast<int>(m_map.Size())) return nullptr;
    const BoxLedge* box = m_map.Object(m_goal).GetComponent<BoxLedge>();
    return box != nullptr ? box->BoxLeft() : nullptr;
}
