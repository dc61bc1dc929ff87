#pragma once
// The ads side of the game, on the simulated ad network: the network and its placeholder ad,
// the ad-free state, the ads policy and its saved counters, and their popup states. Built
// after the gameplay core and before the game flow, which asks the policy for interstitials.
//
//   AdsContext ads(platform, core);
//   ... GameplayContext game(platform, core, {..., ads.ads, ads.noAds, ...}, ...);
//   AdsViews views(host, ads);    // the screens, on the shell's screen host
#include <vector>

#include "app/core/DelayedCalls.h"
#include "app/variables/TimeUpdater.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/screens/ShellScreen.h"
#include "monetization/ads/AdPlaceholder.h"
#include "monetization/ads/AdScreens.h"
#include "monetization/ads/AdsDisplayHandler.h"
#include "monetization/noads/NoAdsHandler.h"
#include "services/ads/AdNetworkSimulator.h"

namespace mahjong {

namespace ConfigKeys {
inline constexpr const char* AdsSystemConfig = "ads_system_config";
}  // namespace ConfigKeys

using AdsSystemConfigVariable_Configurable = RecordVariable_Configurable<AdsSystemConfig>;

class AdsContext {
public:
    AdsContext(const GameplayPlatform& platform, GameplayCore& core);
    AdsContext(const AdsContext&) = delete;
    AdsContext& operator=(const AdsContext&) = delete;

    void Enable();
    // The main systems are ready: the ad-free timer starts from its saved end.
    void OnSystemsInitialized();
    std::vector<ReactiveVariableBase*> SavedVariables();

    UIStatePopup adState;
    UIStatePopup noAdState;
    UIStatePopup noConnectionState;
    AdsSystemConfigVariable_Configurable adsSystemConfig;
    TimeUpdater& timeUpdater;  // the gameplay core's
    DelayedCalls delayedCalls;
    NoAdsHandler noAds;
    AdNetworkSimulator network;
    AdPlaceholder placeholder;
    AdsVariables variables;
    AdsDisplayHandler ads;

private:
    Subscription _noAdsChanged;
};

struct AdsViews {
    AdsViews(ScreenHost& host, AdsContext& context)
        : ad(host, context.adState, context.placeholder),
          noAd(host, context.noAdState, "no_ad_title", "no_ad_description"),
          noConnection(host, context.noConnectionState, "no_connection_title", "no_connection_description") {
        host.Add(ad);
        host.Add(noAd);
        host.Add(noConnection);
    }
    UIBehaviour_AdPlaceholder ad;
    UIBehaviour_AdMessagePopup noAd;
    UIBehaviour_AdMessagePopup noConnection;
};

}  // namespace mahjong
