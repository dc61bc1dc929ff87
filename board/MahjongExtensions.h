#pragma once
// The two choices of the board model that are not plain uniform draws:
// - the seeded choice, which makes a deal repeatable for a seed. It seeds a fresh
//   SubtractiveRandom for every call and draws once, so the same seed and the same
//   number of elements always give the same index: floor(s1 * n) for the generator's
//   first sample s1. Callers that need the index alone use SeededIndex.
// - the weighted draw of a face, with the engine generator.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/Log.h"
#include "board/TileDataSimplified.h"

namespace mahjong {

class IRandom;

namespace MahjongExtensions {

// Next(0, count) of a fresh generator seeded with seed; 0 when count <= 0.
int32_t SeededIndex(int32_t count, int32_t seed);

// Readable name of a type for log lines (demangled where the compiler allows).
std::string TypeName(const std::type_info& type);

// The element at SeededIndex(size, seed). None for an empty collection, with the log
// line "Array length is 0. Returning default(<element type>)".
template <typename Collection>
std::optional<typename Collection::value_type> RandomBySeed(const Collection& collection, int32_t seed) {
    using Element = typename Collection::value_type;
    if (collection.empty()) {
        Log::Warning("Array length is 0. Returning default({})", TypeName(typeid(Element)));
        return std::nullopt;
    }
    const int32_t index = SeededIndex(static_cast<int32_t>(collection.size()), seed);
    return *std::next(collection.begin(), index);
}

// Weighted draw: S = sum of the weights, r = engine integer in [0, S] (both ends), then
// the first face after whose weight is subtracted r <= 0 (r = 0 takes the first face
// whatever its weight). A negative total gives r = 0 without a draw, and when the walk
// then ends without a face, one face is drawn uniformly. The index of the face drawn;
// none for an empty list (no draw is made).
std::optional<std::size_t> RandomIndexByWeight(const std::vector<TileDataSimplified>& faces, IRandom& random);
// The face at RandomIndexByWeight.
std::optional<TileDataSimplified> RandomByWeight(const std::vector<TileDataSimplified>& faces,
                                                 IRandom& random);

}  // namespace MahjongExtensions

}  // namespace mahjong
