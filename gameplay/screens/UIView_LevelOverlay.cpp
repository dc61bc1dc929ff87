/*
 * Shows facts about the current board in a panel at the left edge. Build makes the panel with an
 * empty label; Update polls the switch and the game flow and rewrites the text while shown, so a
 * new board needs no notification.
 */
#include "gameplay/screens/UIView_LevelOverlay.h"

#include "board/BoardData.h"
#include "engine/Localization.h"

namespace mahjong {

UIView_LevelOverlay::UIView_LevelOverlay(ScreenHost& host, UIStateBase& gameplayState,
                                         IShellGameFlow& gameFlow, BoolVariable& levelOverlayVariable)
    : ShellScreen(host, gameplayState), _gameFlow(gameFlow), _levelOverlayVariable(levelOverlayVariable) {}

std::string UIView_LevelOverlay::Describe(const BoardData& board) {
    const std::vector<std::string> lines = {
        "Level ID\n" + board.Id,
        Localization::FormatIndexed("Difficulty\n{0}", {ToString(board.Difficulty)}),
        Localization::FormatIndexed("Seed\n{0}", {std::to_string(board.Seed)}),
        Localization::FormatIndexed("Tiles Scheme\n{0}", {std::to_string(board.TilesScheme)}),
        Localization::FormatIndexed("Tiles\n{0}", {std::to_string(board.BoardTiles().size())}),
    };
    std::string text;
    // Entries are joined by a newline with none before the first; each is a title line and a value
    // line.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void UIView_LevelOverlay::Build() {
    _panel = MakeRounded(_host.Art(), "level_overlay", {300, 560}, Color(0.05f, 0.08f, 0.1f, 0.6f), 28);
    _text = MakeLabel("text", "", 30, ShellColors::White, false, TextAlign::Center, 280);
    _panel->AddChild(_text);
    Anchor(_panel, {{0, 0.5f}, {170, 0}});
}

void UIView_LevelOverlay::Update() {
    const BoardData* board = _gameFlow.CurrentBoard();
    // Without a board the panel hides even with the switch on, which also guards the dereference
    // below.
    const bool shown = _levelOverlayVariable.Value() && board != nullptr;
    _panel->SetVisible(shown);
    if (shown) _text->SetText(Describe(*board));
}

}  // namespace mahjong
