# Writes OUTPUT, a C++ source that carries the bytes of INPUT, so the game needs no data file
# beside its binary. Run at build time: cmake -DINPUT=... -DOUTPUT=... -P EmbedPhrases.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
file(WRITE "${OUTPUT}.tmp" "// Generated from the phrase tables at build time; do not edit.
#include \"localization/EmbeddedPhrases.h\"

namespace lj {
namespace {
const unsigned char kBytes[${byte_count} + 1] = {${bytes}0x00};
} // namespace

std::string_view EmbeddedPhrases() { return std::string_view(reinterpret_cast<const char*>(kBytes), ${byte_count}); }
} // namespace lj
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
