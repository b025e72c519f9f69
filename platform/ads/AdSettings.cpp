/*
 * Copies the advert identifiers fixed at build time into an AdSettings value; any nonzero
 * test-mode number turns the second network's test mode on.
 */
#include "AdSettings.h"

#include "ads/AdBuildSettings.h"

namespace lj {

AdSettings AdSettings::FromBuild() {
    AdSettings settings;
    settings.applicationId = LEDGEJET_AD_APPLICATION_ID;
    settings.rewardedVideoUnitId = LEDGEJET_AD_REWARDED_UNIT_ID;
    settings.interstitialUnitId = LEDGEJET_AD_INTERSTITIAL_UNIT_ID;
    settings.secondNetworkGameId = LEDGEJET_AD_SECOND_GAME_ID;
    settings.secondNetworkTestMode = LEDGEJET_AD_SECOND_TEST_MODE != 0;
    return settings;
}

} // namespace lj
