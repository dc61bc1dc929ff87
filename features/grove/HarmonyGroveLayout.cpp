/*
 * Turns the grove's layout JSON into plain structs and answers lookups on them. Parse is lenient:
 * a root that is not an object ends it, while a missing or mistyped field falls back to a default
 * or drops its one entry. Lookups scan the vectors from the front, so the first of two equal ids
 * or area numbers wins, and the pointers they return hold just as long as those vectors stay
 * unchanged.
 */
#include "features/grove/HarmonyGroveLayout.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace mahjong {

namespace {

float Number(const nlohmann::json& json, const char* key, float fallback) {
    auto it = json.find(key);
    return it != json.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Text(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

HarmonyGroveRect ReadRect(const nlohmann::json& json) {
    return {Number(json, "x", 0), Number(json, "y", 0), Number(json, "width", 0), Number(json, "height", 0)};
}

}  // namespace

std::optional<HarmonyGroveLayout> HarmonyGroveLayout::Parse(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object either,
    // so one check covers both cases.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("The grove layout is not a JSON object");
        return std::nullopt;
    }
    HarmonyGroveLayout layout;
    // The member's own value is the fallback, so the header's default holds when the key is
    // absent.
    layout.pixels_per_unit = Number(json, "pixels_per_unit", layout.pixels_per_unit);
    if (auto world = json.find("world"); world != json.end() && world->is_object()) {
        layout.worldWidth = Number(*world, "width", layout.worldWidth);
        layout.worldHeight = Number(*world, "height", layout.worldHeight);
    }
    if (auto areas = json.find("areas"); areas != json.end() && areas->is_array()) {
        for (const auto& a : *areas) {
            // The area must be an integer in the JSON: 2.0 or "2" drops the entry.
            if (!a.is_object() || !a.contains("area") || !a["area"].is_number_integer()) continue;
            layout.areas.push_back({a["area"].get<int>(), Text(a, "terrain"), Text(a, "clouds"), ReadRect(a)});
        }
    }
    if (auto expansions = json.find("expansions"); expansions != json.end() && expansions->is_array()) {
        for (const auto& e : *expansions) {
            if (!e.is_object() || Text(e, "id").empty() || !e.contains("area") ||
                !e["area"].is_number_integer())
                continue;
            HarmonyGroveExpansionLayout expansion{Text(e, "id"), e["area"].get<int>(), ReadRect(e),
                                                  Number(e, "camera_size", 5), false};
            // The fallback covers a missing size; this covers a zero or negative one, which cannot
            // serve as a camera height.
            if (expansion.camera_size <= 0) expansion.camera_size = 5;
            if (auto special = e.find("special"); special != e.end() && special->is_boolean())
                expansion.special = special->get<bool>();
            layout.expansions.push_back(std::move(expansion));
        }
    }
    // The grove screen divides by this scale in ApplyCamera, so it must stay above zero.
    if (layout.pixels_per_unit <= 0) layout.pixels_per_unit = 100;
    return layout;
}

std::map<int, std::vector<std::string>> HarmonyGroveLayout::AreaMap() const {
    std::map<int, std::vector<std::string>> map;
    for (const HarmonyGroveExpansionLayout& e : expansions)
        map[e.area].push_back(e.id);
    return map;
}

const HarmonyGroveExpansionLayout* HarmonyGroveLayout::Expansion(const std::string& id) const {
    for (const HarmonyGroveExpansionLayout& e : expansions)
        if (e.id == id) return &e;
    return nullptr;
}

const HarmonyGroveAreaLayout* HarmonyGroveLayout::Area(int area) const {
    for (const HarmonyGroveAreaLayout& a : areas)
        if (a.area == area) return &a;
    return nullptr;
}

}  // namespace mahjong
