#pragma once

#include "core/Component.h"

#include <cstdint>

namespace lj {

class AnimationSystem;

// The base of the components the AnimationSystem advances once per frame (animators, particle
// effects, trails). Such a component joins the scene's AnimationSystem service when it is created
// and leaves it when it is freed; a template copy joins on its own creation.
class AnimatedComponent : public Component {
public:
    ~AnimatedComponent() override;

    // Joins the AnimationSystem; derived classes use OnFirstRun / OnShow for their own start-up.
    void OnCreate() final;

protected:
    explicit AnimatedComponent(uint32_t inHooks) : Component(inHooks) {}
    // A copy starts outside any system.
    AnimatedComponent(const AnimatedComponent& inOther) : Component(inOther) {}

    // 0: animators (they move their objects); 1: effects that follow objects (particles, trails).
    virtual int AnimationPhase() const = 0;
    // Once per frame while the component runs (created, enabled, object active). inDeltaTime in
    // seconds, the frame's duration.
    virtual void Animate(float inDeltaTime) = 0;
    // Once per frame while it does not run: drop whatever per-frame output it has.
    virtual void Rest() {}

private:
    friend class AnimationSystem;
    AnimationSystem* m_system = nullptr;
};

} // namespace lj
