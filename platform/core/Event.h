#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace lj {

// A listener taken back by its subscriber: it stops being called when the subscription is reset
// or destroyed, even from inside a call of its event (if it had not been called by that call yet).
// Outliving the event is fine: the subscription then does nothing. Move-only; main thread only.
class EventSubscription {
public:
    EventSubscription() = default;
    ~EventSubscription() { Reset(); }
    EventSubscription(EventSubscription&& ioOther) noexcept { *this = std::move(ioOther); }
    EventSubscription& operator=(EventSubscription&& ioOther) noexcept {
        if (this != &ioOther) {
            Reset();
            m_list = std::move(ioOther.m_list);
            m_remove = std::exchange(ioOther.m_remove, nullptr);
            m_id = std::exchange(ioOther.m_id, 0);
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    // Removes the listener; nothing when there is none or its event is gone.
    void Reset() {
        if (auto list = m_list.lock()) m_remove(list.get(), m_id);
        m_list.reset();
        m_remove = nullptr;
        m_id = 0;
    }
    // True while the listener is subscribed to a live event.
    bool IsActive() const { return m_id != 0 && !m_list.expired(); }

private:
    template <class... Args>
    friend class Event;
    using Remove = void (*)(void* ioList, uint32_t inId);
    EventSubscription(std::weak_ptr<void> inList, Remove inRemove, uint32_t inId)
        : m_list(std::move(inList)), m_remove(inRemove), m_id(inId) {}

    std::weak_ptr<void> m_list;
    Remove m_remove = nullptr;
    uint32_t m_id = 0;
};

// A list of listeners called at once, in the order added, before Invoke returns. A listener added
// during an Invoke runs from the next Invoke on; listeners may add listeners, subscribe and
// unsubscribe from inside a call.
//
// Three kinds of listener: AddListener(call) stays for the event's life; AddListener(component,
// call) is skipped once that component is destroyed, so an event that outlives its listeners never
// calls into freed memory; Subscribe(call) lasts as long as the returned subscription.
//
// A copy of an event (a component copied from a template) has the copied event's lasting and
// component-owned listeners, not its subscriptions: those belong to whoever holds them.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& inOther) { CopyListenersOf(inOther); }
    Event& operator=(const Event& inOther) {
        if (this != &inOther) {
            m_list.reset();
            CopyListenersOf(inOther);
        }
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    void AddListener(Listener inListener) { Add(std::move(inListener), {}, false); }

    // inOwner is anything with a LifetimeToken(): in practice the listening component itself.
    template <class Owner>
    void AddListener(const Owner& inOwner, Listener inListener) {
        Add(std::move(inListener), inOwner.LifetimeToken(), true);
    }

    // Keep the subscription for as long as the listener should be called.
    [[nodiscard]] EventSubscription Subscribe(Listener inListener) {
        const uint32_t id = Add(std::move(inListener), {}, false, true);
        return EventSubscription(m_list, &List::RemoveById, id);
    }

    void Invoke(Args... inArgs) const {
        if (!m_list) return;
        // Held for the call: a listener may destroy the event's owner.
        const std::shared_ptr<List> list = m_list;
        ++list->invoking;
        // A deque keeps its elements in place when it grows, so a listener adding others does not
        // move the one running; listeners added meanwhile sit past the count.
        const size_t count = list->entries.size();
        for (size_t i = 0; i < count; ++i) {
            const Entry& entry = list->entries[i];
            if (entry.id == kRemoved || (entry.owned && entry.owner.expired())) continue;
            entry.call(inArgs...);
        }
        if (--list->invoking == 0) list->Compact();
    }

    // Listeners that would be called now (subscriptions taken back are not counted).
    size_t ListenerCount() const {
        if (!m_list) return 0;
        size_t count = 0;
        for (const Entry& entry : m_list->entries)
            if (entry.id != kRemoved) ++count;
        return count;
    }

private:
    static constexpr uint32_t kRemoved = 0;

    struct Entry {
        Listener call;
        std::weak_ptr<const void> owner;
        uint32_t id;
        bool owned;
        bool subscribed;
    };

    struct List {
        std::deque<Entry> entries;
        uint32_t nextId = 1;
        int invoking = 0;
        bool hasRemoved = false;

        static void RemoveById(void* ioList, uint32_t inId) {
            List& list = *static_cast<List*>(ioList);
            for (Entry& entry : list.entries)
                if (entry.id == inId) {
                    entry.id = kRemoved;
                    list.hasRemoved = true;
                }
            // Never while a call walks the list: the walk skips it, and the end of the walk removes it.
            if (list.invoking == 0) list.Compact();
        }

        void Compact() {
            if (!hasRemoved) return;
            hasRemoved = false;
            std::erase_if(entries, [](const Entry& inEntry) { return inEntry.id == kRemoved; });
        }
    };

    uint32_t Add(Listener inListener, std::weak_ptr<const void> inOwner, bool inOwned, bool inSubscribed = false) {
        if (!m_list) m_list = std::make_shared<List>();
        const uint32_t id = m_list->nextId++;
        if (m_list->nextId == kRemoved) m_list->nextId = 1;
        m_list->entries.push_back({std::move(inListener), std::move(inOwner), id, inOwned, inSubscribed});
        return id;
    }

    void CopyListenersOf(const Event& inOther) {
        if (!inOther.m_list) return;
        for (const Entry& entry : inOther.m_list->entries)
            if (entry.id != kRemoved && !entry.subscribed) Add(entry.call, entry.owner, entry.owned);
    }

    std::shared_ptr<List> m_list;
};

} // namespace lj
