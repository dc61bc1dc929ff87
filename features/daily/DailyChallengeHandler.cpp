#include "features/daily/DailyChallengeHandler.h"

#include "board/GameData.h"
#include "board/MahjongExtensions.h"

namespace mahjong {

LevelDifficulty DailyChallengeConfig::Difficulty() const {
    return GameData::ParseLevelDifficulty(difficulty);
}

DailyChallengeConfig DailyChallengeHandler::DefaultConfig() {
    return DailyChallengeConfig{true, 1, {201, 202, 203, 204}, "Medium"};
}

DailyChallengeHandler::DailyChallengeHandler(const IClock& clock, const LevelsReader& levelsReader,
                                             const DailyChallengeVariable_Configurable& config,
                                             UIStateBase& mainState)
    : _clock(clock), _levelsReader(levelsReader), _config(config), _mainState(mainState) {}

void DailyChallengeHandler::Enable() {
    _currentDate = Today();
}

DateTime DailyChallengeHandler::Today() const {
    const DateTime now = DateTime::FromUnixSeconds(_clock.LocalNow());
    return DateTime::FromCivil(now.Year(), now.Month(), now.Day());
}

int DailyChallengeHandler::GetLevel(DateTime date) {
    const DateTime day = DateTime::FromCivil(date.Year(), date.Month(), date.Day());
    const int64_t dayOfYear =
        (day.unixSeconds - DateTime::FromCivil(date.Year(), 1, 1).unixSeconds) / 86400 + 1;
    return date.Year() * 1000 + static_cast<int>(dayOfYear);
}

int32_t DailyChallengeHandler::DateSeed(DateTime date) {
    // 100-nanosecond ticks since 0001-01-01 00:00, folded to 32 bits.
    const uint64_t ticks = static_cast<uint64_t>(date.unixSeconds - DateTime::kMinUnixSeconds) * 10000000ull;
    const uint32_t low = static_cast<uint32_t>(ticks);
    const uint32_t high = static_cast<uint32_t>((ticks >> 32) & 0x3FFFFFFFull);
    return static_cast<int32_t>(low ^ high);
}

std::string DailyChallengeHandler::DrawLevelId(DateTime date) const {
    const int32_t seed = DateSeed(date);
    const std::optional<int> bucket = MahjongExtensions::RandomBySeed(_config.Value().buckets, seed);
    if (!bucket) return {};
    const std::optional<std::string> level =
        MahjongExtensions::RandomBySeed(_levelsReader.GetLevelsInBucket(*bucket), seed);
    return level ? LevelsReader::GetId(*level) : std::string();
}

GameStartParameters DailyChallengeHandler::GetNewGameParameters(DateTime date, const std::string& source) {
    GameStartParameters parameters(GameType::Daily, source);
    parameters.level = GetLevel(date);
    parameters.id = DrawLevelId(date);
    return parameters;
}

void DailyChallengeHandler::OnLevelCompleted() {
    _completedDates.push_back(_currentDate);
    _mainState.Activate();
}

}  // namespace mahjong
