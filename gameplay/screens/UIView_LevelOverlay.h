#pragma once
// Test tools: the level's id, difficulty, seed, tile scheme and tile count over the
// gameplay screen, while the overlay switch is on.
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/shell/IShellGameFlow.h"

namespace mahjong {

class UIView_LevelOverlay final : public ShellScreen {
public:
    UIView_LevelOverlay(ScreenHost& host, UIStateBase& gameplayState, IShellGameFlow& gameFlow,
                        BoolVariable& levelOverlayVariable);

    // The overlay's text for a board (developer text, not localized).
    static std::string Describe(const BoardData& board);
    const UILabel::Ptr& Label() const { return _text; }

protected:
    void Build() override;
    void Update() override;

private:
    IShellGameFlow& _gameFlow;
    BoolVariable& _levelOverlayVariable;
    Node::Ptr _panel;
    UILabel::Ptr _text;
};

}  // namespace mahjong
