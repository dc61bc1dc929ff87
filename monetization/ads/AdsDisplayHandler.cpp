#include "monetization/ads/AdsDisplayHandler.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "board/Text.h"

namespace mahjong {

std::string AdsDisplayHandler::GetLevelInterstitialAdName(LevelInterstitialPlacement placement,
                                                          GameType gameType) const {
    // No interstitial before the first level of a run.
    if (_levelsStartedInSessionVariable.Value() < 1) return {};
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
    if (!InterstitialPlacementsData::Lists(*list, lookup)) return {};
    return fmt::format("{}_{}", ToString(placement), ToLowerAscii(ToString(gameType)));
}

void AdsDisplayHandler::ShowLevelInterstitial(LevelInterstitialPlacement placement, GameType gameType,
                                              std::function<void()> onClose) {
    std::string adName = GetLevelInterstitialAdName(placement, gameType);
    if (!adName.empty()) Log::Info("Interstitial {} not shown: no ad network", adName);
    _requests.push_back({placement, gameType, std::move(adName)});
    if (onClose) onClose();
}

}  // namespace mahjong
