#pragma once

#include <string>

namespace lj {

// The advert identifiers of this build. Their values are chosen when the game is configured
// (CMake cache variables LEDGEJET_AD_*), so a release build carries its own ids without any
// change to the code; FromBuild() hands them out.
struct AdSettings {
    // Main network: the application id ("<prefix>-<16-digit publisher>~<10-digit app>") and the
    // rewarded-video and interstitial ad-unit ids ("<prefix>-<publisher>/<10-digit unit>").
    std::string applicationId;
    std::string rewardedVideoUnitId;
    std::string interstitialUnitId;
    // Second network: its 7-digit game id and whether it runs in test mode.
    std::string secondNetworkGameId;
    bool secondNetworkTestMode = false;

    static AdSettings FromBuild();
};

} // namespace lj
