#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lj {

// Listeners of a claim, with the day claimed (from 1). Unlike lj::Event a listener can be
// removed (a panel listens only while it is shown), even from inside a claim: one removed during
// a claim is not called by it if it had not been called yet. Listeners run in the order added.
class PrizeClaimedEvent {
public:
    using Listener = std::function<void(int32_t)>;
    using ListenerId = uint32_t;

    // Returns the id to remove the listener with; never 0.
    ListenerId AddListener(Listener inListener);
    void RemoveListener(ListenerId inId);
    void Invoke(int32_t inDay);
    size_t ListenerCount() const;

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> m_entries;
    ListenerId m_nextId = 1;
    int m_invoking = 0;
};

} // namespace lj
