#pragma once
// Opened fonts by file and pixel size, text measuring and rasterising (SDL_ttf). A missing
// font is logged once and its text is not drawn.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/DrawContext.h"
#include "engine/FontLocator.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace mahjong {

class Fonts {
public:
    explicit Fonts(FontLocator locator = FontLocator());
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    FontLocator& Locator() { return _locator; }
    // Whether the font can be found and opened at that size.
    bool Available(const std::string& file, int pixelSize);
    // Size of the text block in local units (style.size is the font size in those units).
    Vec2 Measure(const std::string& text, const TextStyle& style);
    // White text on transparent, rendered at pixelSize; nullptr when nothing can be drawn.
    std::shared_ptr<Texture> Render(const std::string& text, const TextStyle& style, int pixelSize);

private:
    struct Font;  // an SDL_ttf font, or none when it could not be opened
    friend struct FontsAccess;
    bool EnsureInit();

    FontLocator _locator;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> _fonts;
    std::set<std::string> _missing;
    bool _initialised = false;
    bool _failed = false;
};

}  // namespace mahjong
