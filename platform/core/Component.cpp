#include "Component.h"

#include "CloneMap.h"
#include "Scene.h"

namespace lj {

Scene& Component::GetScene() const { return m_owner->GetScene(); }

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }

void Component::SetEnabled(bool inEnabled) {
    if (m_enabled == inEnabled) return;
    m_enabled = inEnabled;
    // An enabled component that has not run yet is due for its first run.
    if (m_enabled && m_owner != nullptr) m_owner->GetScene().MarkFirstRunsDue();
    OnEnabledChanged();
}

void Component::Schedule(std::string_view inName, float inDelaySeconds, std::function<void()> inCall) {
    GetScene().GetScheduler().Schedule(this, inName, inDelaySeconds, std::move(inCall));
}

void Component::StartSequence(Sequence inSequence) {
    // A hidden component's sequence would end at once: do not start it at all.
    if (!m_owner->IsActiveInScene()) return;
    m_startedSequences = true;
    GetScene().GetScheduler().Start(this, std::move(inSequence));
}

void CloneMap::RemapTransform(Transform*& ioReference) const {
    auto it = m_map.find(static_cast<const void*>(&ioReference->Object()));
    if (it != m_map.end()) ioReference = &static_cast<SceneObject*>(it->second)->GetTransform();
}

} // namespace lj
