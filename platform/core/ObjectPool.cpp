#include "ObjectPool.h"

#include "Scene.h"

#include <algorithm>

namespace lj {

SceneObject& ObjectPool::Obtain(const SceneObject& inTemplate, const Vec3& inPosition, const Quat& inRotation) {
    std::vector<SceneObject*>& waiting = m_waiting[&inTemplate];
    if (!waiting.empty()) {
        SceneObject* instance = waiting.back();
        waiting.pop_back();
        m_origins[instance].released = false;
        instance->GetTransform().SetPositionAndRotation(inPosition, inRotation);
        instance->SetActive(true);
        return *instance;
    }
    SceneObject& instance = m_scene.Instantiate(inTemplate, inPosition, inRotation);
    instance.SetActive(true);
    m_origins[&instance] = {&inTemplate, false};
    return instance;
}

void ObjectPool::Release(SceneObject& inInstance) {
    auto it = m_origins.find(&inInstance);
    if (it == m_origins.end() || it->second.released) return;
    it->second.released = true;
    inInstance.SetActive(false);
    m_waiting[it->second.templateRoot].push_back(&inInstance);
}

size_t ObjectPool::WaitingCount(const SceneObject& inTemplate) const {
    auto it = m_waiting.find(&inTemplate);
    return it != m_waiting.end() ? it->second.size() : 0;
}

void ObjectPool::Forget(SceneObject& inObject) {
    auto it = m_origins.find(&inObject);
    if (it == m_origins.end()) return;
    if (it->second.released) {
        auto& waiting = m_waiting[it->second.templateRoot];
        waiting.erase(std::remove(waiting.begin(), waiting.end(), &inObject), waiting.end());
    }
    m_origins.erase(it);
}

} // namespace lj
