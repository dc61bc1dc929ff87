#pragma once
// What the game flow asks of the remove-ads offers.
namespace mahjong {

class INoAdsHandler {
public:
    virtual ~INoAdsHandler() = default;
    // Opens the "ad-free period is over" popup when it is due; true when it opened.
    virtual bool TryToShowAdsExpiredPopup() = 0;
};

}  // namespace mahjong
