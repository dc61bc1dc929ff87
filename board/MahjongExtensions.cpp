/*
 * Makes the board model's non-uniform choices and the type names for its log lines. The seeded
 * choice builds its own generator on each call, while the weighted draw advances the caller's, so
 * only the latter depends on earlier draws.
 */
#include "board/MahjongExtensions.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include <cxxabi.h>

#include "base/Random.h"
#include "board/SubtractiveRandom.h"

namespace mahjong::MahjongExtensions {

int32_t SeededIndex(int32_t count, int32_t seed) {
    if (count <= 0) return 0;
    return SubtractiveRandom(seed).Next(0, count);
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::optional<std::size_t> RandomIndexByWeight(const std::vector<TileDataSimplified>& faces,
                                               IRandom& random) {
    if (faces.empty()) return std::nullopt;
    int64_t sum = 0;
    for (const TileDataSimplified& face : faces)
        sum += face.Weight;
    // Both ends included; the engine's range is half-open. A negative total leaves no
    // range to draw from.
    const int64_t end = std::min<int64_t>(sum + 1, std::numeric_limits<int>::max());
    int64_t r = end > 0 ? random.Range(0, static_cast<int>(end)) : 0;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        r -= faces[i].Weight;
        // For weights 2 and 3, r is 0 to 5: 0, 1 and 2 take the first face, 3, 4 and 5 the second.
        if (r <= 0) return i;
    }
    // Reached only with a negative total, as with weights -1 and -1, where r climbs from 0 to 2.
    return static_cast<std::size_t>(random.Range(0, static_cast<int>(faces.size())));
}

std::optional<TileDataSimplified> RandomByWeight(const std::vector<TileDataSimplified>& faces,
                                                 IRandom& random) {
    std::optional<std::size_t> index = RandomIndexByWeight(faces, random);
    if (!index) return std::nullopt;
    return faces[*index];
}

}  // namespace mahjong::MahjongExtensions
