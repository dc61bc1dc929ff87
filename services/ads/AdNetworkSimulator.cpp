/*
 * Plays the part of an ad network: it answers interstitial, rewarded and banner requests from the
 * current mode, the remote settings and facts about the player. An accepted full-screen ad goes to
 * the presenter, whose closing callback reports the outcome and then calls the requester back.
 * Both kinds of ad note their closing time in one shared field, which spaces out later
 * interstitials. Banners need no presenter here; they are only a visible flag whose changes are
 * reported.
 */
#include "services/ads/AdNetworkSimulator.h"

#include <fmt/format.h>

#include "base/Log.h"

namespace mahjong {

std::optional<AdNetworkMode> ParseAdNetworkMode(const std::string& text) {
    if (text == "fill") return AdNetworkMode::Fill;
    if (text == "no-fill") return AdNetworkMode::NoFill;
    if (text == "offline") return AdNetworkMode::Offline;
    // The match is exact and case-sensitive, so "Fill" gives no mode.
    return std::nullopt;
}

const char* ToString(AdNetworkMode mode) {
    switch (mode) {
        case AdNetworkMode::Fill:
            return "fill";
        case AdNetworkMode::NoFill:
            return "no-fill";
        case AdNetworkMode::Offline:
            return "offline";
    }
    return "fill";
}

void AdNetworkSimulator::SetMode(AdNetworkMode mode) {
    // Comes before the early return, so the flag is brought in line even when the mode stays the
    // same.
    if (_reachability) _reachability->SetOnline(mode != AdNetworkMode::Offline);
    if (mode == _mode) return;
    _mode = mode;
    Report("ad_network_mode", {{"mode", ToString(mode)}});
    // Raised only on a real change to Fill, since setting the same mode again has already
    // returned. Listeners may show a banner from here, because _mode is already the new one.
    if (mode == AdNetworkMode::Fill && onBannerLoaded) onBannerLoaded();
    if (mode != AdNetworkMode::Fill) HideBanner();
}

// The first rule that fails names the reason, so the order matters: an ad-free player below the
// starting level gets NO_ADS_PURCHASED. A fact whose function is not set skips its rule instead of
// refusing.
std::string AdNetworkSimulator::InterstitialRefusal() const {
    const AdsSystemConfig& config = _config();
    if (config.ads_disabled) return "conditions_violated_ADS_DISABLED";
    if (_facts.hasNoAds && _facts.hasNoAds()) return "conditions_violated_NO_ADS_PURCHASED";
    if (_facts.playerLevel && _facts.playerLevel() < config.interstitial_start)
        return "conditions_violated_INTERSTITIAL_START";
    if (_facts.extraCondition && !_facts.extraCondition()) return "conditions_violated_ADDITIONAL_CONDITION";
    // No wait before the first ad. With a minimum of 60 and an ad closed at second 100, an attempt
    // at 159 is refused and one at 160 passes this rule.
    if (_lastAdAt && _clock.RealtimeSeconds() - *_lastAdAt < config.min_time_between_ads)
        return "conditions_violated_RECENTLY_WATCHED";
    if (_facts.sessions && _facts.sessions() < config.interstitial_session_start)
        return "conditions_violated_NOT_ENOUGH_USER_SESSIONS";
    if (_facts.playSeconds && _facts.playSeconds() < config.interstitial_time_start)
        return "conditions_violated_NOT_ENOUGH_TIME_SPENT";
    if (_mode != AdNetworkMode::Fill || _presenter == nullptr) return "no_fill";
    return {};
}

void AdNetworkSimulator::AttemptShowInterstitial(const std::string& placement, std::function<void()> onClose,
                                                 std::function<void()> onAdWillBeShown, std::string* result) {
    Report("ad_request", {{"type", "interstitial"}, {"placement", placement}});
    std::string refusal = InterstitialRefusal();
    // Written before any callback or the presenter runs and not captured by the closing callback,
    // so the pointer need only live for this call.
    if (result) *result = refusal.empty() ? "shown" : refusal;
    if (!refusal.empty()) {
        Report("ad_refused", {{"type", "interstitial"}, {"placement", placement}, {"reason", refusal}});
        if (onClose) onClose();
        return;
    }
    if (onAdWillBeShown) onAdWillBeShown();
    Report("ad_shown", {{"type", "interstitial"}, {"placement", placement}});
    // The callback holds this, so the simulator must outlive an open ad. The placement is captured
    // by value because the caller's string may be gone by then.
    _presenter->Present(AdKind::Interstitial, placement,
                        [this, placement, onClose = std::move(onClose)](bool) {
                            _lastAdAt = _clock.RealtimeSeconds();
                            Report("ad_closed", {{"type", "interstitial"}, {"placement", placement}});
                            if (onClose) onClose();
                        });
}

void AdNetworkSimulator::AttemptShowRewarded(const std::string& placement, std::function<void()> rewarded,
                                             std::function<void()> notRewarded,
                                             std::function<void()> notLoaded, std::string* result) {
    Report("ad_request", {{"type", "rewarded"}, {"placement", placement}});
    // Only the mode and the presenter count here; level, ad-free state and the time since the last
    // ad do not hold back a rewarded ad. Fill mode without a presenter is answered as "no_fill".
    if (!IsRewardedReady()) {
        const char* reason = _mode == AdNetworkMode::Offline ? "offline" : "no_fill";
        if (result) *result = reason;
        Report("ad_not_loaded", {{"type", "rewarded"}, {"placement", placement}, {"reason", reason}});
        if (notLoaded) notLoaded();
        return;
    }
    if (result) *result = "shown";
    Report("ad_shown", {{"type", "rewarded"}, {"placement", placement}});
    _presenter->Present(AdKind::Rewarded, placement,
                        [this, placement, rewarded = std::move(rewarded),
                         notRewarded = std::move(notRewarded)](bool watchedToEnd) {
                            // An ad closed early also restarts the wait before the next
                            // interstitial.
                            _lastAdAt = _clock.RealtimeSeconds();
                            Report(watchedToEnd ? "ad_rewarded" : "ad_closed_early",
                                   {{"type", "rewarded"}, {"placement", placement}});
                            if (watchedToEnd) {
                                if (rewarded) rewarded();
                            } else if (notRewarded) {
                                notRewarded();
                            }
                        });
}

bool AdNetworkSimulator::BannerAllowed() const {
    const AdsSystemConfig& config = _config();
    return !config.ads_disabled && _mode == AdNetworkMode::Fill && !(_facts.hasNoAds && _facts.hasNoAds()) &&
           !(_facts.playerLevel && _facts.playerLevel() < config.banner_start);
}

void AdNetworkSimulator::ShowBanner() {
    if (!BannerAllowed()) {
        // A call when banners are no longer allowed takes down one that is still visible, so
        // calling this again after a purchase or a settings change brings the banner up to date.
        HideBanner();
        return;
    }
    if (_bannerVisible) return;
    _bannerVisible = true;
    Report("banner_shown", {});
}

void AdNetworkSimulator::HideBanner() {
    // Without this check, each mode change away from Fill would report a hidden banner even when
    // none was showing.
    if (!_bannerVisible) return;
    _bannerVisible = false;
    Report("banner_hidden", {});
}

float AdNetworkSimulator::BannerHeight(float screenHeight) const {
    // Scales with the screen: a configured 150 on a height of 960 gives 75.
    return _config().banner_height * screenHeight / 1920.0f;
}

void AdNetworkSimulator::Report(const std::string& name, Params params) {
    // Without a sink events are dropped, and the ads behave the same.
    if (_sink) _sink(name, params);
}

}  // namespace mahjong
