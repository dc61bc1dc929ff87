#pragma once
// Content by address. Every address is relative to the content root; an address that would
// leave it (absolute, "..", a symlink pointing outside) is refused and logged. Atlases and
// textures live under art/: "tiles/tiles_assets_0" is art/tiles/tiles_assets_0.{json,png}.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Atlas.h"
#include "engine/Texture.h"

namespace mahjong {

class Assets {
public:
    explicit Assets(std::filesystem::path contentRoot);

    const std::filesystem::path& ContentRoot() const { return _root; }

    // The file a relative path names, when it stays inside the root (it need not exist).
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;
    std::optional<std::string> ReadText(std::string_view relativePath) const;

    // Cached by address; nullptr (logged) when missing or malformed.
    std::shared_ptr<Texture> LoadTexture(std::string_view address);
    std::shared_ptr<Atlas> LoadAtlas(std::string_view address);
    std::optional<Sprite> LoadSprite(std::string_view atlasAddress, std::string_view spriteName);

    // Art made at run time, found by LoadAtlas under this address.
    void RegisterAtlas(std::string address, std::shared_ptr<Atlas> atlas);
    void ClearCache();

private:
    std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file, const std::string& name);

    std::filesystem::path _root;
    std::filesystem::path _canonicalRoot;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, std::shared_ptr<Atlas>, std::less<>> _atlases;
};

}  // namespace mahjong
