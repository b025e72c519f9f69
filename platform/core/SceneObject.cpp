/*
 * Keeps an object's state in the scene in step with its own flags and its parent, and runs the
 * component hooks when that state flips. SetActive here and Transform::SetParent both end in
 * RefreshActiveInScene, which compares the wanted state with m_activeInScene and calls Activate or
 * Deactivate. Those handle the object's own components first, then refresh its children, so a
 * child reads a parent flag that is already settled. Hooks run inside these walks and may change
 * the same flag, so it is read again after them.
 */
#include "SceneObject.h"

#include "Component.h"
#include "Scene.h"

#include <cassert>

namespace lj {

SceneObject::SceneObject(Scene& inScene, std::string inName, bool inIsTemplate)
    : m_scene(inScene), m_name(std::move(inName)), m_transform(*this), m_isTemplate(inIsTemplate) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Parent() const {
    Transform* parent = m_transform.Parent();
    return parent != nullptr ? &parent->Object() : nullptr;
}

bool SceneObject::SurvivesLoad() const {
    for (const SceneObject* o = this; o != nullptr; o = o->Parent())
        if (o->m_survivesLoad) return true;
    return false;
}

void SceneObject::SetActive(bool inActive) {
    if (m_activeSelf == inActive) return;
    m_activeSelf = inActive;
    RefreshActiveInScene();
}

void SceneObject::Attach(std::unique_ptr<Component> inComponent) {
    assert(!m_removed && "add components before removing the object");
    inComponent->m_owner = this;
    // Refers to the heap object, so it stays good after the move below and when m_components
    // grows.
    Component& component = *inComponent;
    m_components.push_back(std::move(inComponent));
    // On an object not active in the scene the component is only stored; Activate reports it
    // later, when it finds m_created still false.
    if (!m_activeInScene) return;
    m_scene.OnComponentCreated(component);
    // The flag is tested a second time because OnComponentCreated may have hidden the object.
    if (m_activeInScene && (component.m_hooks & Hook_Show) != 0) component.OnShow();
}

void SceneObject::RefreshActiveInScene() {
    const SceneObject* parent = Parent();
    // Looking one level up is enough: the parent's m_activeInScene already takes in everything
    // above it. An object with m_activeSelf true under a hidden parent gives false.
    const bool shouldBeActive =
        m_live && !m_isTemplate && !m_removed && m_activeSelf && (parent == nullptr || parent->m_activeInScene);
    if (shouldBeActive == m_activeInScene) return;
    if (shouldBeActive)
        Activate();
    else
        Deactivate();
}

void SceneObject::Activate() {
    // Set before any hook runs, so a hook calling SetActive(false) finds the object active and
    // reaches Deactivate; with the old value the refresh would see no difference and return.
    m_activeInScene = true;
    m_scene.MarkFirstRunsDue();
    // A hook may add components or hide this very object: walk by index and stop when hidden.
    for (size_t i = 0; i < m_components.size() && m_activeInScene; ++i) {
        Component& component = *m_components[i];
        if (!component.m_created) m_scene.OnComponentCreated(component);
        if (m_activeInScene && (component.m_hooks & Hook_Show) != 0) component.OnShow();
    }
    if (!m_activeInScene) return;
    for (size_t i = 0; i < m_transform.Children().size() && m_activeInScene; ++i)
        m_transform.Children()[i]->Object().RefreshActiveInScene();
}

void SceneObject::Deactivate() {
    m_activeInScene = false;
    for (size_t i = 0; i < m_components.size() && !m_activeInScene; ++i) {
        Component& component = *m_components[i];
        // Skips components that were never created, such as those left over when a hook hid the
        // object partway through Activate; they get no OnHide.
        if (!component.m_created) continue;
        if (component.m_startedSequences) m_scene.GetScheduler().EndSequencesOf(&component);
        if ((component.m_hooks & Hook_Hide) != 0) component.OnHide();
    }
    // An OnHide that showed the object again has already run Activate, children included, so this
    // older walk stops.
    if (m_activeInScene) return;
    for (size_t i = 0; i < m_transform.Children().size(); ++i)
        m_transform.Children()[i]->Object().RefreshActiveInScene();
}

SceneObject* SceneObject::FindChild(std::string_view inNameOrPath) const {
    const size_t slash = inNameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // Splits at the first slash: "Panel/Title/Icon" finds Panel, then looks for "Title/Icon"
        // below it. Each part may lie at any depth, and only the first Panel found is tried.
        SceneObject* first = FindChild(inNameOrPath.substr(0, slash));
        return first != nullptr ? first->FindChild(inNameOrPath.substr(slash + 1)) : nullptr;
    }
    // All direct children are compared before going deeper, so a direct child wins over a
    // grandchild of the same name under an earlier sibling.
    for (Transform* child : m_transform.Children())
        if (child->Object().Name() == inNameOrPath) return &child->Object();
    for (Transform* child : m_transform.Children())
        if (SceneObject* found = child->Object().FindChild(inNameOrPath)) return found;
    return nullptr;
}

} // namespace lj
