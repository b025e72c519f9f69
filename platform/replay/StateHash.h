#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lj {

// FNV-1a over whatever the game mixes in, in order: two runs that mix the same bytes agree, any
// differing bit shows.
class StateHash {
public:
    void Reset() { m_value = kOffset; }
    void Mix(const void* inData, size_t inSize) {
        const auto* bytes = static_cast<const unsigned char*>(inData);
        for (size_t i = 0; i < inSize; ++i) m_value = (m_value ^ bytes[i]) * kPrime;
    }
    template <class T>
    void MixValue(const T& inValue) {
        Mix(&inValue, sizeof inValue);
    }
    uint64_t Value() const { return m_value; }

private:
    static constexpr uint64_t kOffset = 0xcbf29ce484222325ull;
    static constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t m_value = kOffset;
};

} // namespace lj
