#pragma once
// The pause popup over a board: resume, settings, themes and home. Settings and themes open
// over it, so going back from them returns here; home leaves the board as it stands (it is
// saved with every move) for home's play button to bring back.
#include "gameplay/screens/ShellScreen.h"

namespace mahjong {

class UIBehaviour_Pause final : public ShellScreen {
public:
    struct Wiring {
        UIStateBase& homeState;
        UIStateBase& settingsState;
        UIStateBase& themesState;
    };

    UIBehaviour_Pause(ScreenHost& host, UIStateBase& state, Wiring wiring);

    void OnResume();

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    struct Entry {
        const char* name;
        const char* labelKey;
        UIButton::Ptr button;
    };

    Wiring _w;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    std::vector<Entry> _entries;
};

}  // namespace mahjong
