#pragma once

#include <string>
#include <string_view>

namespace lj {

// Gives translated labels their text (the localization service implements it and hands itself
// to the UiSystem). Main thread only.
class PhraseSource {
public:
    virtual ~PhraseSource() = default;
    // The phrase of inKey in the current language into outPhrase; false (outPhrase untouched)
    // when there is none.
    virtual bool FindPhrase(std::string_view inKey, std::string& outPhrase) const = 0;
};

} // namespace lj
