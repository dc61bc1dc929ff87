#pragma once
// Where the grove's pieces stand in its world (world units, y up, origin at the bottom
// left; x, y the centre of a picture) and which expansions each area holds. Read from the
// grove art's layout.json, which is also the game's area map.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mahjong {

struct HarmonyGroveRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct HarmonyGroveAreaLayout {
    int area = 0;
    std::string terrain;  // art/grove/ relative picture of the ground
    std::string clouds;   // the cloud bank over a locked area
    HarmonyGroveRect rect;
};

struct HarmonyGroveExpansionLayout {
    std::string id;
    int area = 0;
    HarmonyGroveRect rect;
    float camera_size = 5;  // orthographic half height when the camera shows this expansion
    bool special = false;   // its unlock effect does not darken the screen
};

struct HarmonyGroveLayout {
    float pixels_per_unit = 100;
    float worldWidth = 10.8f;
    float worldHeight = 30;
    std::vector<HarmonyGroveAreaLayout> areas;
    std::vector<HarmonyGroveExpansionLayout> expansions;

    // Nothing (logged) when the text is not a layout; entries without an id or area are skipped.
    static std::optional<HarmonyGroveLayout> Parse(const std::string& text);
    // Area number -> expansion ids, in the layout's order.
    std::map<int, std::vector<std::string>> AreaMap() const;
    const HarmonyGroveExpansionLayout* Expansion(const std::string& id) const;
    const HarmonyGroveAreaLayout* Area(int area) const;
};

}  // namespace mahjong
