#pragma once
// The remove-ads offers. Nothing sells an ad-free period in this build yet, so no period
// can have run out and the expired popup never opens.
#include "gameplay/flow/INoAdsHandler.h"

namespace mahjong {

class NoAdsHandler final : public INoAdsHandler {
public:
    bool TryToShowAdsExpiredPopup() override {
        ++_expiredPopupChecks;
        return false;
    }
    bool HasNoAdsActive() const { return false; }
    int ExpiredPopupChecks() const { return _expiredPopupChecks; }

private:
    int _expiredPopupChecks = 0;
};

}  // namespace mahjong
