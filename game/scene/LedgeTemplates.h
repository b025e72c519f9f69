#pragma once

#include "LevelTuning.h"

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
