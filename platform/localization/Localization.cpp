/*
 * Keeps the chosen language and a phrase table, answers phrase lookups and has the UI translate
 * its labels again when either changes. The constructor starts on the fallback language, OnCreate
 * replaces it with the stored one if the table knows it, and OnShow hands this object to UiSystem
 * as its phrase source until OnHide takes it back. The language is kept as both index and name:
 * the index belongs to the current table, so a new table needs a fresh lookup by name.
 */
#include "Localization.h"

#include "EmbeddedPhrases.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "storage/ProgressStore.h"
#include "ui/UiSystem.h"

namespace lj {

namespace {
// Read once per process; every Localization shares it until given tables of its own.
std::shared_ptr<const PhraseTable> BuiltInTable() {
    // A table that fails to load is still returned, so the pointer is never null.
    static const std::shared_ptr<const PhraseTable> table = [] {
        auto loaded = std::make_shared<PhraseTable>();
        std::string error;
        if (!loaded->Load(EmbeddedPhrases(), error))
            Log::Warning("the built-in phrase tables are damaged ({}): labels keep their authored texts", error);
        return loaded;
    }();
    return table;
}
} // namespace

Localization::Localization() : m_table(BuiltInTable()) { Select(FallbackIndex()); }

// -1 means the table has no languages at all; Select then keeps only the fallback's name.
int Localization::FallbackIndex() const {
    const int english = m_table->LanguageIndex(kFallbackLanguage);
    if (english >= 0) return english;
    return m_table->Languages().empty() ? -1 : 0;
}

void Localization::Select(int inIndex) {
    m_languageIndex = inIndex;
    m_language = inIndex >= 0 ? m_table->Languages()[static_cast<size_t>(inIndex)] : std::string(kFallbackLanguage);
}

void Localization::SetCurrentLanguage(std::string_view inName) {
    int index = m_table->LanguageIndex(inName);
    if (index < 0) {
        Log::Warning("language \"{}\" is unknown; using {}", inName, kFallbackLanguage);
        index = FallbackIndex();
    }
    // With no store there is nothing left to write. The check matters on a first run: the fallback
    // language is already selected but not yet stored, so choosing it must not return early.
    const bool stored = !ProgressStore::HasCurrent() || ProgressStore::Current().GetText(kStoreKey, "") ==
                                                            (index >= 0 ? m_table->Languages()[index] : "");
    if (index == m_languageIndex && stored) return;
    Select(index);
    if (ProgressStore::HasCurrent()) ProgressStore::Current().SetText(kStoreKey, m_language);
    TranslateLabels();
}

bool Localization::LoadPhrases(std::string_view inJson) {
    // Loaded into a fresh table, so refused JSON leaves the current one untouched.
    auto table = std::make_shared<PhraseTable>();
    std::string error;
    if (!table->Load(inJson, error)) {
        Log::Warning("phrase tables refused ({}); keeping the ones in use", error);
        return false;
    }
    const std::string language = m_language;
    m_table = std::move(table);
    m_reported.clear();
    const int index = m_table->LanguageIndex(language);
    Select(index >= 0 ? index : FallbackIndex());
    TranslateLabels();
    return true;
}

bool Localization::FindPhrase(std::string_view inKey, std::string& outPhrase) const {
    if (const std::string* phrase = m_table->Find(inKey, m_languageIndex)) {
        outPhrase = *phrase;
        return true;
    }
    const int fallback = FallbackIndex();
    const std::string* phrase = m_table->Find(inKey, fallback);
    // Each missing key is logged once until new tables are loaded, even across language changes,
    // since labels may ask for it again and again.
    if (m_reported.find(inKey) == m_reported.end()) {
        m_reported.emplace(inKey);
        if (phrase != nullptr)
            Log::Warning("phrase \"{}\" has no {} text; showing {}", inKey, m_language, kFallbackLanguage);
        else
            Log::Warning("phrase \"{}\" is in no phrase table; the label keeps its text", inKey);
    }
    if (phrase == nullptr) return false;
    outPhrase = *phrase;
    return true;
}

std::string Localization::Translate(std::string_view inKey) const {
    std::string phrase;
    if (!FindPhrase(inKey, phrase)) phrase = std::string(inKey);
    return phrase;
}

void Localization::OnCreate() {
    if (ProgressStore::HasCurrent()) {
        const std::string stored = ProgressStore::Current().GetText(kStoreKey, "");
        const int index = m_table->LanguageIndex(stored);
        // Select, not SetCurrentLanguage: nothing is written back to the store, and the labels
        // wait for OnShow.
        if (index >= 0)
            Select(index);
        else if (!stored.empty())
            Log::Warning("stored language \"{}\" is unknown; using {}", stored, kFallbackLanguage);
    }
}

void Localization::OnShow() {
    if (UiSystem* ui = GetScene().Service<UiSystem>()) {
        ui->SetPhraseSource(this);
        ui->TranslateAll();
    }
}

void Localization::OnHide() {
    UiSystem* ui = GetScene().Service<UiSystem>();
    // Another object may have become the source meanwhile; it must keep its place.
    if (ui != nullptr && ui->GetPhraseSource() == this) ui->SetPhraseSource(nullptr);
}

void Localization::TranslateLabels() {
    if (!IsRunning()) return;
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->TranslateAll();
}

} // namespace lj
