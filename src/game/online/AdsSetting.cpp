/*
 * Fills the advertising settings from a record, falling back to a default for each field of
 * AdsSetting that is absent. Both Read methods return the reader's overall state, so one check at
 * the end covers all their fields.
 */
#include "game/online/AdsSetting.h"

#include <array>

namespace API::Ads {

namespace {

// These strings are the spellings used in the record; renaming one breaks existing settings.
constexpr std::array<eng::EnumName<AdNetworkType>, 2> kNetworkNames{{
    {"MediationNetwork", AdNetworkType::MediationNetwork},
    {"SecondNetwork", AdNetworkType::SecondNetwork},
}};

}  // namespace

bool NumShowAds::Read(eng::RecordReader& r) {
    // Read through Field with no fallback value, unlike numShow, which becomes 1 when absent.
    r.Field("type", type, std::span<const eng::EnumName<AdNetworkType>>(kNetworkNames));
    r.Optional("numShow", numShow, 1);
    return r.Ok();
}

bool AdsSetting::Read(eng::RecordReader& r) {
    // A default-constructed record supplies the fallbacks, so the initialisers in the header
    // remain the only place where defaults are written.
    const AdsSetting d;
    const std::span<const eng::EnumName<AdNetworkType>> names(kNetworkNames);
    r.Optional("IsUseMediation", IsUseMediation, d.IsUseMediation);
    r.Optional("SDK_KEY_MEDIATION", SDK_KEY_MEDIATION, d.SDK_KEY_MEDIATION);
    r.Optional("BANNER_ID_MEDIATION", BANNER_ID_MEDIATION, d.BANNER_ID_MEDIATION);
    r.Optional("FULL_ID_MEDIATION", FULL_ID_MEDIATION, d.FULL_ID_MEDIATION);
    r.Optional("REWARD_ID_MEDIATION", REWARD_ID_MEDIATION, d.REWARD_ID_MEDIATION);
    r.Optional("ID_TIER_1", ID_TIER_1, d.ID_TIER_1);
    r.Optional("ID_TIER_2", ID_TIER_2, d.ID_TIER_2);
    r.Optional("ID_TIER_3", ID_TIER_3, d.ID_TIER_3);
    r.Optional("IsShowBanner", IsShowBanner, d.IsShowBanner);
    r.Optional("IsBannerInStart", IsBannerInStart, d.IsBannerInStart);
    r.Optional("TimeBetweenShowFull", TimeBetweenShowFull, d.TimeBetweenShowFull);
    r.Optional("IsRefocusShowAds", IsRefocusShowAds, d.IsRefocusShowAds);
    r.Optional("TimeBetweenRefocusShow", TimeBetweenRefocusShow, d.TimeBetweenRefocusShow);
    r.Optional("IsUseWaterFall", IsUseWaterFall, d.IsUseWaterFall);
    // The list holds enum values, so it needs the name table as well.
    r.Optional("WaterFallAds", WaterFallAds, d.WaterFallAds, names);
    r.Optional("FullNumShowAds", FullNumShowAds, d.FullNumShowAds);
    r.Optional("RewardNumShowAds", RewardNumShowAds, d.RewardNumShowAds);
    return r.Ok();
}

}  // namespace API::Ads
