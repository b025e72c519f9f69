#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lj {

// The persistent key-value store: integers and texts by key. Every set is written through at once;
// Flush asks for everything to reach durable storage now. Main thread only.
class ProgressStore {
public:
    virtual ~ProgressStore() = default;

    // The stored value, or nothing when the key is absent or holds something else (a text where a
    // whole number belongs, a number past 32 bits): the store says so in the log, once per key.
    virtual std::optional<int32_t> FindInt(std::string_view inKey) const = 0;
    virtual std::optional<std::string> FindText(std::string_view inKey) const = 0;
    int32_t GetInt(std::string_view inKey, int32_t inDefault) const { return FindInt(inKey).value_or(inDefault); }
    std::string GetText(std::string_view inKey, std::string_view inDefault) const {
        return FindText(inKey).value_or(std::string(inDefault));
    }
    virtual void SetInt(std::string_view inKey, int32_t inValue) = 0;
    virtual void SetText(std::string_view inKey, std::string_view inValue) = 0;
    virtual bool HasKey(std::string_view inKey) const = 0;
    virtual void Flush() = 0;

    // Writes between the two calls reach durable storage as one change: a crash at any moment
    // leaves all of them or none. Reads in between see the writes already made. Changes nest: only
    // the outermost end commits, and a Flush asked for inside waits for it. Prefer StoreChange.
    virtual void BeginChange() = 0;
    virtual void EndChange() = 0;

    // The store the game reads and writes; set by the application before the scene loads.
    static ProgressStore& Current();
    static void SetCurrent(ProgressStore* inStore);
    static bool HasCurrent();
    // Counts the stores made current: lets a reader tell a store it already warned about from a
    // new one that happens to sit at the same address.
    static uint64_t CurrentGeneration();
};

// One change of the store for as long as it lives: a purchase, a claim or a reward whose keys must
// never be stored half (the coins paid but the item not given, or a claim paid but not booked).
class StoreChange {
public:
    explicit StoreChange(ProgressStore& ioStore = ProgressStore::Current()) : m_store(ioStore) {
        m_store.BeginChange();
    }
    ~StoreChange() { m_store.EndChange(); }
    StoreChange(const StoreChange&) = delete;
    StoreChange& operator=(const StoreChange&) = delete;

private:
    ProgressStore& m_store;
};

} // namespace lj
