#pragma once

#include "Ease.h"
#include "TweenHandle.h"
#include "core/Math.h"
#include "core/SceneSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lj {

class RectTransform;
class Scene;
class SceneObject;

// Moves scene objects and interface elements to a target over a duration.
//
// Set it up with the scene:
//   lj::TweenService tweens(scene);  scene.SetService<lj::TweenService>(&tweens);  scene.AddSystem(tweens);
// It must outlive the scene's frames. Main thread only.
//
// A tween starts from the value its target has when it is started and follows game time: a
// tween of d seconds started at game time t sets the target exactly at the first frame whose time
// is t + d or later, then runs its completion callback once. Tweens go on while their object is
// hidden (nothing cancels them); they are dropped, without their callback, when their object is
// removed from the scene. Several tweens may drive one value: each frame they are applied in the
// order started, so the latest wins. Starting a tween may allocate (its callback, more room past
// the reserved capacity); advancing never does.
class TweenService : public SceneSystem {
public:
    explicit TweenService(Scene& ioScene, size_t inCapacity = 128);
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // The object's world position to inWorldTarget.
    TweenHandle MoveObject(SceneObject& ioObject, const Vec3& inWorldTarget, float inSeconds);
    // The element's anchored position (canvas units) to inTarget.
    TweenHandle MoveRect(RectTransform& ioRect, const Vec3& inTarget, float inSeconds);
    // The element's scale (its object's local scale) to inTarget.
    TweenHandle ScaleRect(RectTransform& ioRect, const Vec3& inTarget, float inSeconds);

    void AdvanceTweens(Scene& ioScene, float inDeltaTime) override;

    // Tweens started and neither finished nor dropped.
    size_t RunningCount() const;

private:
    friend class TweenHandle;
    enum class Kind { MoveObject, MoveRect, ScaleRect };
    struct Tween {
        uint64_t id = 0;
        Kind kind = Kind::MoveObject;
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        double start = 0.0;
        float duration = 0.0f;
        Ease ease = Ease::Linear;
        bool ended = false;
        std::function<void()> onComplete;
    };

    TweenHandle Start(Kind inKind, SceneObject& ioObject, RectTransform* ioRect, const Vec3& inFrom, const Vec3& inTo,
                      float inSeconds);
    Tween* Find(uint64_t inId);
    static void Apply(const Tween& inTween, const Vec3& inValue);
    void Forget(SceneObject& inObject);
    void Compact();

    Scene& m_scene;
    std::shared_ptr<TweenService*> m_self;
    std::vector<Tween> m_tweens;
    uint64_t m_nextId = 1;
    bool m_advancing = false;
};

} // namespace lj
