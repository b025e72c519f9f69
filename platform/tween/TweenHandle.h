#pragma once

#include "Ease.h"

#include <cstdint>
#include <functional>

namespace lj {

class TweenService;

// A started tween, for setting its ease and its completion callback right after starting it:
//   tweens.MoveRect(rect, target, 0.4f).SetEase(lj::Ease::OutBack).OnComplete([] { ... });
// A small value; it may be kept and used while the service lives. Once its tween has ended or
// was dropped, every call on it does nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    // The curve from now on (the default is Linear).
    TweenHandle& SetEase(Ease inEase);
    // The one callback run when the tween reaches its target, after the target value is set;
    // a second call replaces the first. Not run when the tween is dropped.
    TweenHandle& OnComplete(std::function<void()> inCallback);
    // Started and neither finished nor dropped.
    bool IsRunning() const;

private:
    friend class TweenService;
    TweenHandle(TweenService* inService, uint64_t inId) : m_service(inService), m_id(inId) {}

    TweenService* m_service = nullptr;
    uint64_t m_id = 0;
};

} // namespace lj
