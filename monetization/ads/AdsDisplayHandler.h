#pragma once
// The ads policy: the single entry point for interstitials at level moments, rewarded ads
// (with the no-ad and no-connection popups, and the free reward when ads are off remotely)
// and the banner of the gameplay screen. It keeps the counters other features read: the
// interstitials shown since install and the rewarded ads completed per local day.
//
// Without an ad network wired (unit tests of the game flow), a level moment is only looked
// up and recorded, and every request still calls its close callback.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "app/core/DelayedCalls.h"
#include "app/ui/UISystem.h"
#include "app/variables/DictionaryVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Clock.h"
#include "gameplay/flow/IAdsDisplayHandler.h"
#include "gameplay/powerups/IRewardedAds.h"
#include "services/ads/AdNetworkSimulator.h"

namespace mahjong {

// The saved counters of the ads policy.
struct AdsVariables {
    explicit AdsVariables(Dispatcher& dispatcher)
        : totalInterstitialsShownVariable(dispatcher, "Ads_TotalInterstitialsShown", 0),
          totalRewardedShownByDayVariable(dispatcher, "Ads_TotalRewardedShownByDay", {}) {}
    std::vector<ReactiveVariableBase*> SavedVariables() {
        return {&totalInterstitialsShownVariable, &totalRewardedShownByDayVariable};
    }
    IntVariable totalInterstitialsShownVariable;
    DictionaryVariable_LongInt totalRewardedShownByDayVariable;
};

class AdsDisplayHandler final : public IAdsDisplayHandler, public IRewardedAds {
public:
    struct LevelInterstitialRequest {
        LevelInterstitialPlacement placement;
        GameType gameType;
        // The ad name asked for ("level_end_progression"); empty when the moment may not
        // show one.
        std::string adName;
    };

    struct Wiring {
        AdNetworkSimulator& adsSystem;
        UISystem& uiSystem;
        UIStateBase& noAdsState;
        UIStateBase& noConnectionState;
        UIStateBase& gameState;
        AdsVariables& variables;
        const IClock& clock;
        DelayedCalls& delayedCalls;
        // The ad-free state (bought or temporary); the network refuses ads while it holds.
        std::function<bool()> hasNoAdsActive;
    };

    AdsDisplayHandler(const IntVariable& levelsStartedInSessionVariable,
                      const InterstitialPlacementsDataVariable_Configurable& interstitialPlacementsDataConfig)
        : _levelsStartedInSessionVariable(levelsStartedInSessionVariable),
          _interstitialPlacementsDataConfig(interstitialPlacementsDataConfig) {}
    AdsDisplayHandler(const IntVariable& levelsStartedInSessionVariable,
                      const InterstitialPlacementsDataVariable_Configurable& interstitialPlacementsDataConfig,
                      Wiring wiring);
    ~AdsDisplayHandler() override;
    AdsDisplayHandler(const AdsDisplayHandler&) = delete;
    AdsDisplayHandler& operator=(const AdsDisplayHandler&) = delete;

    // Subscribes to screen changes and banner loads.
    void Enable();
    void Disable();

    void ShowLevelInterstitial(LevelInterstitialPlacement placement, GameType gameType,
                               std::function<void()> onClose = {}) override;
    void ShowInterstitial(const std::string& placement, std::function<void()> onClose,
                          std::function<void()> onAdWillBeShown = {});
    void ShowRewarded(const std::string& placement, std::function<void()> rewardAction,
                      std::function<void()> notRewardAction, std::function<void()> notLoadedAction);
    // The power-up buttons' form: onDone(rewarded) runs exactly once.
    Subscription ShowRewarded(const std::string& placement, std::function<void(bool)> onDone) override;

    bool IsRewardedAdReady() const;
    bool IsAdsDisabled() const;
    // In layout units, for a screen of that height; 0 while no banner is due.
    float GetBannerHeight(float screenHeight) const;
    void UpdateBannerState();
    void ShowBanner();
    void HideBanner();
    // The ad-free state changed: the banner goes at once and comes back a second later if due.
    void OnNoAdsStateChanged();

    // The ad name of a level moment for a game type, or empty when the placements do not
    // list it (or before the first level of the run).
    std::string GetLevelInterstitialAdName(LevelInterstitialPlacement placement, GameType gameType) const;

    // Unix seconds of the local calendar day's midnight: the key of the rewarded-per-day map.
    int64_t TodayKey() const;
    // Rewarded ads completed on the `days` local days up to today.
    int RewardedWatchedInLastDays(int days) const;

    const std::vector<LevelInterstitialRequest>& LevelInterstitialRequests() const { return _requests; }
    int TotalInterstitialsShown() const;

private:
    static constexpr int64_t kDaySeconds = 86400;

    const IntVariable& _levelsStartedInSessionVariable;
    const InterstitialPlacementsDataVariable_Configurable& _interstitialPlacementsDataConfig;
    AdNetworkSimulator* _adsSystem = nullptr;
    UISystem* _uiSystem = nullptr;
    UIStateBase* _noAdsState = nullptr;
    UIStateBase* _noConnectionState = nullptr;
    UIStateBase* _gameState = nullptr;
    AdsVariables* _variables = nullptr;
    const IClock* _clock = nullptr;
    DelayedCalls* _delayedCalls = nullptr;
    std::function<bool()> _hasNoAdsActive;
    std::vector<LevelInterstitialRequest> _requests;
    Subscription _pendingBannerShow;
    Subscription _stateListener;
    Subscription _bannerLoadedCall;
    Subscription _noAdsCall;
};

}  // namespace mahjong
