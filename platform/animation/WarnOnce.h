#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace lj {

// Remembers which (name, kind) faults were already logged, so that a fault repeated every frame
// is logged once. Holds a few entries without allocating; once full it stays silent.
class WarnOnce {
public:
    // True the first time for this name and kind.
    bool First(std::string_view inName, int inKind) {
        const std::size_t key =
            std::hash<std::string_view>{}(inName) ^ (static_cast<std::size_t>(inKind) * 0x9e3779b9u);
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_keys[i] == key) return false;
        if (m_count == m_keys.size()) return false;
        m_keys[m_count++] = key;
        return true;
    }

private:
    std::array<std::size_t, 16> m_keys{};
    std::size_t m_count = 0;
};

} // namespace lj
