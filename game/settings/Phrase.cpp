#include "Phrase.h"

#include "game/flow/ReferenceManager.h"
#include "localization/Localization.h"

std::string Phrase(const char* inKey, const char* inEnglish) {
    const ReferenceManager* references = ReferenceManager::Instance();
    if (references == nullptr || references->localization == nullptr) return inEnglish;
    std::string phrase = references->localization->Translate(inKey);
    return phrase.empty() ? std::string(inEnglish) : phrase;
}
