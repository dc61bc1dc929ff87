// A localization table (localization/<language>.json), then what the screens do with its
// texts: look-ups, formatting with arguments, the inline sprite tags of one-line labels and
// the line breaking and fitting of wrapped labels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DrawContext.h"
#include "engine/Localization.h"
#include "engine/TextLayout.h"
#include "fuzz/FuzzCommon.h"

using namespace mahjong;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string grown = fuzz::Grow(fuzz::AsText(data, size));
    const std::string_view text = grown;
    Localization localization;
    if (!localization.LoadFromText("en", text)) return 0;
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) __builtin_trap();  // loaded, so it was an object
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string value = localization.Get(it.key());
        localization.Format(it.key(), 12, "two", 3.5);
        Localization::FormatIndexed(value, {});
        SplitInlineSprites(value);
        // Breaking and fitting lose nothing but spaces, and stay within their sizes.
        const auto measure = [](int px, std::string_view line) {
            return static_cast<float>(DecodeUtf8(line).size()) * static_cast<float>(px) / 2;
        };
        const FittedText fitted = FitText(
            value, 20, 60, 50, measure, [](int px) { return px * 1.2f; }, 4);
        if (fitted.pixelSize < 4 || fitted.pixelSize > 20) __builtin_trap();
        const auto printing = [](std::string_view t) {
            std::u32string out;
            for (char32_t c : DecodeUtf8(t))
                if (c != ' ' && c != '\t' && c != '\n' && c != 0x3000) out += c;
            return out;
        };
        if (printing(JoinLines(fitted.lines)) != printing(value)) __builtin_trap();
    }
    localization.Get("missing.key");
    return 0;
}
