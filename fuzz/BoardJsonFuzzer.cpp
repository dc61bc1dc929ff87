// The saved board (three slots in the preferences store): text as the board variable reads
// it back at start-up, then what restoring and playing the game does with the record.
#include <cstddef>
#include <cstdint>

#include "board/BoardData.h"
#include "fuzz/BoardExercise.h"
#include "fuzz/FuzzCommon.h"

using namespace mahjong;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string grown = fuzz::Grow(fuzz::AsText(data, size));
    const std::string_view text = grown;
    std::optional<BoardData> board = BoardData::FromJson(text);
    if (!board) return 0;
    fuzz::CheckSavedFormRoundTrip(*board);
    DefaultRandom random(fuzz::SeedOf(text));
    board->GameRestored = true;
    fuzz::PlayBoard(*board, random, 12);
    fuzz::CheckSavedFormRoundTrip(*board);
    // A restart of the same game keeps the identity and resets the rest.
    board->Reset();
    fuzz::CheckSavedFormRoundTrip(*board);
    return 0;
}
