#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace lj {

// A list of listeners called at once, in the order added, before Invoke returns.
// Listeners are never removed; a listener added during an Invoke runs from the next Invoke on.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener inListener) { m_listeners.push_back(std::move(inListener)); }

    void Invoke(Args... inArgs) const {
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i) m_listeners[i](inArgs...);
    }

    size_t ListenerCount() const { return m_listeners.size(); }

private:
    std::vector<Listener> m_listeners;
};

} // namespace lj
