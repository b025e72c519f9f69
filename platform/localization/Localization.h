#pragma once

#include "PhraseTable.h"
#include "core/Component.h"
#include "ui/PhraseSource.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

// The interface language, chosen by name ("English", "Spanish", "German"), and the phrases every
// translated label (a Text with a phrase key) shows in it. The scene has one.
//
// When created it restores the language kept in the progress store under "Language" (a text;
// English when nothing or an unknown name is stored) and translates every label at once; from
// then on it is the UiSystem's phrase source, so labels are translated whenever they are shown.
// Setting the language translates every label at once and stores the choice. Phrases come from
// the tables built into the game (data/phrases.json); a key without a phrase in the current
// language shows its English phrase, and a key unknown to every language leaves the label's
// authored text, each with one log line per key.
class Localization : public ComponentOf<Localization>, public PhraseSource {
public:
    static constexpr std::string_view kStoreKey = "Language";
    static constexpr std::string_view kFallbackLanguage = "English";

    Localization();

    const std::string& CurrentLanguage() const { return m_language; }
    // An unknown name sets English instead, with a log line. Setting the language already in
    // place and already stored changes nothing.
    void SetCurrentLanguage(std::string_view inName);
    const std::vector<std::string>& Languages() const { return m_table->Languages(); }

    // Replaces the phrase tables (tools, tests) and translates every label again. Text that is
    // not a phrase table is refused with a log line; the old tables stay.
    bool LoadPhrases(std::string_view inJson);

    // The phrase of inKey for text the game composes: the current language's, else English,
    // else the key itself.
    std::string Translate(std::string_view inKey) const;
    bool FindPhrase(std::string_view inKey, std::string& outPhrase) const override;

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;

private:
    int FallbackIndex() const;
    void Select(int inIndex);
    void TranslateLabels();

    std::shared_ptr<const PhraseTable> m_table;
    std::string m_language{kFallbackLanguage};
    int m_languageIndex = -1;
    mutable std::set<std::string, std::less<>> m_reported;
};

} // namespace lj
