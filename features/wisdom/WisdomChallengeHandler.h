#pragma once
// The wisdom challenge. No event is configured in this build yet, so the feature stays
// locked: no board gets a wisdom tile, and starting a game changes nothing.
#include <optional>

#include "gameplay/board/IWisdomChallengeHandler.h"

namespace mahjong {

class WisdomChallengeHandler final : public IWisdomChallengeHandler {
public:
    void OnGameStarted() override { ++_gamesStarted; }
    std::optional<TileDataSimplified> GetNextTile() override { return std::nullopt; }

    bool CanBePlayed() const { return false; }
    int GamesStarted() const { return _gamesStarted; }

private:
    int _gamesStarted = 0;
};

}  // namespace mahjong
