/*
 * Decides when ads may appear and passes the requests to the ad network, falling back to direct
 * callbacks when none is wired. Level moments are turned into ad names through the placement
 * config before an interstitial is asked for. Rewarded requests end in a reward, a refusal or a
 * popup, and completed ones are counted per local day. The banner follows the current UI state
 * through short delayed calls, whose handles are kept so that they can be dropped.
 */
#include "monetization/ads/AdsDisplayHandler.h"

#include <limits>
#include <memory>

#include <fmt/format.h>

#include "base/Log.h"
#include "board/Text.h"

namespace mahjong {

// Only addresses are kept from the wiring, so the wired objects must outlive this handler. The
// shorter constructor leaves these pointers null, which is why the methods test them.
AdsDisplayHandler::AdsDisplayHandler(const IntVariable& levelsStartedInSessionVariable,
                                     const InterstitialPlacementsDataVariable_Configurable& placementsConfig,
                                     Wiring w)
    : _levelsStartedInSessionVariable(levelsStartedInSessionVariable),
      _interstitialPlacementsDataConfig(placementsConfig),
      _adsSystem(&w.adsSystem),
      _uiSystem(&w.uiSystem),
      _noAdsState(&w.noAdsState),
      _noConnectionState(&w.noConnectionState),
      _gameState(&w.gameState),
      _variables(&w.variables),
      _clock(&w.clock),
      _delayedCalls(&w.delayedCalls),
      _hasNoAdsActive(std::move(w.hasNoAdsActive)) {}

// The network's banner callback captures this object, so it has to be detached before the handler
// goes away.
AdsDisplayHandler::~AdsDisplayHandler() {
    Disable();
}

void AdsDisplayHandler::Enable() {
    // An existing listener means the handler is already enabled, so a second call changes nothing.
    if (!_adsSystem || _stateListener) return;
    _stateListener =
        _uiSystem->onStateChanged.SubscribeScoped([this](UIStateBase*, bool) { UpdateBannerState(); });
    _adsSystem->onBannerLoaded = [this] {
        // The handle is stored so that Disable can drop a recheck that has not run yet.
        _bannerLoadedCall = _delayedCalls->After(0.1, [this] { UpdateBannerState(); });
    };
}

void AdsDisplayHandler::Disable() {
    _stateListener.Reset();
    _pendingBannerShow.Reset();
    _bannerLoadedCall.Reset();
    _noAdsCall.Reset();
    if (_adsSystem) _adsSystem->onBannerLoaded = nullptr;
}

std::string AdsDisplayHandler::GetLevelInterstitialAdName(LevelInterstitialPlacement placement,
                                                          GameType gameType) const {
    // No interstitial before the first level of a run.
    if (_levelsStartedInSessionVariable.Value() < 1) return {};
    // Each game type has its own list of allowed placements; a type without one gets an empty
    // name, and so no ad.
    const InterstitialPlacementsData& placements = _interstitialPlacementsDataConfig.Value();
    const std::vector<std::string>* list = nullptr;
    switch (gameType) {
        case GameType::Progression:
            list = &placements.Progression;
            break;
        case GameType::Daily:
            list = &placements.Daily;
            break;
        case GameType::Adventure:
            list = &placements.Adventure;
            break;
        default:
            return {};
    }
    // A resumed game is allowed by the start placement but keeps its own ad name.
    const char* lookup = placement == LevelInterstitialPlacement::level_restore
                             ? ToString(LevelInterstitialPlacement::level_start)
                             : ToString(placement);
    // For example, level_restore in a Progression game is looked up as level_start, but the name
    // returned is "level_restore_progression".
    if (!InterstitialPlacementsData::Lists(*list, lookup)) return {};
    return fmt::format("{}_{}", ToString(placement), ToLowerAscii(ToString(gameType)));
}

void AdsDisplayHandler::ShowLevelInterstitial(LevelInterstitialPlacement placement, GameType gameType,
                                              std::function<void()> onClose) {
    if (!onClose) onClose = [] {};
    std::string adName = GetLevelInterstitialAdName(placement, gameType);
    // The request is recorded before the outcome is known, so refused moments are in the list too,
    // with an empty ad name.
    _requests.push_back({placement, gameType, adName});
    // With nothing to show, onClose runs before this method returns, so the caller's flow goes on
    // at once.
    if (adName.empty() || !_adsSystem) {
        onClose();
        return;
    }
    ShowInterstitial(adName, std::move(onClose));
}

void AdsDisplayHandler::ShowInterstitial(const std::string& placement, std::function<void()> onClose,
                                         std::function<void()> onAdWillBeShown) {
    if (!_adsSystem) {
        if (onClose) onClose();
        return;
    }
    std::string result;
    // The total goes up in the callback that announces the ad, not on the request, so a refused
    // attempt is not counted. It stops at the largest int instead of overflowing.
    _adsSystem->AttemptShowInterstitial(
        placement, std::move(onClose),
        [this, onAdWillBeShown = std::move(onAdWillBeShown)] {
            if (onAdWillBeShown) onAdWillBeShown();
            IntVariable& shown = _variables->totalInterstitialsShownVariable;
            if (shown.Value() < std::numeric_limits<int>::max()) shown.Value(shown.Value() + 1);
        },
        &result);
    Log::Info("Interstitial {}: {}", placement, result);
}

void AdsDisplayHandler::ShowRewarded(const std::string& placement, std::function<void()> rewardAction,
                                     std::function<void()> notRewardAction,
                                     std::function<void()> notLoadedAction) {
    if (!rewardAction) rewardAction = [] {};
    if (!_adsSystem) {
        rewardAction();
        return;
    }
    // Ads off remotely: the reward comes without an ad.
    if (_adsSystem->HasInternet() && IsAdsDisabled()) {
        rewardAction();
        return;
    }
    auto rewarded = [this, rewardAction = std::move(rewardAction)] {
        rewardAction();
        DictionaryVariable_LongInt& byDay = _variables->totalRewardedShownByDayVariable;
        // The day's entry is edited in place through a reference, so ForceSerialize must follow
        // for the new count to be saved.
        int& today = byDay.ValueRef()[TodayKey()];
        if (today < std::numeric_limits<int>::max()) ++today;
        byDay.ForceSerialize();
    };
    if (!notRewardAction) notRewardAction = [] {};
    if (!notLoadedAction) notLoadedAction = [] {};
    auto notLoaded = [this, notLoadedAction = std::move(notLoadedAction)] {
        // The caller's callback runs before the popup opens, so its own state is already settled
        // when the screen changes. The popup depends on whether the device is online at that
        // moment.
        notLoadedAction();
        _uiSystem->Activate(_adsSystem->HasInternet() ? *_noAdsState : *_noConnectionState);
    };
    _adsSystem->AttemptShowRewarded(placement, std::move(rewarded), std::move(notRewardAction),
                                    std::move(notLoaded));
}

Subscription AdsDisplayHandler::ShowRewarded(const std::string& placement, std::function<void(bool)> onDone) {
    // The ad keeps the list; the caller's handle takes its callback off it.
    auto done = std::make_shared<CallbackList<bool>>();
    // The callback is subscribed before the request is made because the request may finish inside
    // the call, as it does for a free reward. Both failure paths report false, and dropping the
    // returned handle silences the callback without stopping the ad.
    Subscription waiting = done->SubscribeScoped(std::move(onDone));
    ShowRewarded(
        placement, [done] { done->Invoke(true); }, [done] { done->Invoke(false); },
        [done] { done->Invoke(false); });
    return waiting;
}

bool AdsDisplayHandler::IsRewardedAdReady() const {
    return _adsSystem && _adsSystem->IsRewardedReady();
}

bool AdsDisplayHandler::IsAdsDisabled() const {
    return _adsSystem && _adsSystem->IsAdsDisabled();
}

float AdsDisplayHandler::GetBannerHeight(float screenHeight) const {
    // The room is kept while a banner is due on the gameplay screen, so the board does not
    // jump when it arrives; ad-free players keep the whole screen.
    if (!_adsSystem || !_adsSystem->BannerAllowed()) return 0;
    // Either a visible banner or a shown gameplay screen is enough to keep the room.
    if (!_adsSystem->BannerVisible() && !_uiSystem->IsShown(*_gameState)) return 0;
    return _adsSystem->BannerHeight(screenHeight);
}

void AdsDisplayHandler::UpdateBannerState() {
    if (!_adsSystem) return;
    UIStateBase* current = _uiSystem->currentState();
    if (current == _gameState) {
        // The banner waits a third of a second after the gameplay screen becomes current. Moving
        // to another full screen in that time reaches HideBanner, which drops the pending show;
        // opening a popup does not.
        _pendingBannerShow = _delayedCalls->After(0.33, [this] { ShowBanner(); });
        return;
    }
    // A banner shown under a gameplay popup stays.
    if (current != nullptr && current->IsPopup()) return;
    HideBanner();
}

void AdsDisplayHandler::ShowBanner() {
    if (_adsSystem) _adsSystem->ShowBanner();
}

void AdsDisplayHandler::HideBanner() {
    // The pending show is dropped first, otherwise it could bring the banner back just after it
    // was hidden.
    _pendingBannerShow.Reset();
    if (_adsSystem) _adsSystem->HideBanner();
}

void AdsDisplayHandler::OnNoAdsStateChanged() {
    if (!_adsSystem) return;
    HideBanner();
    // The recheck goes through UpdateBannerState, so on the gameplay screen the banner is asked
    // for about 1.33 seconds after the change (1.0 plus 0.33), and on other full screens it stays
    // hidden.
    _noAdsCall = _delayedCalls->After(1.0, [this] { UpdateBannerState(); });
}

int64_t AdsDisplayHandler::TodayKey() const {
    if (!_clock) return 0;
    const int64_t local = _clock->LocalNow();
    int64_t day = local / kDaySeconds;
    // Integer division rounds toward zero, so times before the epoch need one day less: local -1
    // gives day 0 with remainder -1, corrected to day -1. For a positive case, local 90000 with an
    // offset of 3600 is day 1, and the key is 86400 - 3600 = 82800.
    if (local % kDaySeconds < 0) --day;
    return day * kDaySeconds - _clock->LocalOffsetSeconds();
}

int AdsDisplayHandler::RewardedWatchedInLastDays(int days) const {
    if (!_variables) return 0;
    const int64_t today = TodayKey();
    int64_t sum = 0;
    // The window includes today: days = 3 reads today and the two days before it, and a day
    // without an entry adds 0. Zero or negative days give 0. The sum is 64-bit and is capped
    // before it is narrowed to int.
    for (int i = 0; i < days; ++i)
        sum += _variables->totalRewardedShownByDayVariable.Get(today - i * kDaySeconds, 0);
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

int AdsDisplayHandler::TotalInterstitialsShown() const {
    return _variables ? _variables->totalInterstitialsShownVariable.Value() : 0;
}

}  // namespace mahjong
