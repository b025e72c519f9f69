#pragma once

#include "Event.h"
#include "ObjectPool.h"
#include "SceneObject.h"
#include "Scheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lj {

class SceneSystem;
class CloneMap;
class Component;

// The time of the current frame. During a physics step DeltaTime is the fixed step.
struct FrameTime {
    double time = 0.0;      // seconds of game time since the scene started
    float deltaTime = 0.0f; // duration of this frame, or the fixed step inside a physics step
    long frameCount = 0;
    static constexpr float kFixedStep = 0.02f;
};

// Owns every scene object, template and copy, and runs the frame (AdvanceFrame).
// Everything happens on the main thread.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    // A new object, active, under inParent or at the root. Outside authoring its components
    // are created as they are added.
    SceneObject& CreateObject(std::string inName, SceneObject* inParent = nullptr);
    // A new template root: an inactive tree kept outside the running scene. Objects created under
    // it are part of the template.
    SceneObject& CreateTemplate(std::string inName);
    // A copy of inOriginal's tree (references inside it remapped into the copy), placed under
    // inParent keeping its local placement, then made active as the original's root was.
    SceneObject& Instantiate(const SceneObject& inOriginal, SceneObject* inParent = nullptr);
    // The same, at a world position and rotation, at the root.
    SceneObject& Instantiate(const SceneObject& inOriginal, const Vec3& inPosition, const Quat& inRotation);
    // Hides the object at once and frees it, with its children, at the end of the frame.
    void Remove(SceneObject& inObject);
    // A root object of the running scene by name, or nullptr.
    SceneObject* Find(std::string_view inName) const;
    // Every object of the running scene (root or not) with that name, not yet removed.
    void FindAll(std::string_view inName, std::vector<SceneObject*>& outObjects) const;
    size_t ObjectCount() const { return m_objects.size(); }

    // Raised when an object is about to be freed; services drop what they hold of it.
    Event<SceneObject&> ObjectRemoved;

    // --- authoring ---
    // While authoring, new objects wait: when the outermost scope ends they join the scene in
    // creation order, so every field is set before any OnCreate runs.
    class AuthoringScope {
    public:
        explicit AuthoringScope(Scene& inScene);
        ~AuthoringScope();
        AuthoringScope(const AuthoringScope&) = delete;
        AuthoringScope& operator=(const AuthoringScope&) = delete;

    private:
        Scene& m_scene;
    };
    bool IsAuthoring() const { return m_authoringDepth > 0; }

    // --- scenes by name ---
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterSceneBuilder(std::string inName, SceneBuilder inBuilder);
    // Builds the named scene now, under an authoring scope.
    void LoadScene(const std::string& inName);
    // Loads the scene again at the end of this frame: every object not marked to survive is
    // removed first, then the builder runs again.
    void RequestLoadScene(const std::string& inName);
    const std::string& ActiveSceneName() const { return m_activeSceneName; }

    // --- the frame ---
    // One frame of inDeltaTime seconds, in this order:
    //  1. systems read input
    //  2. as many fixed 0.02 s physics steps as the elapsed time asks; each: first runs due,
    //     OnPhysicsStep on components, then systems step the world and hand out contacts
    //  3. first runs due, then OnFrame
    //  4. delayed calls and timed sequences whose time has come
    //  5. tweens
    //  6. animators (and OnRootMotion)
    //  7. OnAfterFrame
    //  8. render
    //  9. removals and a requested scene load
    void AdvanceFrame(float inDeltaTime);
    const FrameTime& Time() const { return m_time; }
    // Game time the physics steps have reached (at most one step behind Time().time).
    double PhysicsTime() const { return m_physicsTime; }
    // Sets the game clock and the physics steps' clock, before a frame or as it reads input: a
    // replay resumes its recording's clock, so that every step falls in the frame it fell in.
    void SetClock(double inTime, double inPhysicsTime);
    void AddSystem(SceneSystem& inSystem) { m_systems.push_back(&inSystem); }

    Scheduler& GetScheduler() { return m_scheduler; }
    ObjectPool& Pool() { return m_pool; }

    // Something may have become able to run (shown, enabled, created): first runs are looked for
    // again. Until then the frame does not walk the waiting components at all.
    void MarkFirstRunsDue() { m_firstRunsDue = true; }

    // Frees removed objects now (the frame does this itself; tests and tools may call it).
    void FlushRemovals();

    // --- services ---
    // Engine services reachable by type from any component (physics world, tweens, input...).
    template <class T>
    void SetService(T* inService) {
        m_services[std::type_index(typeid(T))] = inService;
    }
    template <class T>
    T* Service() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it != m_services.end() ? static_cast<T*>(it->second) : nullptr;
    }

    // --- per-scene state of the services ---
    // What a service keeps for each scene, with no one to make it first (the render lists of
    // shown components): made on first use, freed with the scene after all its objects, so a
    // component leaving in its destructor still finds it. Two scenes never share it.
    template <class T>
    T& State() {
        std::shared_ptr<void>& slot = m_state[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // The state if it was made, or nullptr (readers never make it).
    template <class T>
    const T* FindState() const {
        auto it = m_state.find(std::type_index(typeid(T)));
        return it != m_state.end() ? static_cast<const T*>(it->second.get()) : nullptr;
    }

    // Every object of the running scene with that tag, in creation order (not for per-frame use).
    void FindWithTag(std::string_view inTag, std::vector<SceneObject*>& outObjects) const;

private:
    friend class SceneObject;

    SceneObject& MakeObject(std::string inName, SceneObject* inParent, bool inTemplate);
    SceneObject& CloneTree(const SceneObject& inOriginal, SceneObject* inParent, CloneMap& ioMap,
                           std::vector<SceneObject*>& outCopies);
    // The rest of an Instantiate: remaps the copies' references into the copy, then makes it live
    // (at once, or at the end of authoring; a copy inside a template stays a template).
    SceneObject& FinishCopy(SceneObject& ioRoot, const CloneMap& inMap, const std::vector<SceneObject*>& inCopies);
    void OnComponentCreated(Component& inComponent);
    void RunFirstRuns();
    void MarkRemoved(SceneObject& inObject);
    void DestroyComponent(Component& inComponent);
    void EndAuthoring();
    void ApplySceneLoad();

    struct HookList {
        std::vector<Component*> components;
        bool hasHoles = false;
        void Compact();
    };
    template <class Call>
    void CallEach(HookList& ioList, Call&& inCall);

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<std::unique_ptr<SceneObject>> m_templates;
    std::vector<SceneObject*> m_removed;
    std::vector<SceneObject*> m_authored;
    int m_authoringDepth = 0;

    HookList m_frameHooks, m_stepHooks, m_afterFrameHooks;
    std::vector<Component*> m_pendingFirstRun;
    bool m_firstRunsDue = true;

    std::vector<SceneSystem*> m_systems;
    Scheduler m_scheduler;
    ObjectPool m_pool;
    FrameTime m_time;
    double m_physicsTime = 0.0;

    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::string m_activeSceneName;
    std::string m_requestedScene;
    std::unordered_map<std::type_index, void*> m_services;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_state;
};

} // namespace lj
