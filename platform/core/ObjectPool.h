#pragma once

#include "Math.h"

#include <unordered_map>
#include <vector>

namespace lj {

class Scene;
class SceneObject;

// Reuses copies of templates: Obtain hands out the instance released last first, or makes a new
// one; Release hides an instance and keeps it for its template. Instances are never freed by the
// pool; they live as long as the scene keeps them.
class ObjectPool {
public:
    explicit ObjectPool(Scene& inScene) : m_scene(inScene) {}

    // An active instance of inTemplate at that world position and rotation. It keeps whatever
    // else it had when it was released.
    SceneObject& Obtain(const SceneObject& inTemplate, const Vec3& inPosition, const Quat& inRotation);
    // Hides inInstance until a later Obtain of its template. Releasing an instance that is already
    // released, or one that did not come from the pool, does nothing.
    void Release(SceneObject& inInstance);

    size_t WaitingCount(const SceneObject& inTemplate) const;
    // The scene is freeing inObject: forget it wherever it is kept.
    void Forget(SceneObject& inObject);

private:
    Scene& m_scene;
    // Each instance keeps its template and released flag itself (SceneObject's pool fields).
    std::unordered_map<const SceneObject*, std::vector<SceneObject*>> m_waiting;
};

} // namespace lj
