#pragma once

#include "core/Log.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace lj {

// A fixed set of short names, each with a stable index. Finding and adding never allocate, so a
// lookup by name is safe in per-frame code. inWhat names the table in log lines ("button").
template <std::size_t N>
class NameTable {
public:
    static constexpr std::size_t kMaxLength = 31;

    explicit NameTable(const char* inWhat) : m_what(inWhat) {}

    // The index of inName, or -1 when it was never added.
    int Find(std::string_view inName) const {
        for (std::size_t i = 0; i < m_count; ++i)
            if (std::string_view(m_names[i].data(), m_lengths[i]) == inName) return static_cast<int>(i);
        return -1;
    }

    // The index of inName, added if new. -1, with one warning for the table's lifetime, when the
    // name is empty, longer than kMaxLength or the table is full.
    int Intern(std::string_view inName) {
        const int found = Find(inName);
        if (found >= 0) return found;
        if (inName.empty() || inName.size() > kMaxLength || m_count == N) {
            if (!m_warned) {
                m_warned = true;
                Log::Warning("input: {} name \"{}\" refused (empty, over {} characters, or all {} {} slots used); "
                             "it reads as at rest",
                             m_what, inName, kMaxLength, N, m_what);
            }
            return -1;
        }
        inName.copy(m_names[m_count].data(), inName.size());
        m_lengths[m_count] = inName.size();
        return static_cast<int>(m_count++);
    }

    std::size_t Count() const { return m_count; }
    std::string_view Name(std::size_t inIndex) const { return {m_names[inIndex].data(), m_lengths[inIndex]}; }

private:
    const char* m_what;
    std::array<std::array<char, kMaxLength>, N> m_names{};
    std::array<std::size_t, N> m_lengths{};
    std::size_t m_count = 0;
    bool m_warned = false;
};

} // namespace lj
