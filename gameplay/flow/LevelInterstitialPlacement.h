#pragma once
// Why the ads policy is asked for a level interstitial. The enumerators are the words used
// in the placements configuration and in ad names, so their values must never change.
#include <cstdint>

namespace mahjong {

enum class LevelInterstitialPlacement : int32_t {
    level_start = 0,    // a fresh game starts
    level_restart = 1,  // the same layout is started again
    level_restore = 2,  // a saved game is resumed
    level_end = 3,      // a game is won
    level_quit = 4,     // an unfinished game is left
    level_lost = 5,     // a stuck game is restarted from the no-moves popup
};

// "level_start" ...; "" for a value outside the enumeration.
inline const char* ToString(LevelInterstitialPlacement placement) {
    switch (placement) {
        case LevelInterstitialPlacement::level_start:
            return "level_start";
        case LevelInterstitialPlacement::level_restart:
            return "level_restart";
        case LevelInterstitialPlacement::level_restore:
            return "level_restore";
        case LevelInterstitialPlacement::level_end:
            return "level_end";
        case LevelInterstitialPlacement::level_quit:
            return "level_quit";
        case LevelInterstitialPlacement::level_lost:
            return "level_lost";
    }
    return "";
}

}  // namespace mahjong
