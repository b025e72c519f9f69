#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lj {

// Writes RGBA8 pixels (rows from the top) as a PNG. False, with a log line, when the size does
// not match the pixels or the file cannot be written.
bool WritePng(const std::string& inPath, int inWidth, int inHeight, const std::vector<uint8_t>& inRgba);

} // namespace lj
