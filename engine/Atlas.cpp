/*
 * Parses an atlas description from JSON and pairs the resulting rectangles with a texture. Parsing
 * is all or nothing: one bad sprite rejects the whole document. The Atlas constructor is more
 * lenient and drops just the sprites that do not fit, since the texture's size is first known
 * there.
 */
#include "engine/Atlas.h"

#include <nlohmann/json.hpp>

#include "base/BoundedJson.h"

#include "base/Log.h"

namespace mahjong {

namespace {
// Accepts integers from 0 to 1 << 20 and leaves out untouched on failure. The upper limit also
// keeps sums such as x + w far from int overflow in the Atlas constructor.
bool ReadInt(const nlohmann::json& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return false;
    auto v = it->get<int64_t>();
    if (v < 0 || v > 1 << 20) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::optional<AtlasData> ParseAtlasJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AtlasData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // A failed parse becomes a discarded value, so that bad syntax and a non-object document take
    // the same exit.
    nlohmann::json doc = ParseBoundedJson<nlohmann::json>(text).value_or(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto tex = doc.find("texture");
    if (tex == doc.end() || !tex->is_string() || tex->get<std::string>().empty())
        return fail("missing \"texture\"");
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_object()) return fail("missing \"sprites\"");
    AtlasData data;
    data.texture = tex->get<std::string>();
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const auto& s = it.value();
        SpriteRect r;
        if (!s.is_object() || !ReadInt(s, "x", r.x) || !ReadInt(s, "y", r.y) || !ReadInt(s, "w", r.w) ||
            !ReadInt(s, "h", r.h))
            return fail("sprite \"" + it.key() + "\" needs integer x, y, w, h");
        // A missing border keeps the default zeros, but one that is present must be complete and
        // within the same range as the other numbers.
        if (auto b = s.find("border"); b != s.end()) {
            if (!b->is_array() || b->size() != 4) return fail("sprite \"" + it.key() + "\" has a bad border");
            int v[4];
            for (size_t i = 0; i < 4; ++i) {
                if (!(*b)[i].is_number_integer() || (*b)[i].get<int64_t>() < 0 ||
                    (*b)[i].get<int64_t>() > 1 << 20)
                    return fail("sprite \"" + it.key() + "\" has a bad border");
                v[i] = static_cast<int>((*b)[i].get<int64_t>());
            }
            r.border = {v[0], v[1], v[2], v[3]};
        }
        data.sprites[it.key()] = r;
    }
    return data;
}

Atlas::Atlas(std::shared_ptr<Texture> texture, const std::map<std::string, SpriteRect>& sprites)
    : _texture(std::move(texture)) {
    int tw = _texture ? _texture->Width() : 0, th = _texture ? _texture->Height() : 0;
    for (const auto& [name, r] : sprites) {
        // Touching the edge is allowed: in a texture 256 pixels wide, x = 128 with w = 128 passes
        // and x = 129 does not. Without a texture both sizes are 0, so no parsed sprite passes.
        if (r.w <= 0 || r.h <= 0 || r.x + r.w > tw || r.y + r.h > th) {
            Log::Warning("Atlas {}: sprite {} lies outside the texture", _texture ? _texture->Name() : "?",
                         name);
            continue;
        }
        _sprites[name] = r;
    }
}

std::optional<Sprite> Atlas::Find(std::string_view name) const {
    auto it = _sprites.find(std::string(name));
    if (it == _sprites.end()) return std::nullopt;
    // The sprite shares ownership of the texture, so it stays usable after the atlas itself is
    // gone.
    return Sprite{_texture, it->second, it->first};
}

}  // namespace mahjong
