/*
 * Parses phrase JSON into a list of languages and, for each key, a row with one optional phrase
 * per language. A language's position in the list is also its slot in every row, which is what
 * LanguageIndex hands out and Find takes. An index obtained before a successful Load may therefore
 * mean another language afterwards.
 */
#include "PhraseTable.h"

#include "core/Log.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace lj {

bool PhraseTable::Load(std::string_view inJson, std::string& outError) {
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // tested next.
    const nlohmann::json root = nlohmann::json::parse(inJson, nullptr, false);
    if (root.is_discarded()) {
        outError = "not valid JSON";
        return false;
    }
    if (!root.is_object() || !root.contains("languages") || !root["languages"].is_array() ||
        !root.contains("phrases") || !root["phrases"].is_object()) {
        outError = "expected an object with a \"languages\" list and a \"phrases\" object";
        return false;
    }
    std::vector<std::string> languages;
    for (const auto& language : root["languages"]) {
        if (!language.is_string() || language.get<std::string>().empty()) {
            outError = "every language must be a non-empty text";
            return false;
        }
        languages.push_back(language.get<std::string>());
    }
    if (languages.empty()) {
        outError = "no languages";
        return false;
    }

    // Built in locals and moved into the members at the very end, so that a return above leaves
    // the old languages and rows together.
    std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> phrases;
    for (const auto& [key, entry] : root["phrases"].items()) {
        if (!entry.is_object()) {
            Log::Warning("phrase \"{}\" is not a table of languages; skipped", key);
            continue;
        }
        // Slots start empty, so a gap stays in place: with three languages and texts for the first
        // and third, the row is text, none, text. An empty text still counts as a phrase.
        std::vector<std::optional<std::string>> row(languages.size());
        for (const auto& [language, phrase] : entry.items()) {
            const auto it = std::find(languages.begin(), languages.end(), language);
            if (it == languages.end()) {
                Log::Warning("phrase \"{}\" has a text for \"{}\", which is not a listed language; skipped", key,
                             language);
                continue;
            }
            if (!phrase.is_string()) {
                Log::Warning("phrase \"{}\" in {} is not a text; skipped", key, language);
                continue;
            }
            row[static_cast<size_t>(it - languages.begin())] = phrase.get<std::string>();
        }
        phrases.emplace(key, std::move(row));
    }
    m_languages = std::move(languages);
    m_phrases = std::move(phrases);
    return true;
}

int PhraseTable::LanguageIndex(std::string_view inName) const {
    for (size_t i = 0; i < m_languages.size(); ++i)
        if (m_languages[i] == inName) return static_cast<int>(i);
    return -1;
}

// The range test also takes the -1 of LanguageIndex, giving null. The pointer leads into the table
// and is valid until the next successful Load or the table's end.
const std::string* PhraseTable::Find(std::string_view inKey, int inLanguage) const {
    const auto it = m_phrases.find(inKey);
    if (it == m_phrases.end() || inLanguage < 0 || static_cast<size_t>(inLanguage) >= it->second.size()) return nullptr;
    const std::optional<std::string>& phrase = it->second[static_cast<size_t>(inLanguage)];
    return phrase ? &*phrase : nullptr;
}

std::vector<std::string> PhraseTable::MissingPhrases() const {
    std::vector<std::string> missing;
    for (const auto& [key, row] : m_phrases)
        for (size_t i = 0; i < row.size(); ++i)
            if (!row[i]) missing.push_back(key + "/" + m_languages[i]);
    return missing;
}

} // namespace lj
