#pragma once
// Opened fonts by file and pixel size, text measuring and rasterising (SDL_ttf). A missing
// font is logged once and its text is not drawn.
//
// Text that the requested font cannot show (Chinese or Japanese in DejaVu) is drawn with
// the first fallback font that shows all of it; the CJK collections have a face per region,
// and the UI language (SetLanguage) picks which. Wrapped text (maxWidth) breaks at spaces
// and between CJK characters only, and shrinks to fit (engine/TextLayout.h).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/DrawContext.h"
#include "engine/FontLocator.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace mahjong {

struct FontFace {
    // Region faces: a collection whose face is picked by the UI language.
    static constexpr long kByLanguage = -1;

    std::string file;  // found by the font locator
    long index = 0;    // face in a collection (.ttc), or kByLanguage
    bool operator==(const FontFace& other) const { return file == other.file && index == other.index; }
    bool operator<(const FontFace& other) const {
        return std::tie(file, index) < std::tie(other.file, other.index);
    }
};

class Fonts {
public:
    // Wrapped text shrinks down to this share of its size at most.
    static constexpr float kSmallestShrink = 0.35f;

    explicit Fonts(FontLocator locator = FontLocator());
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    FontLocator& Locator() { return _locator; }
    // Whether the font (a face of it) can be found and opened at that size.
    bool Available(const std::string& file, int pixelSize);
    bool Available(const FontFace& face, int pixelSize);
    // The distance between lines of the font at that size in pixels; 0 when it cannot be opened.
    int LineHeight(const std::string& file, int pixelSize);

    // Tried in order for text the requested font cannot show: for a bold font (a file
    // name with "Bold") the bold list first, then the regular one. The defaults are the
    // CJK fonts of the common Linux and Android packages.
    void SetFallbacks(std::vector<FontFace> regular, std::vector<FontFace> bold);
    // The UI language as a table name ("ja", "ko", "zh-Hans", "zh-Hant", "en" ...).
    void SetLanguage(std::string_view language);
    const std::string& LanguageTag() const { return _language; }
    // The face that shows every character of the text: the font itself when it does, else
    // the first fallback that does; none when no installed font does.
    std::optional<FontFace> FaceFor(std::string_view text, const std::string& font);
    bool CanShow(std::string_view text, const std::string& font = TextStyle{}.font) {
        return FaceFor(text, font).has_value();
    }

    // Size of the text block in local units (style.size is the font size in those units).
    Vec2 Measure(const std::string& text, const TextStyle& style);
    // White text on transparent, rendered at pixelSize (smaller when wrapped text shrinks
    // to fit); nullptr when nothing can be drawn.
    std::shared_ptr<Texture> Render(const std::string& text, const TextStyle& style, int pixelSize);

private:
    struct Font;  // an SDL_ttf font, or none when it could not be opened
    friend struct FontsAccess;
    bool EnsureInit();
    // The opened font (its SDL_ttf font is null when it could not be opened).
    Font& Open(const FontFace& face, int pixelSize, bool quiet);
    FontFace Resolved(const FontFace& face) const;
    bool Covers(const FontFace& face, std::string_view text);

    FontLocator _locator;
    std::vector<FontFace> _regular;
    std::vector<FontFace> _bold;
    std::string _language;
    std::map<std::pair<FontFace, int>, std::unique_ptr<Font>> _fonts;
    std::set<std::string> _missing;
    // Characters asked of each face and its answer. A face opened only to answer them is
    // closed again: a CJK face holds megabytes and no text may ever need it.
    struct Coverage {
        bool unavailable = false;  // the face cannot be found or opened
        std::unordered_map<char32_t, bool> provided;
    };
    std::map<FontFace, Coverage> _coverage;
    std::set<FontFace> _announced;
    bool _warnedUncovered = false;
    bool _initialised = false;
    bool _failed = false;
};

// The face of a region collection (Noto Sans CJK: JP, KR, SC, TC) for a UI language.
long CjkRegionFace(std::string_view language);

}  // namespace mahjong
