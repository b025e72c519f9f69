#pragma once

#include "core/SceneSystem.h"

#include <array>
#include <cstddef>
#include <vector>

namespace lj {

class AnimatedComponent;

// Runs the animation phase of the frame: every animator advances (states, root motion and the
// OnRootMotion calls), then every particle effect and trail follows. Each group runs in the order
// its components were created.
//
// Set-up: scene.SetService<AnimationSystem>(&animation); scene.AddSystem(animation); before the
// scene's objects are created. Either the scene or the system may be destroyed first.
class AnimationSystem final : public SceneSystem {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void AdvanceAnimation(Scene& ioScene, float inDeltaTime) override;

    // Called by AnimatedComponent on creation and when it is freed.
    void Join(AnimatedComponent& ioComponent);
    void Leave(AnimatedComponent& ioComponent);

    // Components currently joined (running or not), for tests and tools.
    std::size_t MemberCount() const;

private:
    static constexpr int kPhaseCount = 2;
    struct Phase {
        std::vector<AnimatedComponent*> members;
        bool hasHoles = false;
    };
    std::array<Phase, kPhaseCount> m_phases;
};

} // namespace lj
