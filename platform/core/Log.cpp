/*
 * Sends each message to standard error unless silenced, and stores a copy in the innermost
 * capture.
 */
#include "Log.h"

#include <cstdio>

namespace lj {

namespace {
LogCapture* s_capture = nullptr;
bool s_quiet = false;
} // namespace

void Log::Write(LogLevel inLevel, std::string_view inMessage) {
    if (!s_quiet) {
        const char* prefix = inLevel == LogLevel::Warning ? "warning: " : "";
        // The precision bounds the read, because a string_view need not end in a zero.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(inMessage.size()), inMessage.data());
    }
    if (s_capture != nullptr) s_capture->m_lines.push_back({inLevel, std::string(inMessage)});
}

void Log::SetQuiet(bool inQuiet) { s_quiet = inQuiet; }

LogCapture::LogCapture() : m_previous(s_capture) { s_capture = this; }

// Puts back the capture found at construction, so nested captures have to end in reverse order.
LogCapture::~LogCapture() { s_capture = m_previous; }

bool LogCapture::Contains(std::string_view inFragment) const { return Count(inFragment) > 0; }

int LogCapture::Count(std::string_view inFragment) const {
    int count = 0;
    for (const Line& line : m_lines)
        if (line.text.find(inFragment) != std::string::npos) ++count;
    return count;
}

} // namespace lj
