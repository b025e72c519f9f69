#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lj {

// A list of listeners called at once, in the order added, before Invoke returns.
// Listeners are never removed; a listener added during an Invoke runs from the next Invoke on.
// A listener added on behalf of a component (AddListener(component, ...)) is skipped once that
// component is destroyed, so an event that outlives its listeners never calls into freed memory.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener inListener) { m_listeners.push_back({std::move(inListener), {}, false}); }

    // inOwner is anything with a LifetimeToken(): in practice the listening component itself.
    template <class Owner>
    void AddListener(const Owner& inOwner, Listener inListener) {
        m_listeners.push_back({std::move(inListener), inOwner.LifetimeToken(), true});
    }

    void Invoke(Args... inArgs) const {
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_listeners[i].owned && m_listeners[i].owner.expired()) continue;
            m_listeners[i].call(inArgs...);
        }
    }

    size_t ListenerCount() const { return m_listeners.size(); }

private:
    struct Entry {
        Listener call;
        std::weak_ptr<const void> owner;
        bool owned;
    };
    std::vector<Entry> m_listeners;
};

} // namespace lj
