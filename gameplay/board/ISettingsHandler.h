#pragma once
// The player settings as the board controller reads them.
#include <cstdint>

namespace mahjong {

// Values are saved and configured; they must never change.
enum class Settings : int32_t {
    Sounds = 0,
    Music = 1,
    Vibrations = 2,
    HighlightFreeTiles = 3,
    AutoComplete = 4,
    DragAndDrop = 5,
};

class ISettingsHandler {
public:
    virtual ~ISettingsHandler() = default;
    virtual bool GetValue(Settings setting) const = 0;
};

}  // namespace mahjong
