#pragma once

#include "LevelTuning.h"

#include "core/Math.h"

namespace lj {
class Scene;
class SceneObject;
} // namespace lj

// The three ledge templates: normal, coin (three coins) and box (one box), each with its player
// anchor on top.
struct LedgeTemplates {
    lj::SceneObject* normal = nullptr;
    lj::SceneObject* coin = nullptr;
    lj::SceneObject* box = nullptr;
};

LedgeTemplates AuthorLedgeTemplates(lj::Scene& ioScene, const LevelTuning& inTuning);

// The fixed pad under the character's start point, between the corner cells of the start block:
// a ledge of its own (solid, tagged "Ledge", with its anchor), not from the pool, so the first
// landing is sound whichever corner cells a build fills.
lj::SceneObject& AuthorStartPad(lj::Scene& ioScene, const LevelTuning& inTuning, const lj::Vec3& inCentre);
