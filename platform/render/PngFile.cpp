/*
 * Checks that the pixel buffer matches the image size, then hands it to stb_image_write.
 */
#include "PngFile.h"

#include "core/Log.h"

#include <stb_image_write.h>

namespace lj {

bool WritePng(const std::string& inPath, int inWidth, int inHeight, const std::vector<uint8_t>& inRgba) {
    // The sign checks come first because a negative int would turn huge as size_t. Widening before
    // multiplying avoids int overflow; a 2x3 image needs 24 bytes.
    if (inWidth < 1 || inHeight < 1 ||
        inRgba.size() != static_cast<size_t>(inWidth) * static_cast<size_t>(inHeight) * 4u) {
        Log::Warning("PNG '{}' not written: {}x{} does not match {} bytes of pixels", inPath, inWidth, inHeight,
                     inRgba.size());
        return false;
    }
    if (stbi_write_png(inPath.c_str(), inWidth, inHeight, 4, inRgba.data(), inWidth * 4) == 0) {
        Log::Warning("PNG '{}' not written: the file cannot be created", inPath);
        return false;
    }
    return true;
}

} // namespace lj
