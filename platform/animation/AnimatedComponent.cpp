/*
 * Ties a component's life to the scene's AnimationSystem: creation looks up the service and joins
 * it, destruction leaves it.
 */
#include "AnimatedComponent.h"

#include "AnimationSystem.h"

#include "core/Log.h"
#include "core/Scene.h"

namespace lj {

AnimatedComponent::~AnimatedComponent() {
    // Null if it never joined, or if the system was destroyed first and cleared it.
    if (m_system != nullptr) m_system->Leave(*this);
}

void AnimatedComponent::OnCreate() {
    if (m_system != nullptr) return;
    AnimationSystem* system = GetScene().Service<AnimationSystem>();
    if (system == nullptr) {
        Log::Warning("animation: no AnimationSystem service in the scene; \"{}\" will not animate (set the service "
                     "before the scene is built)",
                     Owner().Name());
        return;
    }
    system->Join(*this);
}

} // namespace lj
