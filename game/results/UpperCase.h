#pragma once

#include <string>
#include <string_view>

// The upper-case form of a message for the pop-ups and the failure line. Letters beyond ASCII
// are kept as they are, so a UTF-8 text stays valid.
inline std::string UpperCase(std::string_view inText) {
    std::string upper(inText);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
