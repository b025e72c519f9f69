#pragma once

#include "CloneMap.h"
#include "Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace lj {

class SceneObject;
class Scene;
class Transform;
class CloneMap;
class Collider;
struct Contact;

// Which hooks a component overrides; the scene calls a hook only on components that have it.
enum HookBits : uint32_t {
    Hook_Frame = 1u << 0,
    Hook_PhysicsStep = 1u << 1,
    Hook_AfterFrame = 1u << 2,
    Hook_RootMotion = 1u << 3,
    Hook_TriggerBegin = 1u << 4,
    Hook_ContactBegin = 1u << 5,
    Hook_ContactStay = 1u << 6,
    Hook_Show = 1u << 7,
    Hook_Hide = 1u << 8,
};

// A piece of behaviour on a scene object. Derive through ComponentOf<T>, which adds copying and
// tells the scene which hooks T overrides. All hooks run on the main thread.
class Component {
public:
    virtual ~Component() = default;

    SceneObject& Owner() const { return *m_owner; }
    Scene& GetScene() const;
    Transform& GetTransform() const;

    // A disabled component keeps its object but gets no frame, step or contact calls.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool inEnabled);
    // Created, enabled and on an object that is active in the scene.
    bool IsRunning() const;
    // OnFirstRun has been called: the component has looked up what it needs. Services that call
    // hooks outside the scene's own walks (root motion) wait for it.
    bool HasFirstRun() const { return m_firstRunDone; }

    template <class T>
    T* GetComponent() const;

    // Runs inCall once, inDelaySeconds of game time from now, whatever happens to this object
    // meanwhile (only its removal drops the call). inName says what it is, for the log and tests.
    void Schedule(std::string_view inName, float inDelaySeconds, std::function<void()> inCall);
    // Starts a timed sequence at once; it runs to its first wait before this returns and ends,
    // wherever it stands, when this component's object is hidden.
    void StartSequence(Sequence inSequence);

    uint32_t Hooks() const { return m_hooks; }

    // Expires when this component is destroyed; events skip the listeners it added through
    // AddListener(component, ...) from then on.
    std::weak_ptr<const void> LifetimeToken() const { return m_lifetime; }

    // The hooks, in the order the engine may call them (see Scene::AdvanceFrame for the frame).
    // OnCreate: the object is first active in the scene; fields are authored by then.
    virtual void OnCreate() {}
    // Once, before the first OnFrame or OnPhysicsStep; look up sibling components here.
    virtual void OnFirstRun() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnAfterFrame() {}
    virtual void OnTriggerBegin(Collider& inOther) { (void)inOther; }
    virtual void OnContactBegin(const Contact& inContact) { (void)inContact; }
    virtual void OnContactStay(const Contact& inContact) { (void)inContact; }
    // The animator moved the body by root motion this frame.
    virtual void OnRootMotion() {}
    // SetEnabled changed the flag; services that keep the component somewhere react here.
    virtual void OnEnabledChanged() {}

    // Copying, for templates: the copy keeps every field; references are remapped afterwards.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Pass every reference to an object or component through inMap (see CloneMap).
    virtual void RemapReferences(const CloneMap& inMap) { (void)inMap; }

    // Whether this component is of the class whose ComponentKey is inKey, or derives from it. Lets
    // lookups skip dynamic_cast, whose type-name comparisons showed in level builds.
    virtual bool IsA(const void* inKey) const {
        (void)inKey;
        return false;
    }

protected:
    explicit Component(uint32_t inHooks) : m_hooks(inHooks) {}
    // A copy starts detached and not yet created.
    Component(const Component& inOther) : m_hooks(inOther.m_hooks), m_enabled(inOther.m_enabled) {}
    Component& operator=(const Component&) = delete;

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* m_owner = nullptr;
    // A copy gets a token of its own (the member is not copied: see the copy constructor).
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>(0);
    uint32_t m_hooks = 0;
    bool m_enabled = true;
    bool m_created = false;
    bool m_firstRunDone = false;
    bool m_destroyed = false;
    // Has ever started a sequence: only then does hiding look for its sequences to end (a level
    // build hides a thousand components that never start one). Copies start without.
    bool m_startedSequences = false;
};

template <class Derived, class Base>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    // A hook counts as overridden when &Derived::Hook no longer names Component's own.
    if (!std::is_same_v<decltype(&Derived::OnFrame), void (Component::*)()>) mask |= Hook_Frame;
    if (!std::is_same_v<decltype(&Derived::OnShow), void (Component::*)()>) mask |= Hook_Show;
    if (!std::is_same_v<decltype(&Derived::OnHide), void (Component::*)()>) mask |= Hook_Hide;
    if (!std::is_same_v<decltype(&Derived::OnPhysicsStep), void (Component::*)()>) mask |= Hook_PhysicsStep;
    if (!std::is_same_v<decltype(&Derived::OnAfterFrame), void (Component::*)()>) mask |= Hook_AfterFrame;
    if (!std::is_same_v<decltype(&Derived::OnRootMotion), void (Component::*)()>) mask |= Hook_RootMotion;
    if (!std::is_same_v<decltype(&Derived::OnTriggerBegin), void (Component::*)(Collider&)>) mask |= Hook_TriggerBegin;
    if (!std::is_same_v<decltype(&Derived::OnContactBegin), void (Component::*)(const Contact&)>)
        mask |= Hook_ContactBegin;
    if (!std::is_same_v<decltype(&Derived::OnContactStay), void (Component::*)(const Contact&)>)
        mask |= Hook_ContactStay;
    return mask;
}

// One address per component class, compared by IsA.
template <class T>
struct ComponentKey {
    static constexpr char id = 0;
};

// The base of every concrete component: class Ledge : public lj::ComponentOf<Ledge> { ... };
// Base may be another component class that itself derives from Component.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    // GetComponent<Derived> finds it by key. A class derived from Derived without ComponentOf of
    // its own inherits this alias naming Derived, so lookups for it fall back to dynamic_cast.
    using KeyedAs = Derived;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // Derived, its direct base (the shared base of a family such as Collider) and so on up.
    bool IsA(const void* inKey) const override {
        return inKey == &ComponentKey<Derived>::id || inKey == &ComponentKey<Base>::id || Base::IsA(inKey);
    }

protected:
    ComponentOf() : Base(HookMaskOf<Derived, Base>()) {}
    ComponentOf(const ComponentOf&) = default;
};

} // namespace lj

#include "SceneObject.h"

namespace lj {
template <class T>
T* Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}

// Inline: the frame and every service ask it of every component, every step.
inline bool Component::IsRunning() const {
    return m_created && !m_destroyed && m_enabled && m_owner->IsActiveInScene();
}
} // namespace lj
