#pragma once

#include <string_view>

namespace lj {

// The phrase tables (data/phrases.json) as built into the binary. Lives as long as the program.
std::string_view EmbeddedPhrases();

} // namespace lj
