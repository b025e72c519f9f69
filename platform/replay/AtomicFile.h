#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace lj {

// Writes inBytes to a temporary file beside inPath, flushes it to the disk and renames it over
// inPath: a crash or a kill at any moment leaves either the old file or the new one. inMidWrite,
// when given, runs after the first half is written (tests end the process there).
bool WriteFileAtomically(const std::string& inPath, std::span<const uint8_t> inBytes, std::string& outError,
                         const std::function<void()>& inMidWrite = {});

// The whole file, refused with a reason when it cannot be read or is larger than inMaxBytes.
bool ReadWholeFile(const std::string& inPath, size_t inMaxBytes, std::vector<uint8_t>& outBytes, std::string& outError);

} // namespace lj
