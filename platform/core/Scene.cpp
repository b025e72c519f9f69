#include "Scene.h"

#include "CloneMap.h"
#include "Component.h"
#include "Log.h"
#include "SceneSystem.h"

#include <algorithm>
#include <cassert>

namespace lj {

Scene::Scene() : m_pool(*this) {
    m_frameHooks.components.reserve(256);
    m_stepHooks.components.reserve(256);
    m_afterFrameHooks.components.reserve(64);
}

Scene::~Scene() {
    // Components may hold references into each other: detach everything before freeing anything.
    for (auto& object : m_objects) object->m_removed = true;
    // Cleared here, while the scene's other members still exist, because destructors run by this
    // may reach back into the scene.
    m_objects.clear();
    m_templates.clear();
}

// --- objects ---

SceneObject& Scene::MakeObject(std::string inName, SceneObject* inParent, bool inTemplate) {
    // A child of a template is itself a template, whatever inTemplate says, so CreateObject can
    // return one too.
    const bool isTemplate = inTemplate || (inParent != nullptr && inParent->IsTemplate());
    auto object = std::make_unique<SceneObject>(*this, std::move(inName), isTemplate);
    SceneObject& ref = *object;
    (isTemplate ? m_templates : m_objects).push_back(std::move(object));
    if (inParent != nullptr) ref.m_transform.AttachRaw(&inParent->m_transform);
    return ref;
}

SceneObject& Scene::CreateObject(std::string inName, SceneObject* inParent) {
    SceneObject& object = MakeObject(std::move(inName), inParent, false);
    if (object.IsTemplate()) return object;
    if (IsAuthoring()) {
        m_authored.push_back(&object);
        return object;
    }
    object.m_live = true;
    object.RefreshActiveInScene();
    return object;
}

SceneObject& Scene::CreateTemplate(std::string inName) { return MakeObject(std::move(inName), nullptr, true); }

// Copies depth first, each parent before its children, and records every original with its copy in
// ioMap. The copies are not yet live and their components may still refer to the originals: the
// caller must remap them and then make them live.
SceneObject& Scene::CloneTree(const SceneObject& inOriginal, SceneObject* inParent, CloneMap& ioMap,
                              std::vector<SceneObject*>& outCopies) {
    SceneObject& copy = MakeObject(inOriginal.m_name, inParent, false);
    copy.m_tag = inOriginal.m_tag;
    copy.m_activeSelf = inOriginal.m_activeSelf;
    copy.m_transform.m_localPosition = inOriginal.m_transform.m_localPosition;
    copy.m_transform.m_localRotation = inOriginal.m_transform.m_localRotation;
    copy.m_transform.m_localScale = inOriginal.m_transform.m_localScale;
    ioMap.Add(&inOriginal, &copy);
    for (const auto& component : inOriginal.m_components) {
        std::unique_ptr<Component> clone = component->Clone();
        clone->m_owner = &copy;
        ioMap.Add(component.get(), clone.get());
        copy.m_components.push_back(std::move(clone));
    }
    outCopies.push_back(&copy);
    for (const Transform* child : inOriginal.m_transform.Children())
        CloneTree(child->Object(), &copy, ioMap, outCopies);
    return copy;
}

SceneObject& Scene::FinishCopy(SceneObject& ioRoot, const CloneMap& inMap, const std::vector<SceneObject*>& inCopies) {
    for (SceneObject* copy : inCopies)
        for (auto& component : copy->m_components) component->RemapReferences(inMap);
    if (ioRoot.IsTemplate()) return ioRoot;
    if (IsAuthoring()) {
        m_authored.push_back(&ioRoot);
        return ioRoot;
    }
    for (SceneObject* copy : inCopies) copy->m_live = true;
    ioRoot.RefreshActiveInScene();
    return ioRoot;
}

SceneObject& Scene::Instantiate(const SceneObject& inOriginal, SceneObject* inParent) {
    CloneMap map;
    std::vector<SceneObject*> copies;
    SceneObject& root = CloneTree(inOriginal, inParent, map, copies);
    return FinishCopy(root, map, copies);
}

SceneObject& Scene::Instantiate(const SceneObject& inOriginal, const Vec3& inPosition, const Quat& inRotation) {
    CloneMap map;
    std::vector<SceneObject*> copies;
    SceneObject& root = CloneTree(inOriginal, nullptr, map, copies);
    root.m_transform.m_localPosition = inPosition;
    root.m_transform.m_localRotation = inRotation;
    return FinishCopy(root, map, copies);
}

// Marks the object and everything under it, parents first. An object already marked ends the walk
// there, so none enters m_removed twice.
void Scene::MarkRemoved(SceneObject& inObject) {
    if (inObject.m_removed) return;
    inObject.m_removed = true;
    m_removed.push_back(&inObject);
    for (Transform* child : inObject.m_transform.Children()) MarkRemoved(child->Object());
}

// With asserts compiled out, removing a template does nothing.
void Scene::Remove(SceneObject& inObject) {
    assert(!inObject.IsTemplate() && "templates live as long as the scene");
    if (inObject.m_removed || inObject.IsTemplate()) return;
    MarkRemoved(inObject);
    inObject.RefreshActiveInScene();
}

SceneObject* Scene::Find(std::string_view inName) const {
    for (const auto& object : m_objects)
        if (!object->m_removed && object->Parent() == nullptr && object->m_name == inName) return object.get();
    return nullptr;
}

// Appends to outObjects without clearing it, and includes inactive objects.
void Scene::FindAll(std::string_view inName, std::vector<SceneObject*>& outObjects) const {
    for (const auto& object : m_objects)
        if (!object->m_removed && object->m_name == inName) outObjects.push_back(object.get());
}

void Scene::FindWithTag(std::string_view inTag, std::vector<SceneObject*>& outObjects) const {
    for (const auto& object : m_objects)
        if (!object->m_removed && object->m_tag == inTag) outObjects.push_back(object.get());
}

// Takes the component out of the scheduler and the lists but does not free it; its object does
// that later. Entries are set to null rather than erased because the walks go by index: erasing
// entry 2 while a walk stands on it would move entry 3 into its place, and the walk would skip it.
void Scene::DestroyComponent(Component& inComponent) {
    inComponent.m_destroyed = true;
    m_scheduler.Forget(&inComponent);
    for (HookList* list : {&m_frameHooks, &m_stepHooks, &m_afterFrameHooks}) {
        auto& c = list->components;
        auto it = std::find(c.begin(), c.end(), &inComponent);
        if (it != c.end()) {
            *it = nullptr;
            list->hasHoles = true;
        }
    }
    auto it = std::find(m_pendingFirstRun.begin(), m_pendingFirstRun.end(), &inComponent);
    if (it != m_pendingFirstRun.end()) *it = nullptr;
}

void Scene::FlushRemovals() {
    while (!m_removed.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(m_removed);
        for (SceneObject* object : batch) {
            // Listeners hear of the object before the pool forgets it and before its components
            // leave the lists.
            ObjectRemoved.Invoke(*object);
            m_pool.Forget(*object);
            for (auto& component : object->m_components) DestroyComponent(*component);
        }
        // Only a link to a parent that stays is cut, or that parent would keep a pointer to a
        // freed child. Links between two removed objects go with them.
        for (SceneObject* object : batch) {
            // Children are in the batch too; cut every link before anything is freed.
            if (object->Parent() != nullptr && !object->Parent()->m_removed) object->m_transform.AttachRaw(nullptr);
        }
        std::erase_if(m_pendingFirstRun, [](Component* c) { return c == nullptr; });
        std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return o->m_removed; });
    }
}

// --- authoring ---

Scene::AuthoringScope::AuthoringScope(Scene& inScene) : m_scene(inScene) { ++m_scene.m_authoringDepth; }

// Nested scopes only count: going from 2 to 1 releases nothing, going from 1 to 0 lets the waiting
// objects in.
Scene::AuthoringScope::~AuthoringScope() {
    if (--m_scene.m_authoringDepth == 0) m_scene.EndAuthoring();
}

void Scene::EndAuthoring() {
    std::vector<SceneObject*> authored;
    // The list is emptied before any component code runs, so a scope opened from an OnCreate
    // starts with a list of its own.
    authored.swap(m_authored);
    // Everything becomes live first, so parents and children join the scene together.
    std::vector<SceneObject*> stack(authored.begin(), authored.end());
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        object->m_live = true;
        for (Transform* child : object->m_transform.Children()) stack.push_back(&child->Object());
    }
    for (SceneObject* object : authored) object->RefreshActiveInScene();
}

// --- scenes by name ---

void Scene::RegisterSceneBuilder(std::string inName, SceneBuilder inBuilder) {
    // Registering a name again replaces its earlier builder.
    m_builders[std::move(inName)] = std::move(inBuilder);
}

// An unknown name leaves the active scene name as it was.
void Scene::LoadScene(const std::string& inName) {
    auto it = m_builders.find(inName);
    if (it == m_builders.end()) {
        Log::Warning("no scene named \"{}\" to load", inName);
        return;
    }
    m_activeSceneName = inName;
    AuthoringScope authoring(*this);
    it->second(*this);
}

// The last request in a frame wins, and an empty name counts as no request.
void Scene::RequestLoadScene(const std::string& inName) { m_requestedScene = inName; }

void Scene::ApplySceneLoad() {
    // The request is taken before the builder runs, so one made by the builder is kept for the end
    // of the next frame.
    const std::string name = std::exchange(m_requestedScene, {});
    for (auto& object : m_objects)
        if (object->Parent() == nullptr && !object->m_removed && !object->SurvivesLoad()) Remove(*object);
    // The old objects are freed before the builder adds new ones.
    FlushRemovals();
    LoadScene(name);
}

// --- the frame ---

void Scene::OnComponentCreated(Component& inComponent) {
    // The component is listed before OnCreate runs, so DestroyComponent can find it even if
    // OnCreate leads to its destruction. Hooks() is read only here; a later change in its result
    // has no effect.
    inComponent.m_created = true;
    const uint32_t hooks = inComponent.Hooks();
    if (hooks & Hook_Frame) m_frameHooks.components.push_back(&inComponent);
    if (hooks & Hook_PhysicsStep) m_stepHooks.components.push_back(&inComponent);
    if (hooks & Hook_AfterFrame) m_afterFrameHooks.components.push_back(&inComponent);
    m_pendingFirstRun.push_back(&inComponent);
    m_firstRunsDue = true;
    inComponent.OnCreate();
}

void Scene::RunFirstRuns() {
    if (m_pendingFirstRun.empty() || !m_firstRunsDue) return;
    // Cleared before the walk, so a mark set by a first run is kept for the next call.
    m_firstRunsDue = false;
    // A first run may create components that are due too; go round until nothing is left to run.
    bool ranAny = true;
    // If entry 1's first run makes entry 0 able to run, the second pass runs entry 0 and a third
    // finds nothing and ends the loop.
    while (ranAny) {
        ranAny = false;
        for (size_t i = 0; i < m_pendingFirstRun.size(); ++i) {
            Component* component = m_pendingFirstRun[i];
            if (component == nullptr || !component->IsRunning()) continue;
            // Entry and flag are settled before the call, so OnFirstRun is not run twice for a
            // component.
            m_pendingFirstRun[i] = nullptr;
            component->m_firstRunDone = true;
            component->OnFirstRun();
            ranAny = true;
        }
    }
    std::erase_if(m_pendingFirstRun, [](Component* c) { return c == nullptr; });
}

// Moves entries down, so it must not run during a walk of the same list.
void Scene::HookList::Compact() {
    if (!hasHoles) return;
    std::erase(components, nullptr);
    hasHoles = false;
}

// A component created during the walk is reached but skipped, as its first run is not done; it
// waits for a later walk after RunFirstRuns.
template <class Call>
void Scene::CallEach(HookList& ioList, Call&& inCall) {
    // Components added during the walk join it; removed ones leave holes until the end of the frame.
    for (size_t i = 0; i < ioList.components.size(); ++i) {
        Component* component = ioList.components[i];
        if (component != nullptr && component->m_firstRunDone && component->IsRunning()) inCall(*component);
    }
}

// Set the two clocks close together: the next frame steps through the whole gap between them, so a
// time of 10 with a physics time of 0 asks for about 500 steps.
void Scene::SetClock(double inTime, double inPhysicsTime) {
    m_time.time = inTime;
    m_physicsTime = inPhysicsTime;
    m_scheduler.SetTime(inTime);
}

void Scene::AdvanceFrame(float inDeltaTime) {
    m_time.frameCount += 1;
    m_scheduler.SetFrame(m_time.frameCount);
    for (SceneSystem* system : m_systems) system->ReadInput(*this);
    // After input: a replay may set the clock as it reads its first frame.
    const double frameEnd = m_time.time + static_cast<double>(inDeltaTime);

    // Each step stands at the game time it simulates, so a sequence started in a step sees its time.
    m_time.deltaTime = FrameTime::kFixedStep;
    // Time is kept in doubles of exactly 0.02 s, so a long run never drifts by a step.
    constexpr double kStep = 0.02;
    // The small tolerance absorbs rounding: a frame of 0.02f is slightly less than 0.02 as a
    // double, and without it the first such frame would get no step.
    while (m_physicsTime + kStep <= frameEnd + 1e-7) {
        m_physicsTime += kStep;
        m_time.time = m_physicsTime;
        m_scheduler.SetTime(m_time.time);
        RunFirstRuns();
        CallEach(m_stepHooks, [](Component& c) { c.OnPhysicsStep(); });
        for (SceneSystem* system : m_systems) system->StepWorld(*this, FrameTime::kFixedStep);
    }

    // The steps moved the clock to their own times; it now goes to the frame's end.
    m_time.time = frameEnd;
    m_time.deltaTime = inDeltaTime;
    m_scheduler.SetTime(m_time.time);
    // Needed again for components that the steps created, and for frames too short to hold a step.
    RunFirstRuns();
    CallEach(m_frameHooks, [](Component& c) { c.OnFrame(); });

    m_scheduler.Run(m_time.time, m_time.frameCount);

    for (SceneSystem* system : m_systems) system->AdvanceTweens(*this, inDeltaTime);
    for (SceneSystem* system : m_systems) system->AdvanceAnimation(*this, inDeltaTime);

    CallEach(m_afterFrameHooks, [](Component& c) { c.OnAfterFrame(); });

    for (SceneSystem* system : m_systems) system->Render(*this);

    // Freeing leaves holes in the hook lists, so compaction follows it, when no walk is under way.
    FlushRemovals();
    m_frameHooks.Compact();
    m_stepHooks.Compact();
    m_afterFrameHooks.Compact();
    // Holes left by this load stay until the next frame's compaction; the walks skip them.
    if (!m_requestedScene.empty()) ApplySceneLoad();
}

} // namespace lj
