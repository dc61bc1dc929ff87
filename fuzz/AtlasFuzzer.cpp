// A sprite atlas description (art/<address>.json), then the atlas the assets build from it
// over a texture of its own and the sprite look-ups the views make.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Atlas.h"
#include "engine/Texture.h"
#include "fuzz/FuzzCommon.h"

using namespace mahjong;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Grow(fuzz::AsText(data, size));
    std::optional<AtlasData> parsed = ParseAtlasJson(text);
    if (!parsed) return 0;
    static const std::shared_ptr<Texture> texture = Texture::Solid(256, 256, 0xffffffffu, "fuzz");
    const Atlas atlas(texture, parsed->sprites);
    for (const auto& [name, rect] : parsed->sprites) {
        if (std::optional<Sprite> sprite = atlas.Find(name)) {
            if (!sprite->Valid() || sprite->rect.x + sprite->rect.w > texture->Width()) __builtin_trap();
            sprite->PixelSize();
            sprite->rect.border.Any();
        }
    }
    return 0;
}
