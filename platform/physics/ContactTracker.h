#pragma once

#include "Contact.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace lj {

class Collider;

// Turns Bullet's contact manifolds into the scene's contact hooks. After each step Gather reads the
// manifolds into collider pairs, sorted by the colliders' world ids; Dispatch compares them with the
// previous step's pairs (begin or stay) and calls the hooks. Buffers are kept between steps.
class ContactTracker {
public:
    ContactTracker();

    void Gather(btDispatcher& inDispatcher);
    void Dispatch();
    // Forget every pair (the world is going away).
    void Clear();

    // Solid colliders touch while their surfaces are closer than this; triggers need a real overlap.
    static constexpr float kContactOffset = 0.01f;

private:
    struct Key {
        uint32_t a = 0;
        uint32_t b = 0;
        friend bool operator==(const Key&, const Key&) = default;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    // Normals point from b towards a; a has the lower world id.
    struct Pair {
        Key key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        int pointCount = 0;
        ContactPoint points[Contact::kMaxPoints];
    };

    static bool StillThere(const Collider& inCollider, uint32_t inId);
    static Contact MakeContact(const Pair& inPair, bool inForA);
    static void DeliverTrigger(Collider& inOwn, Collider& inOther);
    static void DeliverContact(Collider& inOwn, const Contact& inContact, bool inBegin);

    std::vector<Pair> m_pairs;
    std::vector<Key> m_previous;
    std::vector<Key> m_next;
};

} // namespace lj
