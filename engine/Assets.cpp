/*
 * Maps content addresses to files below one root and loads text, textures and atlases from them.
 * File loading here goes through Resolve, which screens the address text first and then compares
 * the resolved path with the canonical root. Loaded textures and atlases are kept in maps by
 * address and handed out as shared pointers, so repeated loads give the same object until the
 * cache is cleared or the entry replaced. A failed load is not remembered and is tried again on
 * the next call.
 */
#include "engine/Assets.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Log.h"

namespace fs = std::filesystem;

namespace mahjong {

namespace {
// Compares whole path components, so root /a/b contains /a/b/c but not /a/bc. Both paths must be
// in the same canonical form for the answer to mean anything.
bool IsInside(const fs::path& path, const fs::path& root) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // trailing separator of the root
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}
}  // namespace

Assets::Assets(fs::path contentRoot) : _root(std::move(contentRoot)) {
    std::error_code ec;
    // Symlinks in the root itself are resolved here, otherwise files resolved later would not
    // match it.
    _canonicalRoot = fs::weakly_canonical(_root, ec);
    if (ec) _canonicalRoot = _root.lexically_normal();
}

std::optional<fs::path> Assets::Resolve(std::string_view relativePath) const {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        Log::Warning("Refused content address \"{}\": {}", relativePath, why);
        return std::nullopt;
    };
    if (relativePath.empty()) return refuse("empty");
    if (relativePath.find('\0') != std::string_view::npos) return refuse("contains NUL");
    if (relativePath.find('\\') != std::string_view::npos) return refuse("contains a backslash");
    fs::path rel{std::string(relativePath)};
    // Joining with an absolute path would replace the root altogether, so this check comes before
    // the join.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return refuse("absolute");
    for (const auto& part : rel)
        if (part == "..") return refuse("leaves the content root");
    std::error_code ec;
    // Symlinks are followed here, which the textual checks above cannot see. The containment test
    // therefore has to use this result and not the plain joined path.
    fs::path full = fs::weakly_canonical(_root / rel, ec);
    if (ec) return refuse("cannot be resolved");
    if (!IsInside(full, _canonicalRoot)) return refuse("leaves the content root");
    return full;
}

std::optional<std::string> Assets::ReadText(std::string_view relativePath) const {
    auto path = Resolve(relativePath);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Log::Warning("Missing content file {}", relativePath);
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::shared_ptr<Texture> Assets::LoadPng(const fs::path& file, const std::string& name) {
    return Texture::FromFile(file.string(), name);
}

std::shared_ptr<Texture> Assets::LoadTexture(std::string_view address) {
    if (auto it = _textures.find(address); it != _textures.end()) return it->second;
    auto path = Resolve("art/" + std::string(address) + ".png");
    if (!path) return nullptr;
    auto texture = LoadPng(*path, std::string(address));
    if (texture) _textures.emplace(std::string(address), texture);
    return texture;
}

std::shared_ptr<Atlas> Assets::LoadAtlas(std::string_view address) {
    if (auto it = _atlases.find(address); it != _atlases.end()) return it->second;
    std::string jsonPath = "art/" + std::string(address) + ".json";
    auto text = ReadText(jsonPath);
    if (!text) return nullptr;
    std::string error;
    auto data = ParseAtlasJson(*text, &error);
    if (!data) {
        Log::Warning("Bad atlas {}: {}", address, error);
        return nullptr;
    }
    // The texture is named relative to the JSON file and must stay inside the root too.
    std::string dir = fs::path(jsonPath).parent_path().generic_string();
    auto pngPath = Resolve(dir + "/" + data->texture);
    if (!pngPath) return nullptr;
    auto texture = LoadPng(*pngPath, std::string(address));
    if (!texture) return nullptr;
    // This texture belongs to the atlas and is not entered in _textures, so LoadTexture for the
    // same picture calls LoadPng again.
    auto atlas = std::make_shared<Atlas>(texture, data->sprites);
    _atlases.emplace(std::string(address), atlas);
    return atlas;
}

std::optional<Sprite> Assets::LoadSprite(std::string_view atlasAddress, std::string_view spriteName) {
    auto atlas = LoadAtlas(atlasAddress);
    if (!atlas) return std::nullopt;
    auto sprite = atlas->Find(spriteName);
    if (!sprite) Log::Warning("Atlas {} has no sprite {}", atlasAddress, spriteName);
    return sprite;
}

void Assets::RegisterAtlas(std::string address, std::shared_ptr<Atlas> atlas) {
    // Replaces an atlas already cached under the address; code still holding the old one keeps it
    // alive through its own pointer.
    _atlases[std::move(address)] = std::move(atlas);
}

void Assets::ClearCache() {
    // Atlases added with RegisterAtlas are dropped as well and have to be registered again, as
    // they were not read from a file.
    _textures.clear();
    _atlases.clear();
}

}  // namespace mahjong
