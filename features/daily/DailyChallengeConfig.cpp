/*
 * Makes a day's level from the date and the content alone, with nothing stored. The date becomes a
 * seed, the seed picks a bucket, and the same seed then picks a level within that bucket.
 */
#include "features/daily/DailyChallengeConfig.h"

#include "board/GameData.h"
#include "board/MahjongExtensions.h"

namespace mahjong {

namespace {
DateTime Midnight(DateTime date) {
    return DateTime::FromCivil(date.Year(), date.Month(), date.Day());
}
}  // namespace

LevelDifficulty DailyChallengeConfig::Difficulty() const {
    return GameData::ParseLevelDifficulty(difficulty);
}

int DailyChallengeDraw::GetLevel(DateTime date) {
    // 7 March 2025 lies 65 days after 1 January, so the + 1 makes it day 66 and the level number
    // 2025066.
    const int64_t dayOfYear =
        (Midnight(date).unixSeconds - DateTime::FromCivil(date.Year(), 1, 1).unixSeconds) / 86400 + 1;
    return date.Year() * 1000 + static_cast<int>(dayOfYear);
}

int32_t DailyChallengeDraw::DateSeed(DateTime date) {
    // 100-nanosecond ticks since 0001-01-01 00:00, folded to 32 bits.
    const uint64_t ticks =
        static_cast<uint64_t>(Midnight(date).unixSeconds - DateTime::kMinUnixSeconds) * 10000000ull;
    // The tick count needs more than 32 bits, so its upper part is XORed into the lower one
    // instead of being cut off. Counting from midnight gives all hours of a day the same seed.
    const uint32_t low = static_cast<uint32_t>(ticks);
    const uint32_t high = static_cast<uint32_t>((ticks >> 32) & 0x3FFFFFFFull);
    return static_cast<int32_t>(low ^ high);
}

std::optional<int> DailyChallengeDraw::DrawBucket(const std::vector<int>& buckets, DateTime date) {
    return MahjongExtensions::RandomBySeed(buckets, DateSeed(date));
}

std::string DailyChallengeDraw::DrawLevelId(const LevelsReader& levelsReader, const std::vector<int>& buckets,
                                            DateTime date) {
    const std::optional<int> bucket = DrawBucket(buckets, date);
    if (!bucket) return {};
    const std::optional<std::string> level =
        MahjongExtensions::RandomBySeed(levelsReader.GetLevelsInBucket(*bucket), DateSeed(date));
    return level ? LevelsReader::GetId(*level) : std::string();
}

}  // namespace mahjong
