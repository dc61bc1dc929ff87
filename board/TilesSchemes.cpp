/*
 * Turns one scheme record into a flat list of weighted faces by walking its per-type weight arrays
 * in a fixed order.
 */
#include "board/TilesSchemes.h"

namespace mahjong {

std::vector<TileDataSimplified> TilesSchemes::GetTilesInScheme(int32_t id) const {
    std::vector<TileDataSimplified> faces;
    for (const Data& scheme : schemes) {
        if (scheme.id != id) continue;
        // Pointers into the scheme avoid copying the arrays.
        const std::pair<TileType, const std::vector<int32_t>*> types[] = {
            {TileType::Dot, &scheme.dots},       {TileType::Bamboo, &scheme.bamboos},
            {TileType::Symbol, &scheme.symbols}, {TileType::Wind, &scheme.winds},
            {TileType::Dragon, &scheme.dragons}, {TileType::Flower, &scheme.flowers},
            {TileType::Season, &scheme.seasons},
        };
        for (const auto& [type, weights] : types) {
            for (std::size_t i = 0; i < weights->size(); ++i) {
                const int32_t weight = (*weights)[i];
                // Dots {2, 0, 1} give Dot 1 with weight 2 and Dot 3 with weight 1.
                if (weight > 0) faces.emplace_back(type, static_cast<int32_t>(i) + 1, weight);
            }
        }
        break;
    }
    return faces;
}

}  // namespace mahjong
