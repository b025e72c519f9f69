/*
 * Recycles instances through one waiting list per template, used from its back. Obtain marks an
 * instance as in use, Release marks it waiting and lists it, and Forget must run before an
 * instance is freed, or a later Obtain could return a dangling pointer.
 */
#include "ObjectPool.h"

#include "Scene.h"

#include <algorithm>

namespace lj {

SceneObject& ObjectPool::Obtain(const SceneObject& inTemplate, const Vec3& inPosition, const Quat& inRotation) {
    std::vector<SceneObject*>& waiting = m_waiting[&inTemplate];
    if (!waiting.empty()) {
        SceneObject* instance = waiting.back();
        waiting.pop_back();
        // Cleared and placed before activation, so code run by SetActive sees the new position.
        instance->m_poolReleased = false;
        instance->GetTransform().SetPositionAndRotation(inPosition, inRotation);
        instance->SetActive(true);
        return *instance;
    }
    SceneObject& instance = m_scene.Instantiate(inTemplate, inPosition, inRotation);
    instance.SetActive(true);
    instance.m_poolTemplate = &inTemplate;
    instance.m_poolReleased = false;
    return instance;
}

void ObjectPool::Release(SceneObject& inInstance) {
    if (inInstance.m_poolTemplate == nullptr || inInstance.m_poolReleased) return;
    inInstance.m_poolReleased = true;
    inInstance.SetActive(false);
    m_waiting[inInstance.m_poolTemplate].push_back(&inInstance);
}

size_t ObjectPool::WaitingCount(const SceneObject& inTemplate) const {
    auto it = m_waiting.find(&inTemplate);
    return it != m_waiting.end() ? it->second.size() : 0;
}

void ObjectPool::Forget(SceneObject& inObject) {
    if (inObject.m_poolTemplate == nullptr) return;
    // Only a released instance stands in a list; one in use just loses its pool fields.
    if (inObject.m_poolReleased) {
        auto& waiting = m_waiting[inObject.m_poolTemplate];
        waiting.erase(std::remove(waiting.begin(), waiting.end(), &inObject), waiting.end());
    }
    inObject.m_poolTemplate = nullptr;
    inObject.m_poolReleased = false;
}

} // namespace lj
