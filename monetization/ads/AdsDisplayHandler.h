#pragma once
// The ads policy: which level moments may show an interstitial. There is no ad network in
// this build, so an interstitial that the placements allow is asked for and reported as
// not shown; every request still calls its close callback, so callers always continue.
#include <functional>
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "app/variables/ValueVariables.h"
#include "gameplay/flow/IAdsDisplayHandler.h"

namespace mahjong {

class AdsDisplayHandler final : public IAdsDisplayHandler {
public:
    struct LevelInterstitialRequest {
        LevelInterstitialPlacement placement;
        GameType gameType;
        // The ad name asked for ("level_end_progression"); empty when the moment may not
        // show one.
        std::string adName;
    };

    AdsDisplayHandler(const IntVariable& levelsStartedInSessionVariable,
                      const InterstitialPlacementsDataVariable_Configurable& interstitialPlacementsDataConfig)
        : _levelsStartedInSessionVariable(levelsStartedInSessionVariable),
          _interstitialPlacementsDataConfig(interstitialPlacementsDataConfig) {}

    void ShowLevelInterstitial(LevelInterstitialPlacement placement, GameType gameType,
                               std::function<void()> onClose = {}) override;

    // The ad name of a level moment for a game type, or empty when the placements do not
    // list it (or before the first level of the run).
    std::string GetLevelInterstitialAdName(LevelInterstitialPlacement placement, GameType gameType) const;

    const std::vector<LevelInterstitialRequest>& LevelInterstitialRequests() const { return _requests; }
    int TotalInterstitialsShown() const { return 0; }

private:
    const IntVariable& _levelsStartedInSessionVariable;
    const InterstitialPlacementsDataVariable_Configurable& _interstitialPlacementsDataConfig;
    std::vector<LevelInterstitialRequest> _requests;
};

}  // namespace mahjong
