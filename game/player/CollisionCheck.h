#pragma once

#include "core/Component.h"

// Turns the character's contacts into the game's pickups and landings: a box collected counts the
// level down and the last one completes it, a coin counts for the run, and every landing on a
// ledge records where a continued run will resume.
class CollisionCheck : public lj::ComponentOf<CollisionCheck> {
public:
    // The effect made where a box is collected, removed 2 seconds later.
    lj::SceneObject* effect = nullptr;

    static constexpr float kEffectSeconds = 2.0f;

    void OnTriggerBegin(lj::Collider& inOther) override;
    void OnContactBegin(const lj::Contact& inContact) override;
    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(effect); }

private:
    void CollectBox(lj::SceneObject& ioBox);
    void CollectCoin(lj::SceneObject& ioCoin);

    bool m_warnedLedgeWithoutAnchor = false;
};
