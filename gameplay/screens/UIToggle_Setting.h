#pragma once
// A settings switch bound to its variable: shows the value when its screen is shown and
// writes the variable when the player flips it.
#include "app/variables/ValueVariables.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {

class UIToggle_Setting {
public:
    UIToggle_Setting(UIToggle::Ptr toggle, BoolVariable& variable);

    void Reload() { _toggle->SetOn(_variable.Value()); }
    const UIToggle::Ptr& Toggle() const { return _toggle; }
    BoolVariable& Variable() { return _variable; }

private:
    UIToggle::Ptr _toggle;
    BoolVariable& _variable;
};

}  // namespace mahjong
