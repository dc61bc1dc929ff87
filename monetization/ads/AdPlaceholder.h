#pragma once
// The full-screen ad of our simulated network: a popup state ("ad") that stands for the
// network's ad view. An interstitial can be closed once its countdown has run; a rewarded
// ad can be closed at any time, and only one watched to the end of its countdown pays.
//
// Like a network's ad view, it lies over the whole app: the game goes on beneath it, and a
// screen the game opens meanwhile comes up under the ad, not over it.
#include <functional>
#include <string>

#include "app/core/CallbackList.h"
#include "app/ui/UISystem.h"
#include "base/Clock.h"
#include "services/ads/AdNetworkSimulator.h"

namespace mahjong {

class AdPlaceholder final : public IAdPresenter {
public:
    static constexpr double InterstitialSeconds = 3.0;
    static constexpr double RewardedSeconds = 5.0;

    AdPlaceholder(const IClock& clock, UISystem& uiSystem, UIStateBase& state);
    ~AdPlaceholder() override;
    AdPlaceholder(const AdPlaceholder&) = delete;
    AdPlaceholder& operator=(const AdPlaceholder&) = delete;

    void Present(AdKind kind, const std::string& placement, std::function<void(bool)> onFinished) override;

    bool IsShowing() const { return static_cast<bool>(_onFinished); }
    AdKind Kind() const { return _kind; }
    const std::string& Placement() const { return _placement; }
    // Whole seconds left on the countdown (0 once it has run).
    int SecondsLeft() const;
    bool CanClose() const { return IsShowing() && (_kind == AdKind::Rewarded || SecondsLeft() == 0); }
    // The player closes the ad (the close button, the back key); ignored while it may not.
    void Close();
    // Per frame: a rewarded ad whose countdown has run closes itself and pays.
    void Update();

private:
    void Finish(bool watchedToEnd);

    const IClock& _clock;
    UISystem& _uiSystem;
    UIStateBase& _state;
    AdKind _kind = AdKind::Interstitial;
    std::string _placement;
    double _startedAt = 0;
    std::function<void(bool)> _onFinished;
};

}  // namespace mahjong
