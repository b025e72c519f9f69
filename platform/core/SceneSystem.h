#pragma once

namespace lj {

class Scene;

// A service that takes part in the frame (input, physics, tweens, animation, rendering).
// Each phase runs in the order the systems were added; see Scene::AdvanceFrame for the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void ReadInput(Scene& ioScene) { (void)ioScene; }
    // After every component's OnPhysicsStep: step the world by inStep seconds, then hand out contacts.
    virtual void StepWorld(Scene& ioScene, float inStep) {
        (void)ioScene;
        (void)inStep;
    }
    virtual void AdvanceTweens(Scene& ioScene, float inDeltaTime) {
        (void)ioScene;
        (void)inDeltaTime;
    }
    // Animators move their bodies and call OnRootMotion.
    virtual void AdvanceAnimation(Scene& ioScene, float inDeltaTime) {
        (void)ioScene;
        (void)inDeltaTime;
    }
    virtual void Render(Scene& ioScene) { (void)ioScene; }
};

} // namespace lj
