#pragma once

#include <cstdint>

// The progress the game keeps between launches: one stored integer per property, read from and
// written to the progress store at every use, never cached.
class PreferenceManager {
public:
    static int32_t GameMusic();
    static void SetGameMusic(int32_t inValue);
    static int32_t GameTutorial();
    static void SetGameTutorial(int32_t inValue);
    static int32_t CharacterSkinColor();
    static void SetCharacterSkinColor(int32_t inValue);
    static int32_t JetPackColor();
    static void SetJetPackColor(int32_t inValue);
    static int32_t Companion();
    static void SetCompanion(int32_t inValue);
    static int32_t AutoJump();
    static void SetAutoJump(int32_t inValue);
    static int32_t Teleport();
    static void SetTeleport(int32_t inValue);
    static int32_t Hearts();
    static void SetHearts(int32_t inValue);
    static int32_t LevelNumber();
    static void SetLevelNumber(int32_t inValue);
    static int32_t DisplayLevelNumber();
    static void SetDisplayLevelNumber(int32_t inValue);
    static int32_t IsCoinConsumed();
    static void SetIsCoinConsumed(int32_t inValue);
    static int32_t TotalCoins();
    static void SetTotalCoins(int32_t inValue);
};
