/*
 * Keeps the settings in one array indexed by the numeric value of Settings, so reads by GetValue
 * and changes through Variable reach the same saved variable.
 */
#pragma once
// The player settings as six saved bool variables, one per setting, starting from the
// first-launch defaults.
#include <array>
#include <string>

#include "app/config/SettingsDefaultsData.h"
#include "app/variables/ValueVariables.h"
#include "gameplay/board/ISettingsHandler.h"

namespace mahjong {

class SettingsVariablesHandler final : public ISettingsHandler {
public:
    // The entries must stay in the order of the Settings values, because nothing else ties a key
    // to its setting: DragAndDrop is 5 and so must be the sixth entry.
    SettingsVariablesHandler(Dispatcher& dispatcher, const SettingsDefaultsData& defaults)
        : _variables{{
              {dispatcher, "Settings_Sounds", defaults.sounds},
              {dispatcher, "Settings_Music", defaults.music},
              {dispatcher, "Settings_Vibrations", defaults.vibrations},
              {dispatcher, "Settings_HighlightFreeTiles", defaults.highlight_free_tiles},
              {dispatcher, "Settings_AutoComplete", defaults.auto_complete},
              {dispatcher, "Settings_DragAndDrop", defaults.drag_and_drop},
          }} {}

    bool GetValue(Settings setting) const override { return Variable(setting).Value(); }
    // The index is not range-checked, so a new Settings value needs its own array entry first.
    BoolVariable& Variable(Settings setting) { return _variables[static_cast<size_t>(setting)]; }
    const BoolVariable& Variable(Settings setting) const { return _variables[static_cast<size_t>(setting)]; }
    std::array<BoolVariable, 6>& Variables() { return _variables; }

private:
    std::array<BoolVariable, 6> _variables;
};

}  // namespace mahjong
