#pragma once

#include <string>

// The phrase of inKey in the interface's language, or inEnglish when there is no localisation
// (a bare scene) or the key has no phrase. For texts the game writes itself (figures, lists).
std::string Phrase(const char* inKey, const char* inEnglish);
