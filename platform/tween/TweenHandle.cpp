/*
 * Each call looks the tween up again by its id, because the service's list may move or shrink
 * between calls; a default-made handle has no service and is inert.
 */
#include "TweenHandle.h"

#include "TweenService.h"

namespace lj {

TweenHandle& TweenHandle::SetEase(Ease inEase) {
    if (m_service != nullptr)
        if (auto* tween = m_service->Find(m_id)) tween->ease = inEase;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> inCallback) {
    if (m_service != nullptr)
        if (auto* tween = m_service->Find(m_id)) tween->onComplete = std::move(inCallback);
    return *this;
}

bool TweenHandle::IsRunning() const { return m_service != nullptr && m_service->Find(m_id) != nullptr; }

} // namespace lj
