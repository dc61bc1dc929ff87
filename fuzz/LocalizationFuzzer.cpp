// A localization table (localization/<language>.json), then what the screens do with its
// texts: look-ups, formatting with arguments and the inline sprite tags of one-line labels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DrawContext.h"
#include "engine/Localization.h"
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
    }
    localization.Get("missing.key");
    return 0;
}
