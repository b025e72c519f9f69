#pragma once

#include "core/Component.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

// The rule every manager of the game follows: the first copy created stores itself in _instance,
// read through Instance(), and survives the loading of a scene; a later copy (the scene loaded
// again) removes its own scene object when it is created, so the first keeps its state and its
// listeners. Derive as class GameManager : public SingletonComponent<GameManager> { ... } and call
// ClaimInstance() from OnCreate.
template <class T>
class SingletonComponent : public lj::ComponentOf<T> {
public:
    static T* Instance() { return _instance; }

protected:
    SingletonComponent() = default;
    // A copy (a template made into an object) is a candidate of its own, not the stored instance.
    SingletonComponent(const SingletonComponent& inOther) : lj::ComponentOf<T>(inOther) {}
    ~SingletonComponent() override {
        if (m_isInstance) _instance = nullptr;
    }

    // For OnCreate. True: this copy is the instance now, or already was. False: another copy is
    // live; inHandOver(kept) runs first, for what the later copy's scene authored anew (objects
    // the kept one knew went with the old scene), then this copy's object is removed. Stop there.
    template <class HandOver>
    bool ClaimInstance(HandOver&& inHandOver) {
        if (_instance != nullptr && !m_isInstance) {
            inHandOver(*_instance);
            this->GetScene().Remove(this->Owner());
            return false;
        }
        _instance = static_cast<T*>(this);
        m_isInstance = true;
        this->Owner().SetSurvivesLoad();
        return true;
    }
    bool ClaimInstance() {
        return ClaimInstance([](T&) {});
    }

private:
    static inline T* _instance = nullptr;
    bool m_isInstance = false;
};
