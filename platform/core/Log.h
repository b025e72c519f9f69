#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace lj {

enum class LogLevel { Info, Warning };

// The engine's log. Lines go to standard error and, while a LogCapture is alive, into it too.
// Logging allocates: keep it out of per-frame paths except for rare, real events.
class Log {
public:
    static void Write(LogLevel inLevel, std::string_view inMessage);

    template <class... Args>
    static void Info(fmt::format_string<Args...> inFormat, Args&&... inArgs) {
        Write(LogLevel::Info, fmt::format(inFormat, std::forward<Args>(inArgs)...));
    }

    template <class... Args>
    static void Warning(fmt::format_string<Args...> inFormat, Args&&... inArgs) {
        Write(LogLevel::Warning, fmt::format(inFormat, std::forward<Args>(inArgs)...));
    }

    // Silences standard error (headless benchmarks); captures still record.
    static void SetQuiet(bool inQuiet);
};

// Records every line logged while it lives (innermost capture only). For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };

    const std::vector<Line>& Lines() const { return m_lines; }
    // True when some line contains inFragment.
    bool Contains(std::string_view inFragment) const;
    int Count(std::string_view inFragment) const;

private:
    friend class Log;
    std::vector<Line> m_lines;
    LogCapture* m_previous = nullptr;
};

} // namespace lj
