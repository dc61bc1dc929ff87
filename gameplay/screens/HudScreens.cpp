#include "gameplay/screens/HudScreens.h"

#include <fmt/format.h>

namespace mahjong {

namespace {

constexpr Vec2 kBarButtonSize{200, 150};
constexpr float kBarSpacing = 230;
// Centres of the bars, from the safe area's top and bottom edges (canvas units).
constexpr float kTopBarY = 140;
constexpr float kTopBarHeight = 130;
constexpr float kPowerUpsBarY = 170;
// The counter badges stand 95 units above a bar button's centre.
constexpr float kPowerUpsBarTop = kPowerUpsBarY + 95;
// Clear space between a bar and the board's frame. Tiles stand out above their frame by their
// rims (and a low top row lifts the frame), so the top needs more.
constexpr float kBoardMarginTop = 90;
constexpr float kBoardMarginBottom = 60;
constexpr Vec2 kTutorialPanelSize{900, 220};
constexpr Vec2 kTutorialPanelTopSize{780, 220};
constexpr Vec2 kWinNextLarge{520, 150};
constexpr Vec2 kWinButtonSmall{420, 150};
constexpr float kWinButtonsX = 230;
constexpr float kWinButtonsY = 320;

}  // namespace

// --- gameplay overlay ---

HudGameplayScreen::HudGameplayScreen(ScreenHost& host, GameplayCore& core, HudContext& hud,
                                     PowerUpsContext& powerUps)
    : ShellScreen(host, core.gameplayState), _hud(hud), _powerUps(powerUps) {}

void HudGameplayScreen::Build() {
    const ShellArt& art = _host.Art();
    _topBar = MakePanel(art, "top_bar", {560, kTopBarHeight}, ShellColors::Cream, 40);
    _level = MakeLabel("level", "", 44, ShellColors::Ink, true);
    _level->SetLocalPosition({-120, 0, 0});
    _pairs = MakeLabel("pairs", "", 36, ShellColors::Teal, true);
    _pairs->SetLocalPosition({150, 0, 0});
    _topBar->AddChild(_level);
    _topBar->AddChild(_pairs);
    Anchor(_topBar, {{0.5f, 1}, {0, -kTopBarY}});

    _restart = MakeRoundButton(art, "restart", 110, ShellColors::Teal, "\u21BB");
    _restart->onClick = [this] { _hud.OnRestartButtonClicked(); };
    Anchor(_restart, {{1, 1}, {-90, -kTopBarY}});
    Register("restart", _restart);

    _powerUpsBar = Node::Create("power_ups_bar");
    Anchor(_powerUpsBar, {{0.5f, 0}, {0, kPowerUpsBarY}});

    for (PowerUps powerUp : AllPowerUps) {
        BarButton entry;
        // 34 keeps the longest names ("Shuffle", "Deshacer") on one line.
        entry.button = MakeButton(art, PowerUpName(powerUp), kBarButtonSize, ShellColors::Green, "", 34);
        PowerUpButton& model = *_powerUps.barButtons.at(powerUp);
        entry.button->onClick = [&model] { model.Tap(); };
        entry.counter = MakeLabel("counter", "", 34, ShellColors::White, true);
        entry.counterBadge = MakeBadge(art, "counter_badge", {90, 60}, ShellColors::Red, 30, entry.counter);
        entry.counterBadge->SetLocalPosition({80, 65, 0});
        entry.button->AddChild(entry.counterBadge);
        _powerUpsBar->AddChild(entry.button);
        Register(PowerUpName(powerUp), entry.button);
        _bar[powerUp] = std::move(entry);
    }

    _tutorialPanel = MakePanel(art, "tutorial", kTutorialPanelSize, ShellColors::Cream, 40);
    _tutorialText = MakeLabel("text", "", 36, ShellColors::Ink, false, TextAlign::Center, 840);
    _tutorialPanel->AddChild(_tutorialText);
    PlaceTutorialPanel(false);

    // The board view shows and hides the bars and keeps its frame clear of them.
    _hud.AttachBars(_topBar, _powerUpsBar, kTopBarY + kTopBarHeight / 2 + kBoardMarginTop,
                    kPowerUpsBarTop + kBoardMarginBottom);
}

void HudGameplayScreen::PlaceTutorialPanel(bool overTopBar) {
    // While the power-ups bar is hidden (the first level, the effect-tiles board) the panel
    // takes its place; beside the bar it would cover the board's lowest row, so it covers
    // the top bar instead, clear of the restart button.
    const Vec2 size = overTopBar ? kTutorialPanelTopSize : kTutorialPanelSize;
    ResizePanel(*_tutorialPanel, size, 40);
    if (overTopBar)
        Anchor(_tutorialPanel, {{0.5f, 1}, {-40, -kTopBarY}});
    else
        Anchor(_tutorialPanel, {{0.5f, 0}, {0, kPowerUpsBarY + 20}});
    TextStyle style = _tutorialText->Style();
    style.maxWidth = size.x - 60;
    _tutorialText->SetStyle(style);
}

void HudGameplayScreen::Relabel() {
    for (auto& [powerUp, entry] : _bar)
        entry.button->Label()->SetText(Text(PowerUpName(powerUp)));
}

void HudGameplayScreen::Update() {
    GameplayTopBar& top = _hud.topBar;
    const bool barShown = _hud.ShowsPowerUpsBar();
    if (!_hud.BoardView()) {
        _topBar->SetVisible(top.visible);
        _powerUpsBar->SetVisible(barShown);
    }
    _level->SetText(GameplayTopBar::LevelText(Text("level"), top.levelNumber - 1));
    _pairs->SetText(fmt::format("{} {}", Text("pairs"), top.pairs));

    // The bar in the record's order, centred, without the buttons it does not offer.
    std::vector<std::pair<int, PowerUps>> order;
    for (auto& [powerUp, entry] : _bar) {
        const bool visible = _powerUps.barButtons.at(powerUp)->Visible();
        entry.button->SetVisible(visible);
        if (visible) order.emplace_back(_powerUps.barButtons.at(powerUp)->Order(), powerUp);
    }
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) {
        BarButton& entry = _bar[order[i].second];
        const PowerUpButton& model = *_powerUps.barButtons.at(order[i].second);
        const float x = (static_cast<float>(i) - (static_cast<float>(order.size()) - 1) / 2) * kBarSpacing;
        entry.button->SetLocalPosition({x, 0, 0});
        entry.counter->SetText(model.ShowsCounter() ? model.CounterText() : "+");
        entry.counterBadge->SetVisible(true);
        if (model.Shakes() != entry.shakes) {
            entry.shakes = model.Shakes();
            _host.GetEngine().Tweens().PunchPosition(entry.button, {20, 0, 0}, 0.5f, 10, 1);
        }
    }

    GameplayTutorial& tutorial = _hud.tutorial;
    _tutorialPanel->SetVisible(tutorial.panelShown);
    if (tutorial.panelShown) {
        _tutorialText->SetText(Text(tutorial.panelKey));
        if (barShown != _panelOverTopBar) {
            _panelOverTopBar = barShown;
            PlaceTutorialPanel(barShown);
        }
    }
}

// --- no-moves popup ---

HudNoMovesScreen::HudNoMovesScreen(ScreenHost& host, GameplayCore& core, HudContext& hud,
                                   PowerUpsContext& powerUps)
    : ShellScreen(host, core.noMovesState), _uiSystem(core.uiSystem), _hud(hud), _powerUps(powerUps) {}

void HudNoMovesScreen::Build() {
    const ShellArt& art = _host.Art();
    _panel = MakePanel(art, "no_moves", {880, 1200}, ShellColors::Cream);
    _title = MakeLabel("title", "", 60, ShellColors::Ink, true);
    _title->SetLocalPosition({0, 480, 0});
    _description = MakeLabel("description", "", 36, ShellColors::Muted, false, TextAlign::Center, 760);
    _description->SetLocalPosition({0, 300, 0});
    _panel->AddChild(_title);
    _panel->AddChild(_description);

    auto add = [&](UIButton::Ptr& button, const char* name, Color color, std::function<void()> onClick) {
        button = MakeButton(art, name, {560, 130}, color, "", 48);
        button->onClick = std::move(onClick);
        _panel->AddChild(button);
        Register(name, button);
    };
    add(_shuffle, "shuffle", ShellColors::Green, [this] { _powerUps.noMovesShuffleButton->Tap(); });
    add(_thawShuffle, "shuffle", ShellColors::Sky, [this] { _powerUps.noMovesThawShuffleButton->Tap(); });
    add(_bomb, "bomb", ShellColors::Gold, [this] { _powerUps.noMovesBombButton->Tap(); });
    add(_buy, "buy", ShellColors::Gold, [this] { _hud.shufflePackOffer.Buy(); });
    add(_restart, "restart", ShellColors::Teal, [this] { _hud.noMoves.OnRestartGameButtonClicked(); });
    _restart->SetLocalPosition({0, -480, 0});
    _close = MakeRoundButton(art, "close", 90, ShellColors::Red, "\u2715");
    _close->SetLocalPosition({390, 550, 0});
    _close->onClick = [this] {
        if (_uiSystem.IsCurrent(State())) _uiSystem.Back();
    };
    _panel->AddChild(_close);
    Register("close", _close);
    Anchor(_panel, {{0.5f, 0.5f}, {0, 0}});
}

void HudNoMovesScreen::Activated() {
    // Slides in from above after a second.
    TweenManager& tweens = _host.GetEngine().Tweens();
    _panel->SetLocalPosition({0, 2500, 0});
    tweens.LocalMove(_panel, {0, 0, 0}, 0.5f)->SetDelay(1.0f).SetEase(Ease::OutBack);
}

void HudNoMovesScreen::Relabel() {
    _shuffle->Label()->SetText(Text("shuffle"));
    _thawShuffle->Label()->SetText(Text("shuffle"));
    _bomb->Label()->SetText(Text("bomb"));
    _restart->Label()->SetText(Text(_hud.noMoves.restartKey));
    _buy->Label()->SetText(Format(_hud.shufflePackOffer.Pack().title_key,
                                  {std::to_string(_hud.shufflePackOffer.TitleAmount())}) +
                           "  " + _hud.shufflePackOffer.Pack().price);
}

void HudNoMovesScreen::Update() {
    const NoMovesPopup& popup = _hud.noMoves;
    _title->SetText(Text(popup.titleKey));
    _description->SetVisible(popup.showsDescription);
    _description->SetText(Text(popup.descriptionKey));
    _shuffle->SetVisible(popup.showsShuffle);
    _thawShuffle->SetVisible(popup.showsThawShuffle);
    _shuffle->SetLocalPosition({0, popup.shuffleY + 300, 0});
    _thawShuffle->SetLocalPosition({0, popup.shuffleY + 300, 0});
    _bomb->SetVisible(popup.showsBomb);
    _bomb->SetLocalPosition({0, -145, 0});
    _buy->SetVisible(popup.showsBuyOffer);
    _buy->SetLocalPosition({0, -300, 0});
    _buy->SetInteractable(_hud.shufflePackOffer.buttonEnabled);
    _close->SetVisible(popup.showsClose);
    if (popup.showsBuyOffer)
        _hud.shufflePackOffer.Show();
    else
        _hud.shufflePackOffer.Hide();
}

// --- win screen ---

HudWinScreen::HudWinScreen(ScreenHost& host, GameplayCore& core, HudContext& hud)
    : ShellScreen(host, core.winState), _hud(hud) {}

void HudWinScreen::Build() {
    const ShellArt& art = _host.Art();
    // A tap anywhere hurries the sequence to its end; the buttons lie above it.
    _hurry = UIButton::Create("hurry", std::nullopt, {4000, 4000});
    _hurry->onClick = [this] { _hud.win.SetFinalState(); };
    _hurry->Background()->SetVisible(false);  // only its collider: the backdrop shows through
    Anchor(_hurry, {{0.5f, 0.5f}, {0, 0}});
    Node::Ptr ribbon = MakePanel(art, "ribbon", {760, 170}, ShellColors::Gold, 60);
    _title = MakeLabel("title", "", 72, ShellColors::White, true);
    ribbon->AddChild(_title);
    Anchor(ribbon, {{0.5f, 1}, {0, -420}});
    _quote = MakeLabel("quote", "", 44, ShellColors::Ink, false, TextAlign::Center, 820);
    Anchor(_quote, {{0.5f, 0.5f}, {0, 60}});
    _next = MakeButton(art, "next", kWinNextLarge, ShellColors::Green, "", 56);
    _next->onClick = [this] { _hud.win.OnNextClicked(); };
    Anchor(_next, {{0.5f, 0}, {0, kWinButtonsY}});
    Register("next", _next);
    _multiply = MakeButton(art, "multiply", kWinButtonSmall, ShellColors::Gold, "", 56);
    _multiply->onClick = [this] { _hud.win.OnMultiplyClicked(); };
    Anchor(_multiply, {{0.5f, 0}, {-kWinButtonsX, kWinButtonsY}});
    Register("multiply", _multiply);
}

void HudWinScreen::Relabel() {
    const WinScreen& win = _hud.win;
    _title->SetText(Text("well_done"));
    const char* next = win.nextButton == WinScreen::NextButton::Grove       ? "harmony_grove"
                       : win.nextButton == WinScreen::NextButton::Adventure ? "adventure"
                                                                            : "next";
    const Vec2 size = win.nextButtonsLarge ? kWinNextLarge : kWinButtonSmall;
    SetFittedText(*_next->Label(), Text(next), 56, size.x - 60);
    SetFittedText(*_multiply->Label(), Format("multiply_tiles", {std::to_string(win.offerMultiplier)}), 56,
                  kWinButtonSmall.x - 60);
    _labelled = {win.nextButton, win.nextButtonsLarge, win.offerMultiplier};
}

void HudWinScreen::Update() {
    const WinScreen& win = _hud.win;
    _quote->SetText(Text(win.quoteKey));
    _quote->SetVisible(win.step >= WinScreen::Step::Quote);
    _multiply->SetVisible(win.offerShown && win.step >= WinScreen::Step::BottomButtons);

    // The large next button stands alone; the small one sits beside the offer.
    if (std::make_tuple(win.nextButton, win.nextButtonsLarge, win.offerMultiplier) != _labelled) {
        _next->SetSize(win.nextButtonsLarge ? kWinNextLarge : kWinButtonSmall);
        Anchor(_next, {{0.5f, 0}, {win.nextButtonsLarge ? 0 : kWinButtonsX, kWinButtonsY}});
        Relabel();
    }
    if (win.buttonsShown && !_next->Visible()) {
        _next->SetVisible(true);
        if (win.buttonsFadeSeconds > 0) {
            _next->SetAlpha(0);
            _host.GetEngine().Tweens().Fade(_next, 1, win.buttonsFadeSeconds);
        } else {
            _next->SetAlpha(1);
        }
    }
    if (!win.buttonsShown) _next->SetVisible(false);
    _next->SetInteractable(win.buttonsClickable);
}

}  // namespace mahjong
