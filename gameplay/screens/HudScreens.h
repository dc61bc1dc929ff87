#pragma once
// The views of the screens around the board, on the shell's screen host: the gameplay
// overlay (top bar, restart, power-up bar, tutorial panel), the no-moves popup and the win
// screen. Each reads its model every frame while shown; buttons are registered by name
// for scripts: "hint", "undo", "shuffle", "bomb", "restart", "next", "close", "buy".
#include <map>
#include <tuple>

#include "gameplay/hud/HudContext.h"
#include "gameplay/screens/ShellScreen.h"

namespace mahjong {

class HudGameplayScreen final : public ShellScreen {
public:
    HudGameplayScreen(ScreenHost& host, GameplayCore& core, HudContext& hud, PowerUpsContext& powerUps);

protected:
    void Build() override;
    void Relabel() override;
    void Update() override;

private:
    void PlaceTutorialPanel(bool overTopBar);

    struct BarButton {
        UIButton::Ptr button;
        UILabel::Ptr counter;
        Node::Ptr counterBadge;
        int shakes = 0;
    };
    HudContext& _hud;
    PowerUpsContext& _powerUps;
    UILabel::Ptr _level;
    UILabel::Ptr _pairs;
    Node::Ptr _topBar;
    Node::Ptr _powerUpsBar;
    UIButton::Ptr _restart;
    Node::Ptr _tutorialPanel;
    UILabel::Ptr _tutorialText;
    bool _panelOverTopBar = false;
    std::map<PowerUps, BarButton> _bar;
};

class HudNoMovesScreen final : public ShellScreen {
public:
    HudNoMovesScreen(ScreenHost& host, GameplayCore& core, HudContext& hud, PowerUpsContext& powerUps);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;
    void Update() override;

private:
    UISystem& _uiSystem;
    HudContext& _hud;
    PowerUpsContext& _powerUps;
    Node::Ptr _panel;
    UILabel::Ptr _title;
    UILabel::Ptr _description;
    UIButton::Ptr _shuffle;
    UIButton::Ptr _thawShuffle;
    UIButton::Ptr _bomb;
    UIButton::Ptr _buy;
    UIButton::Ptr _restart;
    UIButton::Ptr _close;
};

class HudWinScreen final : public ShellScreen {
public:
    HudWinScreen(ScreenHost& host, GameplayCore& core, HudContext& hud);

protected:
    void Build() override;
    void Relabel() override;
    void Update() override;

private:
    HudContext& _hud;
    UIButton::Ptr _hurry;
    UILabel::Ptr _title;
    UILabel::Ptr _quote;
    UIButton::Ptr _next;
    UIButton::Ptr _multiply;
    // What the labels and the next button's form were last made for.
    std::tuple<WinScreen::NextButton, bool, int> _labelled{WinScreen::NextButton::Play, true, 0};
};

// The three views, built on a host: `HudViews views(host, core, hud, powerUps);` before
// host.Enable().
struct HudViews {
    HudViews(ScreenHost& host, GameplayCore& core, HudContext& hud, PowerUpsContext& powerUps)
        : gameplay(host, core, hud, powerUps), noMoves(host, core, hud, powerUps), win(host, core, hud) {
        host.Add(gameplay);
        host.Add(noMoves);
        host.Add(win);
    }
    HudGameplayScreen gameplay;
    HudNoMovesScreen noMoves;
    HudWinScreen win;
};

}  // namespace mahjong
