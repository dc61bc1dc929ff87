/*
 * Chooses a font face that can show a given text, opens it at the needed size and renders the text
 * to a surface or texture. FaceFor tests the requested font and then the fallback lists through
 * Covers, and RenderSurface opens the chosen face through Open and fits the lines when wrapping is
 * needed. Open fonts, glyph answers and failures are cached in the Fonts object under the resolved
 * face, so a language change needs no clearing. SDL_ttf starts on first use, and the destructor
 * closes the fonts before shutting it down.
 */
#include "engine/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/SdlInternal.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/TextLayout.h"

namespace mahjong {

// Does not close its handle; ~Fonts does that for the whole cache. A null handle records that
// opening failed.
struct Fonts::Font {
    TTF_Font* ttf = nullptr;
};

namespace {

// Coverage is the same at every size: one small instance of each face answers it.
constexpr int kCoverageSize = 16;

// The match is case-sensitive: "DejaVuSans-Bold.ttf" counts as bold, a name with "bold" does not.
// It decides whether FaceFor tries the bold fallbacks first.
bool IsBold(const std::string& file) {
    return file.find("Bold") != std::string::npos;
}

int WrapAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

// Tags are compared whole, so any other language, or none, gets face 0, the Japanese one.
long CjkRegionFace(std::string_view language) {
    // Face order of the Noto Sans CJK collections: JP, KR, SC, TC, HK.
    if (language == "ko") return 1;
    if (language == "zh" || language == "zh-Hans") return 2;
    if (language == "zh-Hant") return 3;
    return 0;
}

// List order is preference order, since FaceFor takes the first face that covers the text. Only
// the collections marked kByLanguage hold regional variants to choose from; the other entries use
// face 0.
Fonts::Fonts(FontLocator locator) : _locator(std::move(locator)) {
    // Debian and Ubuntu (fonts-noto-cjk, fonts-wqy-microhei, fonts-wqy-zenhei,
    // fonts-droid-fallback) and Android's system fonts.
    std::vector<FontFace> cjk{{"NotoSansCJK-Regular.ttc", FontFace::kByLanguage},
                              {"NotoSansCJKsc-Regular.otf", 0},
                              {"wqy-microhei.ttc", 0},
                              {"wqy-zenhei.ttc", 0},
                              {"DroidSansFallbackFull.ttf", 0},
                              {"DejaVuSans.ttf", 0}};
    std::vector<FontFace> cjkBold{{"NotoSansCJK-Bold.ttc", FontFace::kByLanguage},
                                  {"NotoSansCJKsc-Bold.otf", 0},
                                  {"DejaVuSans-Bold.ttf", 0}};
    SetFallbacks(std::move(cjk), std::move(cjkBold));
}

Fonts::~Fonts() {
    // Fonts must be closed while SDL_ttf is still running, so this loop comes before TTF_Quit.
    for (auto& [key, font] : _fonts)
        if (font->ttf) TTF_CloseFont(font->ttf);
    if (_initialised) TTF_Quit();
}

bool Fonts::EnsureInit() {
    if (_initialised) return true;
    // A failed start is remembered: later calls return quietly instead of retrying and logging for
    // every text.
    if (_failed) return false;
    if (TTF_Init() != 0) {
        Log::Error("Text is disabled: {}", TTF_GetError());
        _failed = true;
        return false;
    }
    _initialised = true;
    return true;
}

void Fonts::SetFallbacks(std::vector<FontFace> regular, std::vector<FontFace> bold) {
    _regular = std::move(regular);
    _bold = std::move(bold);
}

void Fonts::SetLanguage(std::string_view language) {
    _language = std::string(language);
}

// Turns the kByLanguage marker into a real face number: for "zh-Hant" the Noto collection becomes
// face 3. Caches must use the result, or text would keep the previous language's glyph shapes.
FontFace Fonts::Resolved(const FontFace& face) const {
    if (face.index != FontFace::kByLanguage) return face;
    return {face.file, CjkRegionFace(_language)};
}

// Returns the cached font for a face and size, opening it on first request. The result may hold a
// null handle, so callers check ttf. When SDL_ttf cannot start, the shared empty font is returned
// and nothing is cached.
Fonts::Font& Fonts::Open(const FontFace& wanted, int pixelSize, bool quiet) {
    static Font none;
    if (!EnsureInit()) return none;
    const FontFace face = Resolved(wanted);
    // Clamping before the key is built lets sizes 1 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(face, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return *it->second;
    TTF_Font* font = nullptr;
    if (auto path = _locator.Find(face.file)) {
        font = TTF_OpenFontIndex(path->string().c_str(), pixelSize, face.index);
        // insert reports true only for a file not yet in _missing, so a problem is logged once per
        // file, not once per size.
        if (!font && _missing.insert(face.file).second)
            Log::Error("Could not open font {} (face {}): {}", face.file, face.index, TTF_GetError());
    } else if (!quiet && _missing.insert(face.file).second) {
        Log::Error("Font {} not found (set {} to its folder)", face.file, FontLocator::kEnvironmentVariable);
    }
    // Failures are stored too, so the same face and size is not searched for again.
    auto& slot = _fonts[key];
    slot = std::make_unique<Font>(Font{font});
    return *slot;
}

bool Fonts::Available(const std::string& file, int pixelSize) {
    return Available(FontFace{file, 0}, pixelSize);
}

bool Fonts::Available(const FontFace& face, int pixelSize) {
    return Open(face, pixelSize, false).ttf != nullptr;
}

int Fonts::LineHeight(const std::string& file, int pixelSize) {
    TTF_Font* font = Open({file, 0}, pixelSize, false).ttf;
    return font ? TTF_FontLineSkip(font) : 0;
}

// Tells whether the face has a glyph for every visible character, stopping at the first gap.
// Answers are kept per character, so repeated text needs no font access. A face that could not be
// opened stays marked unavailable for the life of this object.
bool Fonts::Covers(const FontFace& face, std::string_view text) {
    const FontFace resolved = Resolved(face);
    Coverage& coverage = _coverage[resolved];
    if (coverage.unavailable) return false;
    TTF_Font* font = nullptr;
    TTF_Font* opened = nullptr;
    bool covered = true;
    for (char32_t c : DecodeUtf8(text)) {
        // Control characters, the space and the ideographic space need no glyph. Text made only of
        // these, or empty text, counts as covered without opening the font, unless the face is
        // already marked unavailable.
        if (c < 0x20 || c == ' ' || c == 0x3000) continue;
        auto known = coverage.provided.find(c);
        if (known == coverage.provided.end()) {
            // Coverage is the same at every size: any open size answers, else a small one
            // opened for the question.
            for (auto it = _fonts.lower_bound({resolved, 0});
                 !font && it != _fonts.end() && it->first.first == resolved; ++it)
                font = it->second->ttf;
            // This runs at most once per call, since font then stays set for the remaining
            // characters.
            if (!font && EnsureInit())
                if (auto path = _locator.Find(resolved.file))
                    font = opened = TTF_OpenFontIndex(path->string().c_str(), kCoverageSize, resolved.index);
            if (!font) {
                coverage.unavailable = true;
                covered = false;
                break;
            }
            known =
                coverage.provided.emplace(c, TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0).first;
        }
        if (!known->second) {
            covered = false;
            break;
        }
    }
    // Only the temporary instance is closed; one found in _fonts still belongs to the cache.
    if (opened) TTF_CloseFont(opened);
    return covered;
}

// Returns the requested font if it covers the whole text, else the first fallback that does. One
// face serves the entire string, so mixed text needs a face that has all its characters. A bold
// request tries the bold list, then settles for a regular face.
std::optional<FontFace> Fonts::FaceFor(std::string_view text, const std::string& font) {
    const FontFace requested{font, 0};
    if (Covers(requested, text)) return requested;
    const auto tryList = [&](const std::vector<FontFace>& list) -> std::optional<FontFace> {
        for (const FontFace& face : list) {
            if (face.file == font || !Covers(face, text)) continue;
            const FontFace resolved = Resolved(face);
            // The switch is logged once per resolved face, not for every text that uses it.
            if (_announced.insert(resolved).second) {
                auto path = _locator.Find(resolved.file);
                Log::Info("Text that {} cannot show uses {} (face {})", font,
                          path ? path->string() : resolved.file, resolved.index);
            }
            return resolved;
        }
        return std::nullopt;
    };
    if (IsBold(font))
        if (auto face = tryList(_bold)) return face;
    if (auto face = tryList(_regular)) return face;
    if (!_warnedUncovered) {
        _warnedUncovered = true;
        Log::Warning(
            "No installed font shows \"{}\": install fonts-noto-cjk (or fonts-wqy-microhei), or put a "
            "font in {}",
            text, FontLocator::kEnvironmentVariable);
    }
    return std::nullopt;
}

struct FontsAccess {
    static TTF_Font* Get(Fonts& f, const FontFace& face, int pixelSize) {
        return f.Open(face, pixelSize, false).ttf;
    }

    // The caller frees the surface; nullptr when nothing can be drawn.
    static SDL_Surface* RenderSurface(Fonts& f, const std::string& text, const TextStyle& style,
                                      int pixelSize) {
        if (text.empty()) return nullptr;
        // When no face covers the text, the requested font draws it anyway, with whatever glyphs
        // it has.
        const FontFace face = f.FaceFor(text, style.font).value_or(FontFace{style.font, 0});
        TTF_Font* font = Get(f, face, pixelSize);
        if (!font) return nullptr;
        SDL_Color white{255, 255, 255, 255};
        // Style limits are in style units and are scaled to the rendered size: size 20 drawn at 40
        // pixels gives 2, so a maxWidth of 100 wraps at 200 pixels. The lower bound avoids
        // dividing by zero.
        const float scale = static_cast<float>(pixelSize) / std::max(style.size, 0.01f);
        // A real limit stays at least one pixel, because 0 means no wrapping. The height limit
        // counts only together with a width limit.
        const float wrap = style.maxWidth > 0 ? std::max(1.0f, style.maxWidth * scale) : 0;
        const float height = wrap > 0 && style.maxHeight > 0 ? style.maxHeight * scale : 0;
        SDL_Surface* s = nullptr;
        if (wrap <= 0 && text.find('\n') == std::string::npos) {
            s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
        } else {
            // FitText may try several sizes; each is opened through the cache. A line that cannot
            // be measured counts as zero wide.
            const auto measure = [&](int px, std::string_view line) {
                TTF_Font* sized = Get(f, face, px);
                int w = 0, h = 0;
                if (!sized || TTF_SizeUTF8(sized, std::string(line).c_str(), &w, &h) != 0) return 0.0f;
                return static_cast<float>(w);
            };
            const auto lineHeight = [&](int px) {
                TTF_Font* sized = Get(f, face, px);
                return sized ? static_cast<float>(TTF_FontLineSkip(sized)) : 0.0f;
            };
            // The floor of 4 matches the smallest size Open accepts; below it, a smaller request
            // would still measure as 4.
            const int smallest =
                std::max(4, static_cast<int>(std::lround(pixelSize * Fonts::kSmallestShrink)));
            const FittedText fitted = FitText(text, pixelSize, wrap, height, measure, lineHeight, smallest);
            // Fitting may have settled on a smaller size, so the font is fetched again before
            // drawing.
            font = Get(f, face, fitted.pixelSize);
            if (!font) return nullptr;
            const std::string joined = JoinLines(fitted.lines);
            if (fitted.lines.size() <= 1) {
                s = joined.empty() ? nullptr : TTF_RenderUTF8_Blended(font, joined.c_str(), white);
            } else {
                // Lines are broken already: SDL_ttf breaks only at the "\n"s (wrap length 0).
                TTF_SetFontWrappedAlign(font, WrapAlign(style.align));
                s = TTF_RenderUTF8_Blended_Wrapped(font, joined.c_str(), white, 0);
            }
        }
        if (!s) Log::Warning("Could not render text: {}", TTF_GetError());
        return s;
    }
};

std::shared_ptr<Texture> Fonts::Render(const std::string& text, const TextStyle& style, int pixelSize) {
    return sdl::TextureFromSurface(FontsAccess::RenderSurface(*this, text, style, pixelSize), "text");
}

// Renders the text and reads the surface's size, so measuring follows the same fallback, wrapping
// and shrinking as drawing. The size is rounded to whole pixels and the result scaled back: at
// 20.4 the text is drawn at 20, and a width of 100 becomes 102.
Vec2 Fonts::Measure(const std::string& text, const TextStyle& style) {
    int px = std::max(1, static_cast<int>(std::lround(style.size)));
    SDL_Surface* s = FontsAccess::RenderSurface(*this, text, style, px);
    if (!s) return {};
    Vec2 size{static_cast<float>(s->w) * style.size / static_cast<float>(px),
              static_cast<float>(s->h) * style.size / static_cast<float>(px)};
    SDL_FreeSurface(s);
    return size;
}

}  // namespace mahjong
