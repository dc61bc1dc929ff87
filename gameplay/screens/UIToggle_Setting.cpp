/*
 * Writes each flip straight to the variable; the other direction waits for Reload.
 */
#include "gameplay/screens/UIToggle_Setting.h"

namespace mahjong {

UIToggle_Setting::UIToggle_Setting(UIToggle::Ptr toggle, BoolVariable& variable)
    : _toggle(std::move(toggle)), _variable(variable) {
    // Captures this, so the object must stay at one address while the toggle can fire.
    _toggle->onChanged = [this](bool on) { _variable.Value(on); };
    Reload();
}

}  // namespace mahjong
