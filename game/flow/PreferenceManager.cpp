/*
 * Turns each preference into a getter and setter pair that goes straight to the current progress
 * store through two small helpers.
 */
#include "PreferenceManager.h"

#include "storage/ProgressStore.h"

namespace {

// The store is asked for on every call, so a replaced store is used from the next read on.
int32_t Read(const char* inKey, int32_t inDefault) { return lj::ProgressStore::Current().GetInt(inKey, inDefault); }
void Write(const char* inKey, int32_t inValue) { lj::ProgressStore::Current().SetInt(inKey, inValue); }

} // namespace

// For example, the Hearts line makes Hearts(), which reads HEART with default 0, and SetHearts(),
// which writes it.
#define LJ_PREFERENCE(Name, Key, Default)                                                                              \
    int32_t PreferenceManager::Name() { return Read(Key, Default); }                                                   \
    void PreferenceManager::Set##Name(int32_t inValue) { Write(Key, inValue); }

// The quoted keys name the saved values: renaming one leaves existing progress unread.
LJ_PREFERENCE(GameMusic, "MUSIC", 1)
LJ_PREFERENCE(GameTutorial, "TUTORIAL", 0)
LJ_PREFERENCE(CharacterSkinColor, "SKIN_COLOR", 0)
LJ_PREFERENCE(JetPackColor, "JETPACK_COLOR", 0)
LJ_PREFERENCE(Companion, "COMPANION", -1)
LJ_PREFERENCE(AutoJump, "AUTO_JUMP", 0)
LJ_PREFERENCE(Teleport, "TELEPORT", 0)
LJ_PREFERENCE(Hearts, "HEART", 0)
LJ_PREFERENCE(LevelNumber, "LEVEL", 1)
LJ_PREFERENCE(DisplayLevelNumber, "DISPLAY_LEVEL", 1)
LJ_PREFERENCE(IsCoinConsumed, "COIN_CONSUMED", 0)
LJ_PREFERENCE(TotalCoins, "TOTAL_COIN", 0)

#undef LJ_PREFERENCE
