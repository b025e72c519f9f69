/*
 * Keeps the running tweens in one list, in the order started, and drives them from the scene's
 * clock. Starting a tween records its present value and appends it; each AdvanceTweens then
 * computes the value afresh from the start time, so no error builds up over frames. A tween that
 * finishes or loses its object is first only marked as ended, and Compact erases it when no pass
 * is walking the list. Handles reach their tween through Find.
 */
#include "TweenService.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace lj {

TweenService::TweenService(Scene& ioScene, size_t inCapacity)
    : m_scene(ioScene), m_self(std::make_shared<TweenService*>(this)) {
    m_tweens.reserve(inCapacity);
    std::weak_ptr<TweenService*> self = m_self;
    // The destructor does not remove this listener, so it may be called after the service is gone.
    // It therefore holds a weak pointer instead of the service itself.
    m_scene.ObjectRemoved.AddListener([self](SceneObject& inObject) {
        if (auto alive = self.lock(); alive && *alive != nullptr) (*alive)->Forget(inObject);
    });
}

TweenService::~TweenService() { *m_self = nullptr; }

TweenHandle TweenService::MoveObject(SceneObject& ioObject, const Vec3& inWorldTarget, float inSeconds) {
    return Start(Kind::MoveObject, ioObject, nullptr, ioObject.GetTransform().Position(), inWorldTarget, inSeconds);
}

TweenHandle TweenService::MoveRect(RectTransform& ioRect, const Vec3& inTarget, float inSeconds) {
    return Start(Kind::MoveRect, ioRect.Owner(), &ioRect, ioRect.AnchoredPosition(), inTarget, inSeconds);
}

TweenHandle TweenService::ScaleRect(RectTransform& ioRect, const Vec3& inTarget, float inSeconds) {
    return Start(Kind::ScaleRect, ioRect.Owner(), &ioRect, ioRect.Owner().GetTransform().LocalScale(), inTarget,
                 inSeconds);
}

TweenHandle TweenService::Start(Kind inKind, SceneObject& ioObject, RectTransform* ioRect, const Vec3& inFrom,
                                const Vec3& inTo, float inSeconds) {
    // Even a zero duration sets nothing here: the target is applied in a later AdvanceTweens,
    // which leaves the caller time to set OnComplete on the returned handle.
    if (!std::isfinite(inSeconds) || inSeconds < 0.0f) {
        Log::Warning("tween of \"{}\": duration {} s refused, it ends at once", ioObject.Name(), inSeconds);
        inSeconds = 0.0f;
    }
    Tween tween;
    // Ids start at 1 and are not reused, so an old handle cannot reach a newer tween, and the 0 of
    // a default handle matches none.
    tween.id = m_nextId++;
    tween.kind = inKind;
    tween.object = &ioObject;
    tween.rect = ioRect;
    tween.from = inFrom;
    tween.to = inTo;
    tween.start = m_scene.Time().time;
    tween.duration = inSeconds;
    m_tweens.push_back(std::move(tween));
    return TweenHandle(this, m_tweens.back().id);
}

TweenService::Tween* TweenService::Find(uint64_t inId) {
    // Handles are nearly always used right after starting: look from the newest.
    for (size_t i = m_tweens.size(); i-- > 0;)
        if (m_tweens[i].id == inId) return m_tweens[i].ended ? nullptr : &m_tweens[i];
    return nullptr;
}

// The kind decides which pointer is used: rect is null for MoveObject, so only MoveRect may follow
// it.
void TweenService::Apply(const Tween& inTween, const Vec3& inValue) {
    const Vec3& value = inValue;
    switch (inTween.kind) {
    case Kind::MoveObject:
        inTween.object->GetTransform().SetPosition(value);
        break;
    case Kind::MoveRect:
        inTween.rect->SetAnchoredPosition(value);
        break;
    case Kind::ScaleRect:
        inTween.object->GetTransform().SetLocalScale(value);
        break;
    }
}

void TweenService::AdvanceTweens(Scene& ioScene, float inDeltaTime) {
    (void)ioScene;
    (void)inDeltaTime;
    const double now = m_scene.Time().time;
    m_advancing = true;
    // Tweens started by a callback wait for the next frame. No reference into the list is held
    // across a callback: starting a tween may move the list.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = m_tweens[i];
        if (tween.ended) continue;
        const double elapsed = now - tween.start;
        const bool done = tween.duration <= 0.0f || elapsed >= static_cast<double>(tween.duration);
        if (!done) {
            // With a start at 10.0 and a duration of 0.4, a frame at 10.1 gives 0.25; OutQuad
            // makes that 0.4375, so a move from 0 to 100 stands at 43.75.
            const float eased = EvaluateEase(tween.ease, static_cast<float>(elapsed / tween.duration));
            Apply(tween, tween.from + (tween.to - tween.from) * eased);
            continue;
        }
        // Marked before the callback runs, so that inside it IsRunning is already false and
        // RunningCount leaves this tween out.
        tween.ended = true;
        // The target itself, not from + (to - from), which may miss it by a rounding.
        Apply(tween, tween.to);
        // Moved to a local first: if the callback starts a tween and the list grows, the function
        // being run must not live in the storage that is released.
        std::function<void()> callback = std::move(m_tweens[i].onComplete);
        m_tweens[i].onComplete = nullptr;
        if (callback) callback();
    }
    m_advancing = false;
    Compact();
}

void TweenService::Forget(SceneObject& inObject) {
    for (Tween& tween : m_tweens) {
        if (tween.object != &inObject) continue;
        tween.ended = true;
        tween.onComplete = nullptr;
    }
    // Erasing during a pass would shift later tweens under its index and leave its count too
    // large, so the pass compacts at its end.
    if (!m_advancing) Compact();
}

// Keeps the order of the tweens that remain, on which the rule that the latest started wins
// depends.
void TweenService::Compact() {
    std::erase_if(m_tweens, [](const Tween& t) { return t.ended; });
}

size_t TweenService::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](const Tween& t) { return !t.ended; }));
}

} // namespace lj
