#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

// The phrases of every label key in every language, read from a phrase file:
//   { "languages": ["English", "Spanish", "German"],
//     "phrases": { "play": { "English": "PLAY", "Spanish": "JUGAR", "German": "SPIELEN" }, ... } }
// Immutable once loaded; lookups do not allocate.
class PhraseTable {
public:
    // Replaces the table with the one in inJson. On malformed text returns false, says why in
    // outError and leaves the table as it was. Entries that are not texts are skipped, with a log line.
    bool Load(std::string_view inJson, std::string& outError);

    // In the order the file lists them.
    const std::vector<std::string>& Languages() const { return m_languages; }
    // The index of that language in Languages(), or -1.
    int LanguageIndex(std::string_view inName) const;
    // The phrase of inKey in language inLanguage, or null when the file has none.
    const std::string* Find(std::string_view inKey, int inLanguage) const;
    size_t KeyCount() const { return m_phrases.size(); }
    // "key/Language" for every phrase the file lacks.
    std::vector<std::string> MissingPhrases() const;

private:
    std::vector<std::string> m_languages;
    std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> m_phrases;
};

} // namespace lj
