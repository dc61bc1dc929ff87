/*
 * Runs one timed ad at a time: Present stores the callback and shows the overlay, and Close or
 * Update ends the ad through Finish. The stored callback doubles as the showing flag.
 */
#include "monetization/ads/AdPlaceholder.h"

#include <cmath>

namespace mahjong {

AdPlaceholder::AdPlaceholder(const IClock& clock, UISystem& uiSystem, UIStateBase& state)
    : _clock(clock), _uiSystem(uiSystem), _state(state) {}

AdPlaceholder::~AdPlaceholder() { _uiSystem.HideOverlay(_state); }

void AdPlaceholder::Present(AdKind kind, const std::string& placement, std::function<void(bool)> onFinished) {
    // One ad at a time: a request while one shows is answered as closed at once.
    if (IsShowing()) {
        if (onFinished) onFinished(false);
        return;
    }
    _kind = kind;
    _placement = placement;
    _startedAt = _clock.RealtimeSeconds();
    // A missing callback becomes one that does nothing, as an empty one would mean no ad is
    // showing.
    _onFinished = onFinished ? std::move(onFinished) : [](bool) {};
    _uiSystem.ShowOverlay(_state);
}

int AdPlaceholder::SecondsLeft() const {
    const double length = _kind == AdKind::Rewarded ? RewardedSeconds : InterstitialSeconds;
    const double left = length - (_clock.RealtimeSeconds() - _startedAt);
    // Rounds up: 0.2 seconds left still counts as 1.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

void AdPlaceholder::Close() {
    if (!CanClose()) return;
    Finish(_kind == AdKind::Rewarded && SecondsLeft() == 0);
}

void AdPlaceholder::Update() {
    if (IsShowing() && _kind == AdKind::Rewarded && SecondsLeft() == 0) Finish(true);
}

void AdPlaceholder::Finish(bool watchedToEnd) {
    std::function<void(bool)> done = std::move(_onFinished);
    // Cleared before done runs, so the callback can present another ad.
    _onFinished = nullptr;
    _uiSystem.HideOverlay(_state);
    done(watchedToEnd);
}

}  // namespace mahjong
