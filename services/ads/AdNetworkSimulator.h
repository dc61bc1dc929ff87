#pragma once
// Our stand-in for an ad mediation network. It has no ads of its own: an ad that is "shown"
// is handed to a presenter (the full-screen placeholder of the game), which reports whether
// the player stayed to the end. A switch sets what the network can do: fill every request,
// fill none, or be unreachable (which also clears the reachability flag the ads policy
// reads). Interstitials and banners are refused by the network's own rules, read from its
// remote settings; every request and its outcome is reported to the event sink.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "services/ads/AdsSystemConfig.h"
#include "services/assets/Reachability.h"

namespace mahjong {

enum class AdNetworkMode { Fill, NoFill, Offline };

// "fill", "no-fill", "offline"; none for anything else.
std::optional<AdNetworkMode> ParseAdNetworkMode(const std::string& text);
const char* ToString(AdNetworkMode mode);

enum class AdKind { Interstitial, Rewarded };

// Shows an ad full screen; onFinished(watchedToEnd) runs exactly once when it closes.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Present(AdKind kind, const std::string& placement, std::function<void(bool)> onFinished) = 0;
};

class AdNetworkSimulator {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // name ("ad_request", "ad_shown", ...), parameters in order.
    using EventSink = std::function<void(const std::string&, const Params&)>;

    // What the network's interstitial rules read about the player, asked at each attempt.
    struct PlayerFacts {
        std::function<bool()> hasNoAds;       // a bought or temporary ad-free state
        std::function<int()> playerLevel;     // levels won (the player sees it + 1)
        std::function<int()> sessions;        // app sessions since install, this one included
        std::function<double()> playSeconds;  // play time since install
        std::function<bool()> extraCondition;
    };

    AdNetworkSimulator(const IClock& clock, std::function<const AdsSystemConfig&()> config, PlayerFacts facts)
        : _clock(clock), _config(std::move(config)), _facts(std::move(facts)) {}

    void SetMode(AdNetworkMode mode);
    // The device's connection follows the network's offline mode (the asset delivery reads it).
    void SetReachability(Reachability* reachability) {
        _reachability = reachability;
        if (_reachability) _reachability->SetOnline(_mode != AdNetworkMode::Offline);
    }
    AdNetworkMode Mode() const { return _mode; }
    bool HasInternet() const { return _mode != AdNetworkMode::Offline; }
    void SetPresenter(IAdPresenter* presenter) { _presenter = presenter; }
    void SetEventSink(EventSink sink) { _sink = std::move(sink); }

    bool IsAdsDisabled() const { return _config().ads_disabled; }
    bool IsRewardedReady() const { return _mode == AdNetworkMode::Fill && _presenter != nullptr; }

    // Attempts an interstitial. Refused: result names the reason ("conditions_violated_..."
    // or "no_fill"), onClose runs at once. Shown: onAdWillBeShown runs just before the ad,
    // onClose when it is closed. onClose runs exactly once either way.
    void AttemptShowInterstitial(const std::string& placement, std::function<void()> onClose,
                                 std::function<void()> onAdWillBeShown, std::string* result = nullptr);
    // Attempts a rewarded ad; exactly one of the three callbacks runs.
    void AttemptShowRewarded(const std::string& placement, std::function<void()> rewarded,
                             std::function<void()> notRewarded, std::function<void()> notLoaded,
                             std::string* result = nullptr);

    // Why an interstitial would be refused now; empty when it may show.
    std::string InterstitialRefusal() const;

    // Banner: shown only to players from banner_start on, never to ad-free players.
    bool BannerAllowed() const;
    void ShowBanner();
    void HideBanner();
    bool BannerVisible() const { return _bannerVisible; }
    // In reference layout units (the screen height is the reference canvas's).
    float BannerHeight(float screenHeight) const;
    // Raised when a banner has loaded (after a mode change to fill, and at start).
    std::function<void()> onBannerLoaded;

private:
    void Report(const std::string& name, Params params);

    const IClock& _clock;
    std::function<const AdsSystemConfig&()> _config;
    PlayerFacts _facts;
    AdNetworkMode _mode = AdNetworkMode::Fill;
    IAdPresenter* _presenter = nullptr;
    Reachability* _reachability = nullptr;
    EventSink _sink;
    std::optional<double> _lastAdAt;
    bool _bannerVisible = false;
};

}  // namespace mahjong
