#include "monetization/ads/AdPlaceholder.h"

#include <cmath>

namespace mahjong {

void AdPlaceholder::Present(AdKind kind, const std::string& placement, std::function<void(bool)> onFinished) {
    // One ad at a time: a request while one shows is answered as closed at once.
    if (IsShowing()) {
        if (onFinished) onFinished(false);
        return;
    }
    _kind = kind;
    _placement = placement;
    _startedAt = _clock.RealtimeSeconds();
    _onFinished = onFinished ? std::move(onFinished) : [](bool) {};
    _uiSystem.Activate(_state);
}

int AdPlaceholder::SecondsLeft() const {
    const double length = _kind == AdKind::Rewarded ? RewardedSeconds : InterstitialSeconds;
    const double left = length - (_clock.RealtimeSeconds() - _startedAt);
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
    _onFinished = nullptr;
    if (_uiSystem.IsShown(_state)) _uiSystem.Close(_state);
    done(watchedToEnd);
}

}  // namespace mahjong
