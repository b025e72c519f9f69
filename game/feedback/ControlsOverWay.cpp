#include "ControlsOverWay.h"

#include "WayGuide.h"

#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/screens/UIManager.h"
#include "game/settings/TouchLayout.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

void ControlsOverWay::OnFirstRun() {
    m_guide = Owner().GetComponent<WayGuide>();
    const UIManager* interface = UIManager::Instance();
    if (interface->ControlCanvas != nullptr) m_layout = interface->ControlCanvas->GetComponent<TouchLayout>();
    if (interface->AutoJumpButton != nullptr) m_controls[0] = &interface->AutoJumpButton->Owner();
    if (interface->TeleportButton != nullptr) m_controls[1] = &interface->TeleportButton->Owner();
}

bool ControlsOverWay::MarkUnder(const lj::SceneObject& inControl) const {
    const lj::Camera* camera = lj::Camera::Main(GetScene());
    const lj::UiSystem* ui = GetScene().Service<lj::UiSystem>();
    if (camera == nullptr || ui == nullptr) return false;
    const lj::Vec2 screen = ui->ScreenSize();
    return m_guide->MarkWithin(*camera, screen, lj::UiPlacement::Of(inControl, screen).ScreenRect());
}

void ControlsOverWay::OnAfterFrame() {
    if (m_guide == nullptr || m_layout == nullptr) return;
    const bool running = GameManager::Instance()->IsGameRunning && m_guide->Shown();
    for (const lj::SceneObject* control : m_controls)
        if (control != nullptr) m_layout->SetSeeThrough(*control, running && MarkUnder(*control));
}
