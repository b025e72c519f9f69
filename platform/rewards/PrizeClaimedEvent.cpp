#include "PrizeClaimedEvent.h"

#include <algorithm>

namespace lj {

PrizeClaimedEvent::ListenerId PrizeClaimedEvent::AddListener(Listener inListener) {
    const ListenerId id = m_nextId++;
    if (m_nextId == 0) m_nextId = 1;
    m_entries.push_back({id, std::move(inListener)});
    return id;
}

void PrizeClaimedEvent::RemoveListener(ListenerId inId) {
    for (Entry& entry : m_entries)
        if (entry.id == inId) entry.id = 0;
    if (m_invoking == 0) std::erase_if(m_entries, [](const Entry& e) { return e.id == 0; });
}

void PrizeClaimedEvent::Invoke(int32_t inDay) {
    ++m_invoking;
    // A listener added meanwhile waits for the next claim; a removed one is skipped.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].id == 0) continue;
        // Copied: the listener may add others, which can move the list.
        Listener listener = m_entries[i].listener;
        listener(inDay);
    }
    if (--m_invoking == 0) std::erase_if(m_entries, [](const Entry& e) { return e.id == 0; });
}

size_t PrizeClaimedEvent::ListenerCount() const {
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.id != 0; }));
}

} // namespace lj
