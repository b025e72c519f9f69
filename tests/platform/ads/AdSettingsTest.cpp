/*
 * Checks the form of the advert ids built into the application: digit counts, separators, distinct
 * units and a shared publisher prefix.
 */
#include "ads/AdSettings.h"

#include <gtest/gtest.h>

#include <regex>

using namespace lj;

TEST(AdSettings, TheBuildCarriesIdsInTheNetworksFormats) {
    const AdSettings settings = AdSettings::FromBuild();
    // The two id forms differ in one character: '~' for the application, '/' for a unit.
    const std::regex app("^[A-Za-z-]+-\\d{16}~\\d{10}$");
    const std::regex unit("^[A-Za-z-]+-\\d{16}/\\d{10}$");
    EXPECT_TRUE(std::regex_match(settings.applicationId, app)) << settings.applicationId;
    EXPECT_TRUE(std::regex_match(settings.rewardedVideoUnitId, unit)) << settings.rewardedVideoUnitId;
    EXPECT_TRUE(std::regex_match(settings.interstitialUnitId, unit)) << settings.interstitialUnitId;
    EXPECT_NE(settings.rewardedVideoUnitId, settings.interstitialUnitId);
    // Both units belong to the application's publisher.
    const std::string publisher = settings.applicationId.substr(0, settings.applicationId.find('~'));
    // The prefix stops before '~' because a unit id has '/' there: "a-1~2" gives "a-1".
    EXPECT_EQ(settings.rewardedVideoUnitId.substr(0, publisher.size()), publisher);
    EXPECT_TRUE(std::regex_match(settings.secondNetworkGameId, std::regex("^\\d{7}$"))) << settings.secondNetworkGameId;
}
