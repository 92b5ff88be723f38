// AdsSetting: the advertising settings record — which ad units, how often interstitials and
// return-to-game ads may show, and how networks are chosen.
#pragma once

#include <string>
#include <vector>

#include "platform/resources/RecordReader.h"

namespace API::Ads {

enum class AdNetworkType { MediationNetwork = 0, SecondNetwork = 1 };

// One entry of a rotation: `numShow` ads of `type` are shown before the rotation moves on.
struct NumShowAds {
    AdNetworkType type = AdNetworkType::MediationNetwork;
    int numShow = 1;

    bool Read(eng::RecordReader& r);
};

// Read from the record "Ads/AdsSetting" (every field optional, defaults below). The ad unit
// identifiers and the SDK key are deployment settings; an empty key leaves the mediation kit
// unstarted (no banner, interstitial or rewarded video; app-open ads still work).
struct AdsSetting {
    bool IsUseMediation = true;
    std::string SDK_KEY_MEDIATION;
    std::string BANNER_ID_MEDIATION;
    std::string FULL_ID_MEDIATION;
    std::string REWARD_ID_MEDIATION;
    std::string ID_TIER_1;
    std::string ID_TIER_2;
    std::string ID_TIER_3;
    bool IsShowBanner = true;
    bool IsBannerInStart = false;
    int TimeBetweenShowFull = 60;  // seconds of game time
    bool IsRefocusShowAds = true;
    int TimeBetweenRefocusShow = 300;  // seconds of wall-clock time
    bool IsUseWaterFall = false;
    std::vector<AdNetworkType> WaterFallAds{AdNetworkType::MediationNetwork};
    std::vector<NumShowAds> FullNumShowAds{{AdNetworkType::MediationNetwork, 1}};
    std::vector<NumShowAds> RewardNumShowAds{{AdNetworkType::MediationNetwork, 1}};

    bool Read(eng::RecordReader& r);
};

}  // namespace API::Ads
