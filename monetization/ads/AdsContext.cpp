/*
 * Builds the ads objects in dependency order and connects them. The ad-free state feeds the
 * network's refusal check, the placeholder becomes the network's presenter, and the policy object
 * receives references to them all. Enable starts the remote config and the policy, while
 * OnSystemsInitialized starts the ad-free timer separately.
 */
#include "monetization/ads/AdsContext.h"

#include "levels/LevelsRecords.h"

namespace mahjong {

// Members are constructed in their declared order, so the network, the variables and the delayed
// calls exist before the policy that refers to them. Destruction runs in reverse, so the policy
// can still detach from the network.
AdsContext::AdsContext(const GameplayPlatform& p, GameplayCore& core)
    : adState(core.uiSystem, "ad"),
      noAdState(core.uiSystem, "no_ad"),
      noConnectionState(core.uiSystem, "no_connection"),
      adsSystemConfig(p.dispatcher, core.remoteConfigSystem, ConfigKeys::AdsSystemConfig,
                      ReadContentDefault<AdsSystemConfig>(core.content, ConfigKeys::AdsSystemConfig)),
      timeUpdater(core.timeUpdater),
      delayedCalls(p.clock, p.updaters),
      noAds(p.dispatcher, timeUpdater, p.clock),
      network(p.clock, [this]() -> const AdsSystemConfig& { return adsSystemConfig.Value(); },
              {.hasNoAds = [this] { return noAds.HasNoAdsActive(); },
               .playerLevel = [&core] { return core.playerLevelVariable.Value(); },
               .sessions = {},
               .playSeconds = {},
               .extraCondition = {}}),
      placeholder(p.clock, core.uiSystem, adState),
      variables(p.dispatcher),
      ads(core.levelsStartedInSessionVariable, core.interstitialPlacementsConfig,
          {.adsSystem = network,
           .uiSystem = core.uiSystem,
           .noAdsState = noAdState,
           .noConnectionState = noConnectionState,
           .gameState = core.gameplayState,
           .variables = variables,
           .clock = p.clock,
           .delayedCalls = delayedCalls,
           .hasNoAdsActive = [this] { return noAds.HasNoAdsActive(); }}) {
    network.SetPresenter(&placeholder);
    _noAdsChanged = noAds.onNoAdsStateChanged.SubscribeScoped([this] { ads.OnNoAdsStateChanged(); });
}

void AdsContext::Enable() {
    adsSystemConfig.Enable();
    ads.Enable();
}

void AdsContext::OnSystemsInitialized() {
    noAds.Initialize();
}

// Joins the policy's counters and the ad-free variables into one list of pointers, which stay
// valid only while this context lives.
std::vector<ReactiveVariableBase*> AdsContext::SavedVariables() {
    std::vector<ReactiveVariableBase*> saved = variables.SavedVariables();
    for (ReactiveVariableBase* v : noAds.SavedVariables())
        saved.push_back(v);
    return saved;
}

}  // namespace mahjong
