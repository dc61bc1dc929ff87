#pragma once
// The looks of a tile that a theme decides: a material is a colour treatment of the tile
// body (the body sprite and its side are multiplied by it), and a pair of state colours gives
// the tint of a free and of a blocked tile.
#include <string>

#include "engine/Math.h"

namespace mahjong {

enum class ThemeType { Face = 0, Background = 1 };

struct TileMaterial {
    std::string Name;
    Color Tint = Color::White();

    bool operator==(const TileMaterial& other) const { return Name == other.Name && Tint == other.Tint; }
};

struct StateColors {
    Color Regular = Color::White();
    Color Locked = Color::White();

    Color Get(bool locked) const { return locked ? Locked : Regular; }
};

// The top (face side) and bottom (thickness) material of a tile body.
struct TileMaterials {
    TileMaterial Top;
    TileMaterial Bottom;

    bool operator==(const TileMaterials& other) const { return Top == other.Top && Bottom == other.Bottom; }
};

}  // namespace mahjong
