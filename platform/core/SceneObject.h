#pragma once

#include "Transform.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lj {

class Component;
class Scene;
template <class T>
struct ComponentKey;
// Made through ComponentOf<T> (see Component.h).
template <class T>
concept KeyedComponent = std::is_same_v<typename T::KeyedAs, T>;

// A named thing in the scene with a tag, a transform, an active flag and components.
// Objects are made and removed only through their Scene; pointers to them stay valid until the
// end of the frame in which they are removed.
class SceneObject {
public:
    SceneObject(Scene& inScene, std::string inName, bool inIsTemplate);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& GetScene() const { return m_scene; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string inName) { m_name = std::move(inName); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string inTag) { m_tag = std::move(inTag); }
    bool CompareTag(std::string_view inTag) const { return m_tag == inTag; }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    SceneObject* Parent() const;

    // Shown or hidden. Showing an object already shown, or hiding one already hidden, does nothing.
    void SetActive(bool inActive);
    bool IsActiveSelf() const { return m_activeSelf; }
    // It and all its parents are active, and it lives in the running scene (not a template).
    bool IsActiveInScene() const { return m_activeInScene; }
    // Part of a template: kept outside the running scene, never active in it.
    bool IsTemplate() const { return m_isTemplate; }
    bool IsRemoved() const { return m_removed; }

    // Kept when the scene is loaded again (the singletons). Applies to the whole tree of a root.
    void SetSurvivesLoad() { m_survivesLoad = true; }
    bool SurvivesLoad() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... inArgs) {
        auto component = std::make_unique<T>(std::forward<Args>(inArgs)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (T* found = As<T>(c.get())) return found;
        return nullptr;
    }
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* found = GetComponent<T>()) return found;
        for (Transform* child : m_transform.Children())
            if (T* found = child->Object().GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    // This object first, then up through its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->Parent())
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& outComponents) const {
        for (const auto& c : m_components)
            if (T* found = As<T>(c.get())) outComponents.push_back(found);
        for (Transform* child : m_transform.Children()) child->Object().GetComponentsInChildren(outComponents);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // The child of that name, looked for depth first; a path "Panel/Title" walks down by names.
    SceneObject* FindChild(std::string_view inNameOrPath) const;

private:
    friend class Scene;
    friend class Transform;
    friend class ObjectPool;

    // inComponent as a T, or nullptr. Classes made through ComponentOf (and the family bases they
    // name) are recognised by key; any other class by dynamic_cast.
    template <class T, class C = Component> // C: keeps the calls dependent until Component is complete
    static T* As(C* inComponent) {
        if constexpr (KeyedComponent<T>) {
            T* found = inComponent->IsA(&ComponentKey<T>::id) ? static_cast<T*>(inComponent) : nullptr;
            assert(found == dynamic_cast<T*>(inComponent) && "component key disagrees with the class");
            return found;
        } else {
            return dynamic_cast<T*>(inComponent);
        }
    }

    void Attach(std::unique_ptr<Component> inComponent);
    // Recomputes IsActiveInScene and runs OnCreate/OnShow or OnHide where it changed, down the tree.
    void RefreshActiveInScene();
    void Activate();
    void Deactivate();

    Scene& m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInScene = false;
    bool m_isTemplate = false;
    // False while the object is authored or copied: it joins the scene when that ends.
    bool m_live = false;
    bool m_removed = false;
    bool m_survivesLoad = false;
    // Set by the pool on the instances it made: their template, and whether they wait in it.
    const SceneObject* m_poolTemplate = nullptr;
    bool m_poolReleased = false;
};

} // namespace lj
