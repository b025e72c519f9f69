#include "BoxPointer.h"

#include "core/Scene.h"
#include "game/feedback/WayGuide.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/BoxLedge.h"
#include "game/level/Ledge.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/screens/UIManager.h"
#include "game/tutorial/TutorialHints.h"
#include "render/Camera.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The marker sits this far above the crate's middle, so it does not hide the crate.
constexpr float kAboveBox = 1.1f;
constexpr float kFadedAlpha = 0.25f;
constexpr float kOverCharacterAlpha = 0.3f;
constexpr float kCharacterMiddle = 0.75f; // above the feet

// Every graphic under inObject, with its full opacity, into ioList; returns the new count.
size_t GatherGraphics(lj::SceneObject& ioObject, BoxPointer::FadedGraphic* ioList, size_t inCount, size_t inMax,
                      size_t inCover) {
    lj::Graphic* graphics[2] = {ioObject.GetComponent<lj::Image>(), ioObject.GetComponent<lj::Text>()};
    for (lj::Graphic* graphic : graphics)
        if (graphic != nullptr && inCount < inMax) ioList[inCount++] = {graphic, graphic->Color().a, inCover};
    // The running count goes down and comes back up, so each child appends after the graphics of
    // the one before. Once the list is full, further graphics are left out and keep their opacity.
    for (lj::Transform* child : ioObject.GetTransform().Children())
        inCount = GatherGraphics(child->Object(), ioList, inCount, inMax, inCover);
    return inCount;
}

} // namespace

lj::SceneObject* BoxPointer::NearestBox(const lj::Vec3& inFrom) {
    const LevelGenerator* level = ReferenceManager::Instance()->levelGenerator;
    lj::SceneObject* nearest = nullptr;
    float best = 0.0f;
    for (const Ledge* ledge : level->BoxLedges) {
        const BoxLedge* boxLedge = ledge->Owner().GetComponent<BoxLedge>();
        if (boxLedge == nullptr || boxLedge->BoxLeft() == nullptr) continue;
        const lj::Vec3 offset = boxLedge->MyBox->GetTransform().Position() - inFrom;
        const float distance = glm::dot(offset, offset);
        if (nearest == nullptr || distance < best) {
            nearest = boxLedge->MyBox;
            best = distance;
        }
    }
    return nearest;
}

const lj::SceneObject* BoxPointer::Target(const lj::Vec3& inCharacter) const {
    // On the first missions the way marked leads to the box nearest by hops; the marker goes to
    // that one too, or the two would point two ways.
    const WayGuide* way = ReferenceManager::Instance()->playerController->GetComponent<WayGuide>();
    if (const lj::SceneObject* goal = way != nullptr ? way->GoalBox() : nullptr) return goal;
    return NearestBox(inCharacter);
}

void BoxPointer::CollectCovers() {
    UIManager* interface = UIManager::Instance();
    m_coverCount = 0;
    m_graphicCount = 0;
    auto add = [this](lj::SceneObject* inCover) {
        if (inCover == nullptr || m_coverCount >= kMaxCovers) return;
        m_covers[m_coverCount] = inCover;
        m_graphicCount = GatherGraphics(*inCover, m_graphics, m_graphicCount, kMaxGraphics, m_coverCount);
        ++m_coverCount;
    };
    add(interface->Minimap);
    // The tutorial's hint sits across from the minimap, where an edge arrow can point too.
    if (const TutorialHints* hints = Owner().GetComponent<TutorialHints>()) add(hints->Panel);
    for (lj::Transform* chip : interface->HUD->GetTransform().Children()) add(&chip->Object());
    if (Marker != nullptr) m_markerGraphicCount = GatherGraphics(*Marker, m_markerGraphics, 0, kMaxMarkerGraphics, 0);
    m_coversReady = true;
}

void BoxPointer::FadeCovers(bool inShown) {
    const lj::UiSystem* ui = GetScene().Service<lj::UiSystem>();
    bool faded[kMaxCovers] = {};
    if (inShown && ui != nullptr && Marker != nullptr) {
        // Whatever panel the marker's label or arrow lies on is faded, so both stay readable,
        // and with them the box the marker stands over; so is one over a mark of the way.
        const lj::Rect own = lj::UiPlacement::Of(*Marker, ui->ScreenSize()).ScreenRect();
        const lj::Camera* camera = lj::Camera::Main(GetScene());
        const WayGuide* way = ReferenceManager::Instance()->playerController->GetComponent<WayGuide>();
        for (size_t i = 0; i < m_coverCount; ++i) {
            const lj::Rect rect = lj::UiPlacement::Of(*m_covers[i], ui->ScreenSize()).ScreenRect();
            faded[i] = own.x < rect.x + rect.width && rect.x < own.x + own.width && own.y < rect.y + rect.height &&
                       rect.y < own.y + own.height;
            if (!faded[i] && way != nullptr && camera != nullptr)
                faded[i] = way->MarkWithin(*camera, ui->ScreenSize(), rect);
        }
    }
    for (size_t i = 0; i < m_coverCount; ++i) m_faded[i] = faded[i];
    for (size_t i = 0; i < m_graphicCount; ++i) {
        FadedGraphic& entry = m_graphics[i];
        lj::Vec4 colour = entry.graphic->Color();
        const float alpha = faded[entry.cover] ? entry.alpha * kFadedAlpha : entry.alpha;
        if (colour.a != alpha) {
            colour.a = alpha;
            entry.graphic->SetColor(colour);
        }
    }
}

bool BoxPointer::Faded(const lj::SceneObject& inCover) const {
    for (size_t i = 0; i < m_coverCount; ++i)
        if (m_covers[i] == &inCover) return m_faded[i];
    return false;
}

bool BoxPointer::Shown() const { return Marker != nullptr && Marker->IsActiveSelf(); }

void BoxPointer::Hide() {
    if (Marker != nullptr && Marker->IsActiveSelf()) Marker->SetActive(false);
    FadeCovers(false);
}

void BoxPointer::FadeOverCharacter(const lj::Camera& inCamera, const lj::Vec2& inScreen, float inAspect,
                                   const lj::Vec3& inCharacter) {
    // In the air the box is often just beyond the character: the marker over it would hide him
    // and the ring he comes down on.
    const lj::Vec3 seen = inCamera.WorldToViewportPoint(inCharacter + lj::Vec3(0.0f, kCharacterMiddle, 0.0f), inAspect);
    const lj::Rect own = lj::UiPlacement::Of(*Marker, inScreen).ScreenRect();
    const bool over = seen.z > 0.0f && own.Contains(lj::Vec2(seen.x * inScreen.x, seen.y * inScreen.y));
    if (over == m_overCharacter) return;
    m_overCharacter = over;
    for (size_t i = 0; i < m_markerGraphicCount; ++i) {
        FadedGraphic& entry = m_markerGraphics[i];
        lj::Vec4 colour = entry.graphic->Color();
        colour.a = over ? entry.alpha * kOverCharacterAlpha : entry.alpha;
        entry.graphic->SetColor(colour);
    }
}

void BoxPointer::OnAfterFrame() {
    const UIManager* interface = UIManager::Instance();
    const bool inRun =
        GameManager::Instance()->IsGameRunning && interface->HUD != nullptr && interface->HUD->IsActiveInScene();
    const lj::Camera* camera = lj::Camera::Main(GetScene());
    const lj::UiSystem* ui = GetScene().Service<lj::UiSystem>();
    if (!inRun || camera == nullptr || ui == nullptr || Marker == nullptr) return Hide();
    const lj::Vec3 character = ReferenceManager::Instance()->playerController->GetTransform().Position();
    const lj::SceneObject* box = Target(character);
    if (box == nullptr) return Hide();
    if (!m_coversReady) CollectCovers();

    const lj::Vec2 screen = ui->ScreenSize();
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    const lj::Vec3 target = box->GetTransform().Position() + lj::Vec3(0.0f, kAboveBox, 0.0f);
    const lj::Vec3 view = camera->WorldToViewportPoint(target, aspect);
    // The marker stays wholly on the screen and clear of a notch: its half size and the safe
    // area's insets (the larger of each pair, whichever way up the screen is) count in the margin.
    const lj::Rect own = lj::UiPlacement::Of(*Marker, screen).ScreenRect();
    const lj::Vec4 insets = ui->SafeInsets();
    const float marginX = screen.x > 0.0f
                              ? std::max(edgeMargin, (std::max(insets.x, insets.z) + own.width * 0.55f) / screen.x)
                              : edgeMargin;
    const float marginY = screen.y > 0.0f
                              ? std::max(edgeMargin, (std::max(insets.y, insets.w) + own.height * 0.55f) / screen.y)
                              : edgeMargin;
    m_margins = lj::Vec2(marginX, marginY);
    m_overTarget =
        view.z > 0.0f && view.x >= marginX && view.x <= 1.0f - marginX && view.y >= marginY && view.y <= 1.0f - marginY;
    const char* arrow = "\u25BC"; // down, onto the box
    if (m_overTarget) {
        m_point = lj::Vec2(view.x, view.y);
    } else {
        // Off screen: from the middle toward the box (behind the camera the picture is mirrored),
        // out to the edge of the margin's rectangle. A box behind goes to the side to turn to:
        // at the top or the bottom its arrow would read as "straight on".
        lj::Vec2 direction(view.x - 0.5f, view.y - 0.5f);
        if (view.z <= 0.0f) {
            direction = -direction;
            direction = lj::Vec2(direction.x < 0.0f ? -1.0f : 1.0f, std::clamp(direction.y, -0.5f, 0.5f));
        }
        if (glm::dot(direction, direction) < 1e-8f) direction = lj::Vec2(0.0f, 1.0f);
        const float reachX = std::abs(direction.x) > 1e-6f ? (0.5f - marginX) / std::abs(direction.x) : 1e9f;
        const float reachY = std::abs(direction.y) > 1e-6f ? (0.5f - marginY) / std::abs(direction.y) : 1e9f;
        const float reach = std::min(reachX, reachY);
        m_point = lj::Vec2(0.5f) + direction * reach;
        if (std::abs(direction.x) >= std::abs(direction.y))
            arrow = direction.x > 0.0f ? "\u2192" : "\u2190";
        else
            arrow = direction.y > 0.0f ? "\u2193" : "\u2191";
    }
    if (!Marker->IsActiveSelf()) Marker->SetActive(true);
    if (auto* rect = Marker->GetComponent<lj::RectTransform>()) rect->SetAnchors(m_point, m_point);
    FadeCovers(true);
    FadeOverCharacter(*camera, screen, aspect, character);
    if (Arrow != nullptr) Arrow->SetText(arrow);
    const int metres = static_cast<int>(std::lround(glm::length(box->GetTransform().Position() - character)));
    if (Distance != nullptr && metres != m_shownMetres) {
        m_shownMetres = metres;
        std::snprintf(m_distanceText, sizeof(m_distanceText), "%d m", metres);
        Distance->SetText(m_distanceText);
    }
}
