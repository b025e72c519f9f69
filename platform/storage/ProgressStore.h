#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lj {

// The persistent key-value store: integers and texts by key. Every set is written through at once;
// Flush asks for everything to reach durable storage now. Main thread only.
class ProgressStore {
public:
    virtual ~ProgressStore() = default;

    virtual int32_t GetInt(std::string_view inKey, int32_t inDefault) const = 0;
    virtual void SetInt(std::string_view inKey, int32_t inValue) = 0;
    virtual std::string GetText(std::string_view inKey, std::string_view inDefault) const = 0;
    virtual void SetText(std::string_view inKey, std::string_view inValue) = 0;
    virtual bool HasKey(std::string_view inKey) const = 0;
    virtual void Flush() = 0;

    // The store the game reads and writes; set by the application before the scene loads.
    static ProgressStore& Current();
    static void SetCurrent(ProgressStore* inStore);
    static bool HasCurrent();
};

} // namespace lj
