#pragma once

// Broadphase groups of the physics service. Internal: the game sees layers, not these.
// Unlike layers (which only filter queries), groups decide which pairs the world tests at all.

namespace lj::collision_groups {

enum : int {
    kDynamic = 1 << 0,       // solid colliders of dynamic bodies
    kKinematic = 1 << 1,     // solid colliders of kinematic bodies
    kStatic = 1 << 2,        // solid colliders without a body
    kStaticTrigger = 1 << 3, // triggers without a body
    kBodyTrigger = 1 << 4,   // triggers that belong to a body
    kAll = kDynamic | kKinematic | kStatic | kStaticTrigger | kBodyTrigger,
};

// Symmetric by construction: a pair is tested when each side's mask holds the other's group.
// Static against static never meets; a kinematic body meets dynamic bodies and every trigger, so a
// frozen character still notices a coin it is moved through, but it never grinds against ledges.
constexpr int MaskOf(int inGroup) {
    switch (inGroup) {
    case kDynamic:
        return kAll;
    case kKinematic:
        return kDynamic | kStaticTrigger | kBodyTrigger;
    case kStatic:
        return kDynamic | kBodyTrigger;
    case kStaticTrigger:
        return kDynamic | kKinematic | kBodyTrigger;
    case kBodyTrigger:
        return kAll;
    default:
        return 0;
    }
}

// What a Bullet collision object stands for, in its user index; its user pointer is the component.
enum OwnerKind : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

} // namespace lj::collision_groups
