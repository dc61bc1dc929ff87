#pragma once
// The settings a first-time player starts with.
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct SettingsDefaultsData {
    bool sounds = false;
    bool music = false;
    bool vibrations = false;
    bool highlight_free_tiles = false;
    bool auto_complete = false;
    bool drag_and_drop = false;
};
MAHJONG_JSON_RECORD(SettingsDefaultsData, sounds, music, vibrations, highlight_free_tiles, auto_complete,
                    drag_and_drop)

}  // namespace mahjong
