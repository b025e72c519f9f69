#include "AnimationSystem.h"

#include "AnimatedComponent.h"

#include <algorithm>

namespace lj {

AnimationSystem::AnimationSystem() {
    m_phases[0].members.reserve(32);
    m_phases[1].members.reserve(128);
}

AnimationSystem::~AnimationSystem() {
    // The scene may outlive us: its components must not call back into a freed system.
    for (Phase& phase : m_phases)
        for (AnimatedComponent* member : phase.members)
            if (member != nullptr) member->m_system = nullptr;
}

void AnimationSystem::Join(AnimatedComponent& ioComponent) {
    if (ioComponent.m_system == this) return;
    const int phase = std::clamp(ioComponent.AnimationPhase(), 0, kPhaseCount - 1);
    m_phases[phase].members.push_back(&ioComponent);
    ioComponent.m_system = this;
}

void AnimationSystem::Leave(AnimatedComponent& ioComponent) {
    // A member may leave while the phase is being walked: leave a hole, close it next frame.
    for (Phase& phase : m_phases) {
        auto it = std::find(phase.members.begin(), phase.members.end(), &ioComponent);
        if (it == phase.members.end()) continue;
        *it = nullptr;
        phase.hasHoles = true;
    }
    ioComponent.m_system = nullptr;
}

size_t AnimationSystem::MemberCount() const {
    size_t count = 0;
    for (const Phase& phase : m_phases)
        count += phase.members.size() - std::count(phase.members.begin(), phase.members.end(), nullptr);
    return count;
}

void AnimationSystem::AdvanceAnimation(Scene& ioScene, float inDeltaTime) {
    (void)ioScene;
    for (Phase& phase : m_phases) {
        if (phase.hasHoles) {
            std::erase(phase.members, nullptr);
            phase.hasHoles = false;
        }
        // By index: a root-motion call may create components that join this very walk.
        for (size_t i = 0; i < phase.members.size(); ++i) {
            AnimatedComponent* member = phase.members[i];
            if (member == nullptr) continue;
            if (member->IsRunning())
                member->Animate(inDeltaTime);
            else
                member->Rest();
        }
    }
}

} // namespace lj
