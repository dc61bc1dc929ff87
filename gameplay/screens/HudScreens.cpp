#include "gameplay/screens/HudScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mahjong {

namespace {

constexpr Vec2 kBarButtonSize{200, 150};
constexpr float kBarSpacing = 230;
// Centres of the bars, from the safe area's top and bottom edges (canvas units).
constexpr float kTopBarY = 140;
constexpr float kTopBarHeight = 130;
constexpr float kLevelFadeSeconds = 0.3f;
constexpr float kPowerUpsBarY = 170;
// The counter badges stand 95 units above a bar button's centre.
constexpr float kPowerUpsBarTop = kPowerUpsBarY + 95;
// Clear space between a bar and the board's frame. Tiles stand out above their frame by their
// rims (and a low top row lifts the frame), so the top needs more.
constexpr float kBoardMarginTop = 90;
constexpr float kBoardMarginBottom = 60;
constexpr Vec2 kTutorialPanelSize{900, 220};
constexpr Vec2 kTutorialPanelTopSize{780, 220};
constexpr float kNoMovesWidth = 860;
constexpr float kNoMovesButtonWidth = 600;
// The card's lower edge, above the safe area's bottom: clear of the power-ups bar's
// buttons but below the board's middle.
constexpr float kNoMovesBottom = 40;
// Or its upper edge, below the safe area's top: under the top bar.
constexpr float kNoMovesTop = 250;
constexpr Vec2 kWinNextLarge{520, 150};
constexpr Vec2 kWinButtonSmall{420, 150};
constexpr float kWinButtonsX = 230;
constexpr float kWinButtonsY = 320;
constexpr Vec2 kProgressBarSize{640, 70};

}  // namespace

// --- gameplay overlay ---

namespace {
// Glyphs of DejaVu Sans for the power-ups: a light bulb's stand-in, an arrow back, crossed
// arrows, a burst.
const char* PowerUpGlyph(PowerUps powerUp) {
    switch (powerUp) {
        case PowerUps::Hint:
            return "?";
        case PowerUps::Undo:
            return "\u21B6";
        case PowerUps::Shuffle:
            return "\u21C4";
        case PowerUps::Bomb:
            return "\u2739";
    }
    return "";
}
constexpr const char* kAdIconTag = "<sprite name=\"ad\">";
}  // namespace

HudGameplayScreen::HudGameplayScreen(ScreenHost& host, GameplayCore& core, HudContext& hud,
                                     PowerUpsContext& powerUps, UIStateBase& pauseState)
    : ShellScreen(host, core.gameplayState), _hud(hud), _powerUps(powerUps), _pauseState(pauseState) {}

void HudGameplayScreen::Build() {
    const ShellArt& art = _host.Art();
    _topBar = MakePanel(art, "top_bar", {560, kTopBarHeight}, ShellColors::Cream, 40);
    _level = MakeLabel("level", "", 44, ShellColors::Ink, true);
    _level->SetLocalPosition({-110, 0, 0});
    _pairs = MakeLabel("pairs", "", 46, ShellColors::Teal, true);
    _pairs->SetLocalPosition({160, -14, 0});
    _pairsCaption = MakeLabel("pairs_caption", "", 26, ShellColors::Muted, true);
    _pairsCaption->SetLocalPosition({160, 32, 0});
    _topBar->AddChild(_level);
    _topBar->AddChild(_pairs);
    _topBar->AddChild(_pairsCaption);
    _dailyProgress = MakeLabel("daily_progress", "", 30, ShellColors::Teal, true);
    _dailyProgress->SetLocalPosition({-110, -30, 0});
    _topBar->AddChild(_dailyProgress);
    Anchor(_topBar, {{0.5f, 1}, {0, -kTopBarY}});

    auto pause = MakeRoundButton(art, "pause", 110, ShellColors::Teal, "\u2016");
    pause->onClick = [this] { _pauseState.Activate(); };
    Anchor(pause, {{0, 1}, {90, -kTopBarY}});
    Register("pause", pause);

    _restart = MakeRoundButton(art, "restart", 110, ShellColors::Teal, "\u21BB");
    _restart->onClick = [this] { _hud.OnRestartButtonClicked(); };
    Anchor(_restart, {{1, 1}, {-90, -kTopBarY}});
    Register("restart", _restart);

    _powerUpsBar = Node::Create("power_ups_bar");
    Anchor(_powerUpsBar, {{0.5f, 0}, {0, kPowerUpsBarY}});

    // The banner placeholder of the simulated ad network, along the bottom edge.
    _banner = Node::Create("banner");
    _bannerPlate = SpriteNode::Create("plate", WhiteSprite());
    _bannerPlate->SetSize({1400, 1});
    _bannerPlate->SetColor(Color::Rgb8(24, 28, 36));
    _banner->AddChild(_bannerPlate);
    _bannerLabel = MakeLabel("label", "", 40, Color::Rgb8(200, 208, 220), true);
    _banner->AddChild(_bannerLabel);
    _banner->SetVisible(false);
    Anchor(_banner, {{0.5f, 0}, {0, 0}});

    for (PowerUps powerUp : AllPowerUps) {
        BarButton entry;
        entry.button = MakeButton(art, PowerUpName(powerUp), kBarButtonSize, ShellColors::Green, "", 30);
        entry.button->Label()->SetLocalPosition({0, -38, 0});
        auto icon = MakeLabel("icon", PowerUpGlyph(powerUp), 60, ShellColors::White, true);
        icon->SetLocalPosition({0, 22, 0});
        entry.button->AddChild(icon);
        PowerUpButton& model = *_powerUps.barButtons.at(powerUp);
        entry.button->onClick = [&model] { model.Tap(); };
        // The shine: a light sheet over the button that flashes after a use and with a pulse.
        entry.shine = MakeRounded(art, "shine", kBarButtonSize, Color(1, 1, 1, 0.45f), 75);
        entry.shine->SetLocalScale(0);
        entry.button->AddChild(entry.shine);
        entry.counter = MakeLabel("counter", "", 34, ShellColors::White, true);
        entry.counterBadge = MakeBadge(art, "counter_badge", {90, 60}, ShellColors::Red, 30, entry.counter);
        entry.counterBadge->SetLocalPosition({80, 65, 0});
        entry.button->AddChild(entry.counterBadge);
        // The ad badge of an empty counter: "+N" and the ad icon (a play mark on a plate).
        entry.adText = MakeLabel("ad_text", "", 32, ShellColors::Ink, true);
        entry.adBadge = MakeBadge(art, "ad_badge", {110, 60}, ShellColors::Gold, 30, entry.adText);
        entry.adIcon = MakeBadge(art, "ad_icon", {44, 34}, ShellColors::Ink, 9,
                                 MakeLabel("play", "\u25B6", 22, ShellColors::Gold, true));
        entry.adBadge->AddChild(entry.adIcon);
        entry.adBadge->SetLocalPosition({72, 65, 0});
        entry.button->AddChild(entry.adBadge);
        _powerUpsBar->AddChild(entry.button);
        Register(PowerUpName(powerUp), entry.button);
        _bar[powerUp] = std::move(entry);
        BarButton* raw = &_bar[powerUp];
        raw->used = model.OnUsed.SubscribeScoped([this, raw] { Shine(*raw, 0.4f); });
    }

    _tutorialPanel = MakePanel(art, "tutorial", kTutorialPanelSize, ShellColors::Cream, 40);
    _tutorialText = MakeLabel("text", "", 36, ShellColors::Ink, false, TextAlign::Center, 840);
    _tutorialPanel->AddChild(_tutorialText);
    PlaceTutorialPanel(false);

    // The board view shows and hides the bars and keeps its frame clear of them.
    _hud.AttachBars(_topBar, _powerUpsBar, kTopBarY + kTopBarHeight / 2 + kBoardMarginTop,
                    kPowerUpsBarTop + kBoardMarginBottom);
}

void HudGameplayScreen::Shine(BarButton& entry, float holdSeconds) {
    TweenManager& tweens = _host.GetEngine().Tweens();
    tweens.KillTweensOf(entry.shine.get());
    auto sequence = tweens.CreateSequence();
    sequence->Append(tweens.Scale(entry.shine, 0.95f, 0.2f)->SetEase(Ease::OutQuart));
    sequence->AppendInterval(holdSeconds);
    sequence->Append(tweens.Scale(entry.shine, 0.0f, 0.2f)->SetEase(Ease::InQuart));
}

void HudGameplayScreen::Pulse(BarButton& entry) {
    Shine(entry, 0.9f);
    TweenManager& tweens = _host.GetEngine().Tweens();
    if (entry.button->Pressed()) return;
    tweens.KillTweensOf(entry.button.get());
    entry.button->SetLocalScale(1);
    auto sequence = tweens.CreateSequence();
    sequence->Append(
        tweens.Scale(entry.button, 1.1f, 0.3f)->SetEase(Ease::InOutSine).SetLoops(4, LoopType::Yoyo));
    sequence->Append(tweens.Scale(entry.button, 1.0f, 0.15f));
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
    // The power-ups bar sits above the banner's room.
    const float bannerRoom = _hud.bannerHeight ? _hud.bannerHeight() : 0.0f;
    if (bannerRoom != _bannerRoom) {
        _bannerRoom = bannerRoom;
        Anchor(_powerUpsBar, {{0.5f, 0}, {0, kPowerUpsBarY + bannerRoom}});
        Anchor(_banner, {{0.5f, 0}, {0, bannerRoom / 2}});
        _bannerPlate->SetSize({1400, bannerRoom});
    }
    const bool bannerShown = _hud.bannerVisible && _hud.bannerVisible() && bannerRoom > 0;
    if (bannerShown && !_banner->Visible()) _bannerLabel->SetText(Text("ad_banner"));
    _banner->SetVisible(bannerShown);
    GameplayTopBar& top = _hud.topBar;
    const bool barShown = _hud.ShowsPowerUpsBar();
    if (!_hud.BoardView()) {
        _topBar->SetVisible(top.visible);
        _powerUpsBar->SetVisible(barShown);
    }
    if (top.showsDaily && top.dailyMonth > 0) {
        // The day of a daily board and whether its daily pair is collected.
        _level->SetText(Format(
            "{0}-{1}", {std::to_string(top.dailyDay), Text(fmt::format("month_{}_short", top.dailyMonth))}));
        _level->SetLocalPosition({-110, 16, 0});
        _dailyProgress->SetText(top.dailyProgress);
    } else if (top.showsAdventure) {
        // The step of the adventure, alone in the bar: the objective's progress is drawn
        // under it and an adventure board counts no free pairs.
        _level->SetText(Format("adventure_step", {std::to_string(top.adventureStep)}));
        _level->SetLocalPosition({0, 0, 0});
    } else {
        _level->SetText(GameplayTopBar::LevelText(Text("level"), top.levelNumber - 1));
        _level->SetLocalPosition({-110, 0, 0});
    }
    _dailyProgress->SetVisible(top.showsDaily);
    _pairs->SetVisible(!top.showsAdventure);
    _pairsCaption->SetVisible(!top.showsAdventure);
    _pairs->SetText(fmt::format("{}", top.pairs));
    _pairsCaption->SetText(Text("pairs"));
    // The level text gives way to a wisdom piece in the bar's slot, fading both ways.
    const float levelAlpha = top.wisdomSlotShown ? 0.0f : 1.0f;
    const float fadeStep = _host.GetEngine().Loop().DeltaTime() / kLevelFadeSeconds;
    _levelAlpha = levelAlpha > _levelAlpha ? std::min(levelAlpha, _levelAlpha + fadeStep)
                                           : std::max(levelAlpha, _levelAlpha - fadeStep);
    _level->SetAlpha(_levelAlpha);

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
        entry.counter->SetText(model.CounterText());
        entry.counterBadge->SetVisible(model.ShowsCounter());
        entry.adBadge->SetVisible(model.ShowsAdBadge());
        if (model.ShowsAdBadge()) {
            // The text up to the inline ad icon, which is drawn as its own plate.
            const std::string badge = model.AdBadgeText();
            const size_t tag = badge.find(kAdIconTag);
            const std::string text = badge.substr(0, tag);
            entry.adText->SetText(text);
            const bool icon = tag != std::string::npos;
            entry.adIcon->SetVisible(icon);
            entry.adText->SetLocalPosition({text.empty() ? 0.0f : (icon ? -20.0f : 0.0f), 0, 0});
            entry.adIcon->SetLocalPosition({text.empty() ? 0.0f : 28.0f, 0, 0});
        }
        const int count = model.Count();
        if (entry.count >= 0 && count > entry.count) {
            _host.GetEngine().GetAudio().Play({"sfx/reward", 0.2f, 1});
            Shine(entry, 0.4f);
        }
        entry.count = count;
        const int pulses = _powerUps.callsToAction.count(order[i].second)
                               ? _powerUps.callsToAction.at(order[i].second)->pulses
                               : 0;
        if (pulses != entry.pulses) {
            entry.pulses = pulses;
            Pulse(entry);
        }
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
    // The board stays in sight under a light veil; the card sits low, clear of the top rows.
    _dim = SpriteNode::Create("dim", WhiteSprite());
    _dim->SetSize({6000, 6000});
    _dim->SetColor(Color(0.05f, 0.08f, 0.12f, 1));
    _dim->SetAlpha(0);
    _root->AddChild(_dim);
    _panel = MakePanel(art, "no_moves", {kNoMovesWidth, 900}, ShellColors::Cream);
    // Clear of the close button in the corner: a long title wraps, then shrinks.
    _title = MakeLabel("title", "", 60, ShellColors::Ink, true, TextAlign::Center, 640);
    TextStyle titleStyle = _title->Style();
    titleStyle.maxHeight = 150;  // two lines
    _title->SetStyle(titleStyle);
    _description = MakeLabel("description", "", 38, ShellColors::Muted, false, TextAlign::Center, 760);
    _panel->AddChild(_title);
    _panel->AddChild(_description);

    // The icon: two tiles that cannot meet, with a warning mark; large from the fourth time.
    _icon = Node::Create("icon");
    for (int side : {-1, 1}) {
        auto tile = MakeRounded(art, "tile", {110, 146}, ShellColors::CreamDark, 18);
        tile->SetLocalPosition({side * 48.0f, side * -6.0f, 0});
        tile->SetLocalRotation({0, 0, side * -10.0f});
        auto face = MakeRounded(art, "face", {84, 118}, ShellColors::White, 12);
        tile->AddChild(face);
        _icon->AddChild(tile);
    }
    _iconMark = MakeBadge(art, "mark", {76, 76}, ShellColors::Red, 38,
                          MakeLabel("glyph", "!", 52, ShellColors::White, true));
    _iconMark->SetLocalPosition({0, -50, 0});
    _icon->AddChild(_iconMark);
    _panel->AddChild(_icon);

    auto add = [&](UIButton::Ptr& button, const char* name, Color color, std::function<void()> onClick) {
        button = MakeButton(art, name, {kNoMovesButtonWidth, 130}, color, "", 48);
        button->onClick = std::move(onClick);
        _panel->AddChild(button);
        Register(name, button);
    };
    add(_shuffle, "shuffle", ShellColors::Green, [this] { _powerUps.noMovesShuffleButton->Tap(); });
    add(_thawShuffle, "shuffle", ShellColors::Sky, [this] { _powerUps.noMovesThawShuffleButton->Tap(); });
    add(_bomb, "bomb", ShellColors::Gold, [this] { _powerUps.noMovesBombButton->Tap(); });
    add(_buy, "buy", ShellColors::Gold, [this] { _hud.shufflePackOffer.Buy(); });
    add(_restart, "restart", ShellColors::Teal, [this] { _hud.noMoves.OnRestartGameButtonClicked(); });
    _close = MakeRoundButton(art, "close", 90, ShellColors::Red, "\u2715");
    _close->onClick = [this] {
        if (_uiSystem.IsCurrent(State())) _uiSystem.Back();
    };
    _panel->AddChild(_close);
    Register("close", _close);
    // The anchor holds the card's rest place; the card slides within it.
    _holder = Node::Create("no_moves_anchor");
    _holder->AddChild(_panel);
    Anchor(_holder, {{0.5f, 0}, {0, kNoMovesBottom}});
}

void HudNoMovesScreen::Activated() {
    // Slides in from above after a second, transparent until it moves; the veil follows.
    TweenManager& tweens = _host.GetEngine().Tweens();
    _host.GetEngine().GetAudio().Play({"sfx/no_moves", 0.2f, 1});
    // The card goes low, over the power-ups it stands in for, unless the tiles left (they
    // are why the board is stuck) sit low and there is room for it above them.
    Layout();
    _atTop = false;
    if (const UIView_Board* board = _hud.BoardView()) {
        const Scene& scene = _host.GetEngine().GetScene();
        const float uiPerPixel = scene.UiSize().y / static_cast<float>(std::max(1, scene.ScreenHeight()));
        float top = 1e9f, bottom = -1e9f;  // screen pixels, y down
        for (const auto& view : board->TileViews()) {
            const TileData* tile = view->Tile();
            if (!tile || !tile->IsOnBoard()) continue;
            if (auto at = board->TileScreenPosition(tile->ID())) {
                top = std::min(top, at->y);
                bottom = std::max(bottom, at->y);
            }
        }
        const float screenUi = scene.UiSize().y;
        const float card = _cardHeight + 80;  // and half a tile's height each way
        const bool roomBelow = screenUi - bottom * uiPerPixel > card + kNoMovesBottom;
        const bool roomAbove = top * uiPerPixel > card + kNoMovesTop;
        _atTop = top < bottom && !roomBelow && roomAbove;
    }
    Layout();
    _panel->SetLocalPosition({0, 2500, 0});
    _panel->SetAlpha(0);
    _dim->SetAlpha(0);
    tweens.LocalMove(_panel, {0, 0, 0}, 0.5f)->SetDelay(1.0f).SetEase(Ease::OutBack);
    tweens.Fade(_panel, 1, 0.01f)->SetDelay(1.0f);
    tweens.Fade(_dim, 0.4f, 0.5f)->SetDelay(1.0f);
}

void HudNoMovesScreen::Relabel() {
    SetFittedText(*_title, Text(_hud.noMoves.titleKey), 60, kNoMovesWidth - 240);
    const float label = kNoMovesButtonWidth - 60;
    SetFittedText(*_shuffle->Label(), Text("shuffle"), 48, label);
    SetFittedText(*_thawShuffle->Label(), Text("shuffle"), 48, label);
    SetFittedText(*_bomb->Label(), Text("bomb"), 48, label);
    SetFittedText(*_restart->Label(), Text(_hud.noMoves.restartKey), 48, label);
    SetFittedText(*_buy->Label(),
                  Format(_hud.shufflePackOffer.Pack().title_key,
                         {std::to_string(_hud.shufflePackOffer.TitleAmount())}) +
                      "  " + _hud.shufflePackOffer.Price(),
                  48, label);
    _labelledFor = {_hud.noMoves.titleKey, _hud.noMoves.restartKey};
}

void HudNoMovesScreen::Layout() {
    // A column: title, icon, description when shown, then the buttons on offer; the card
    // fits it, so hidden rows leave no gap.
    const NoMovesPopup& popup = _hud.noMoves;
    const bool description = popup.showsDescription;
    const float iconScale = popup.showsLargeIcon ? 1.5f : 1.0f;
    std::vector<std::pair<Node*, float>> rows;  // node, height
    rows.push_back({_title.get(), 90});
    rows.push_back({_icon.get(), 150 * iconScale});
    if (description) rows.push_back({_description.get(), 130});
    for (const UIButton::Ptr& button : {_shuffle, _thawShuffle, _bomb, _buy, _restart})
        if (button->Visible()) rows.push_back({button.get(), 150});
    float height = 90;
    for (const auto& row : rows)
        height += row.second;
    float y = height / 2 - 60;
    for (const auto& row : rows) {
        row.first->SetLocalPosition({0, y - row.second / 2, 0});
        y -= row.second;
    }
    _icon->SetLocalScale(iconScale);
    ResizePanel(*_panel, {kNoMovesWidth, height});
    _cardHeight = height;
    _close->SetLocalPosition({kNoMovesWidth / 2 - 70, height / 2 - 70, 0});
    if (_atTop)
        Anchor(_holder, {{0.5f, 1}, {0, -kNoMovesTop - height / 2}});
    else
        Anchor(_holder, {{0.5f, 0}, {0, kNoMovesBottom + height / 2}});
}

void HudNoMovesScreen::Update() {
    const NoMovesPopup& popup = _hud.noMoves;
    if (std::make_pair(popup.titleKey, popup.restartKey) != _labelledFor) Relabel();
    _description->SetVisible(popup.showsDescription);
    _description->SetText(Text(popup.descriptionKey));
    _shuffle->SetVisible(popup.showsShuffle);
    _thawShuffle->SetVisible(popup.showsThawShuffle);
    _bomb->SetVisible(popup.showsBomb);
    _buy->SetVisible(popup.showsBuyOffer);
    _buy->SetInteractable(_hud.shufflePackOffer.buttonEnabled);
    _close->SetVisible(popup.showsClose);
    // A wisdom tile on the board: the wisdom colours (gold for a rare piece).
    _iconMark->SetVisible(!popup.showsWisdomIcon);
    for (const Node::Ptr& tile : _icon->Children())
        if (tile->Name() == "tile")
            tile->SetColor(popup.showsWisdomIcon ? ShellColors::Gold : ShellColors::CreamDark);
    Layout();
    if (popup.showsBuyOffer)
        _hud.shufflePackOffer.Show();
    else
        _hud.shufflePackOffer.Hide();
}

// --- win screen ---

HudWinScreen::HudWinScreen(ScreenHost& host, GameplayCore& core, HudContext& hud)
    : ShellScreen(host, core.winState), _hud(hud), _playerLevel(core.playerLevelVariable) {}

namespace {
constexpr int kConfettiPerSide = 28;
constexpr float kRibbonY = -430;
const Color kConfettiColors[] = {Color::Rgb8(246, 196, 88), Color::Rgb8(232, 98, 86),
                                 Color::Rgb8(98, 186, 120), Color::Rgb8(96, 170, 206),
                                 Color::Rgb8(255, 250, 240)};
}  // namespace

Node::Ptr HudWinScreen::MakeOrnament(int side) const {
    const ShellArt& art = _host.Art();
    // A sprig: a stem rising from the ribbon's end with leaves either side and a blossom.
    auto branch = Node::Create(side < 0 ? "ornament_left" : "ornament_right");
    const Color leafColor = Color::Rgb8(64, 140, 88);
    auto stem = MakeRounded(art, "stem", {150, 12}, Color::Rgb8(120, 86, 60), 6);
    stem->SetLocalPosition({side * 70.0f, 30, 0});
    stem->SetLocalRotation({0, 0, side * 25.0f});
    branch->AddChild(stem);
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(i) / 3;
        auto leaf = MakeRounded(art, "leaf", {62 - 12 * t, 28}, leafColor, 14);
        const float up = i % 2 == 0 ? 1.0f : -1.0f;
        leaf->SetLocalPosition(
            {side * (20 + 42 * static_cast<float>(i)), 8 + 20 * static_cast<float>(i) + up * 18, 0});
        leaf->SetLocalRotation({0, 0, side * (25.0f + up * 35.0f)});
        branch->AddChild(leaf);
    }
    for (int petal = 0; petal < 5; ++petal) {
        auto bloom = SpriteNode::Create("petal", art.Disc());
        bloom->SetSize({30, 30});
        bloom->SetColor(Color::Rgb8(240, 150, 160));
        const float a = 6.2832f * static_cast<float>(petal) / 5;
        bloom->SetLocalPosition({side * 150.0f + 15 * std::cos(a), 92 + 15 * std::sin(a), 0});
        branch->AddChild(bloom);
    }
    auto heart = SpriteNode::Create("heart", art.Disc());
    heart->SetSize({20, 20});
    heart->SetColor(ShellColors::Gold);
    heart->SetLocalPosition({side * 150.0f, 92, 0});
    branch->AddChild(heart);
    return branch;
}

void HudWinScreen::Build() {
    const ShellArt& art = _host.Art();
    // A tap anywhere hurries the sequence to its end; the buttons lie above it.
    _hurry = UIButton::Create("hurry", std::nullopt, {4000, 4000});
    _hurry->onClick = [this] { _hud.win.SetFinalState(); };
    _hurry->Background()->SetVisible(false);  // only its collider: the backdrop shows through
    Anchor(_hurry, {{0.5f, 0.5f}, {0, 0}});

    // Side bursts of confetti, from the screen's edges at the ribbon's height.
    _confettiRoot = Node::Create("bursts");
    Anchor(_confettiRoot, {{0.5f, 1}, {0, kRibbonY}});
    for (int i = 0; i < 2 * kConfettiPerSide; ++i) {
        Confetto c;
        c.node = MakeRounded(art, "confetto", {22, 34}, kConfettiColors[i % std::size(kConfettiColors)], 6);
        c.node->SetVisible(false);
        _confettiRoot->AddChild(c.node);
        _confetti.push_back(std::move(c));
    }

    _ribbonRoot = Node::Create("ribbon_anchor");
    Anchor(_ribbonRoot, {{0.5f, 1}, {0, kRibbonY}});
    for (int side : {-1, 1}) {
        Node::Ptr ornament = MakeOrnament(side);
        ornament->SetLocalPosition({side * 340.0f, 10, 0});
        _ribbonRoot->AddChild(ornament);
        _ornaments.push_back(ornament);
    }
    _ribbon = MakePanel(art, "ribbon", {760, 170}, ShellColors::Gold, 60);
    _title = MakeLabel("title", "", 72, ShellColors::Ink, true);
    _ribbon->AddChild(_title);
    _ribbonRoot->AddChild(_ribbon);

    // The quote on a card of its own, readable on any background.
    _quoteCard = MakePanel(art, "quote_card", {900, 300}, Color(1, 0.98f, 0.94f, 0.94f), 48);
    _quote = MakeLabel("quote", "", 46, ShellColors::Ink, false, TextAlign::Center, 800);
    _quoteCard->AddChild(_quote);
    Anchor(_quoteCard, {{0.5f, 0.5f}, {0, 80}});

    // The level badge: the level just won, on a round plate.
    _badgeRoot = Node::Create("level_badge_anchor");
    Anchor(_badgeRoot, {{0.5f, 0.5f}, {0, -220}});
    _badgeLabel = MakeLabel("level", "", 40, ShellColors::White, true);
    _badgeNumber = MakeLabel("number", "", 76, ShellColors::White, true);
    _badgeLabel->SetLocalPosition({0, 36, 0});
    _badgeNumber->SetLocalPosition({0, -26, 0});
    _badge = MakeBadge(art, "level_badge", {230, 230}, ShellColors::Teal, 115, _badgeLabel);
    _badge->AddChild(_badgeNumber);
    _badgeRoot->AddChild(_badge);

    _next = MakeButton(art, "next", kWinNextLarge, ShellColors::Green, "", 56);
    _next->onClick = [this] { _hud.win.OnNextClicked(); };
    Anchor(_next, {{0.5f, 0}, {0, kWinButtonsY}});
    Register("next", _next);
    _multiply = MakeButton(art, "multiply", kWinButtonSmall, ShellColors::Gold, "", 56);
    _multiply->onClick = [this] { _hud.win.OnMultiplyClicked(); };
    Anchor(_multiply, {{0.5f, 0}, {-kWinButtonsX, kWinButtonsY}});
    Register("multiply", _multiply);
    // The level-progress chest: a track, its fill and "Level 2/3" over it.
    _progressBar = Node::Create("progress_rewards");
    auto track = MakeRounded(art, "track", kProgressBarSize, ShellColors::CreamDark, kProgressBarSize.y / 2);
    _progressBar->AddChild(track);
    _progressFill = MakeRounded(art, "fill", kProgressBarSize, ShellColors::Gold, kProgressBarSize.y / 2);
    _progressBar->AddChild(_progressFill);
    _progressText = MakeLabel("text", "", 46, ShellColors::Ink, true);
    _progressBar->AddChild(_progressText);
    auto chest = MakeBadge(art, "chest", {120, 120}, ShellColors::Teal, 30,
                           MakeLabel("glyph", "\u2756", 64, ShellColors::White, true));
    chest->SetLocalPosition({kProgressBarSize.x / 2 + 40, 0, 0});
    _progressBar->AddChild(chest);
    Anchor(_progressBar, {{0.5f, 0}, {-40, kWinButtonsY + 265}});
}

void HudWinScreen::Activated() {
    // The level that was won: the player's level moves on just after this screen opens.
    _wonLevel = _playerLevel.Value() + 1;
    _shownStep = WinScreen::Step::Idle;
    _burstSeconds = -1;
    _host.GetEngine().GetAudio().Play({"sfx/win", 0.2f, 1});
    for (Confetto& c : _confetti)
        c.node->SetVisible(false);
    for (const Node::Ptr& ornament : _ornaments) {
        ornament->SetLocalScale(0);
        ornament->SetLocalRotation({0, 0, 0});
    }
    _ribbon->SetLocalScale(Vec3{0, 1, 1});
    _ribbon->SetLocalPosition({0, 260, 0});
    _quoteCard->SetAlpha(0);
    _badge->SetLocalPosition({0, -900, 0});
    _multiply->SetLocalScale(1);
    Relabel();
}

void HudWinScreen::Relabel() {
    const WinScreen& win = _hud.win;
    SetFittedText(*_title, Text("well_done"), 72, 680);
    const char* next = win.nextButton == WinScreen::NextButton::Grove       ? "harmony_grove"
                       : win.nextButton == WinScreen::NextButton::Adventure ? "adventure"
                                                                            : "next";
    const Vec2 size = win.nextButtonsLarge ? kWinNextLarge : kWinButtonSmall;
    // Placed here too: the screen may open with the form already chosen.
    _next->SetSize(size);
    Anchor(_next, {{0.5f, 0}, {win.nextButtonsLarge ? 0 : kWinButtonsX, kWinButtonsY}});
    SetFittedText(*_next->Label(), Text(next), 56, size.x - 60);
    SetFittedText(*_multiply->Label(), Format("multiply_tiles", {std::to_string(win.offerMultiplier)}), 56,
                  kWinButtonSmall.x - 60);
    SetFittedText(*_badgeLabel, Text("level"), 40, 190);
    _badgeNumber->SetText(std::to_string(_wonLevel));
    _labelled = {win.nextButton, win.nextButtonsLarge, win.offerMultiplier};
}

void HudWinScreen::PlayStep(WinScreen::Step step, bool atOnce) {
    TweenManager& tweens = _host.GetEngine().Tweens();
    IRandom& random = _random;
    const float d = atOnce ? 0.0f : 0.3f;
    switch (step) {
        case WinScreen::Step::Bursts:
            if (atOnce) break;
            _burstSeconds = 0;
            for (size_t i = 0; i < _confetti.size(); ++i) {
                Confetto& c = _confetti[i];
                const float side = i < _confetti.size() / 2 ? -1.0f : 1.0f;
                const float ui = _host.GetEngine().GetScene().UiSize().x;
                c.position = {side * ui / 2, 0};
                const float angle = 0.25f + 0.9f * random.Value();  // radians above the horizontal
                const float speed = 900 + 900 * random.Value();
                c.velocity = {-side * speed * std::cos(angle), speed * std::sin(angle)};
                c.spin = (random.Value() - 0.5f) * 900;
                c.angle = random.Value() * 360;
                c.node->SetVisible(true);
                c.node->SetAlpha(1);
            }
            break;
        case WinScreen::Step::Ornaments:
            for (size_t i = 0; i < _ornaments.size(); ++i) {
                const Node::Ptr& ornament = _ornaments[i];
                const float side = i == 0 ? -1.0f : 1.0f;
                ornament->SetLocalRotation({0, 0, side * 40});
                const float delay = atOnce ? 0.0f : 0.05f + (random.Value() - 0.5f) * 0.1f;
                tweens.Scale(ornament, 1.0f, d)->SetDelay(delay).SetEase(Ease::OutBack);
                tweens.Rotate(ornament, {0, 0, 0}, d)->SetDelay(delay).SetEase(Ease::OutBack);
            }
            break;
        case WinScreen::Step::Ribbon:
            tweens.Scale(_ribbon, 1.0f, d)->SetEase(Ease::OutBack);
            tweens.LocalMove(_ribbon, {0, 0, 0}, d)->SetEase(Ease::OutBack);
            break;
        case WinScreen::Step::Quote:
            tweens.Fade(_quoteCard, 1, d);
            break;
        case WinScreen::Step::LevelBadge:
            tweens.LocalMove(_badge, {0, 0, 0}, d)->SetEase(Ease::OutBack);
            break;
        default:
            break;
    }
}

void HudWinScreen::UpdateBursts(float dt) {
    if (_burstSeconds < 0) return;
    _burstSeconds += dt;
    const bool over = _burstSeconds > 2.4f;
    for (Confetto& c : _confetti) {
        c.velocity.y -= 1600 * dt;
        c.velocity = c.velocity * (1 - 0.9f * dt);
        c.position = c.position + c.velocity * dt;
        c.angle += c.spin * dt;
        c.node->SetLocalPosition({c.position.x, c.position.y, 0});
        c.node->SetLocalRotation({0, 0, c.angle});
        c.node->SetAlpha(std::clamp((2.4f - _burstSeconds) / 0.6f, 0.0f, 1.0f));
        if (over) c.node->SetVisible(false);
    }
    if (over) _burstSeconds = -1;
}

void HudWinScreen::Update() {
    const WinScreen& win = _hud.win;
    // Steps the sequence has entered since the last frame; several at once (a hurried
    // sequence) land in their final state.
    if (win.step != _shownStep) {
        const bool atOnce = static_cast<int>(win.step) - static_cast<int>(_shownStep) > 2 ||
                            win.step == WinScreen::Step::Done;
        for (int s = static_cast<int>(_shownStep) + 1; s <= static_cast<int>(win.step); ++s)
            PlayStep(static_cast<WinScreen::Step>(s), atOnce);
        _shownStep = win.step;
    }
    UpdateBursts(_host.GetEngine().Loop().DeltaTime());
    _quote->SetText(Text(win.quoteKey));
    // The wisdom result takes the quote's place: the card would show at its sides.
    _quoteCard->SetVisible(win.step >= WinScreen::Step::Quote && !win.wisdomResultShown);
    // So does the level badge, which would peek out under a card made smaller on short screens.
    _badgeRoot->SetVisible(!win.wisdomResultShown);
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

    _progressBar->SetVisible(win.progressBarShown);
    const std::pair<int, int> progress{win.progressBarPosition, win.progressBarLevels};
    if (win.progressBarShown && progress != _progressShown && win.progressBarLevels > 0) {
        _progressShown = progress;
        _progressText->SetText(Format("progress_rewards_bar", {Text("level"), std::to_string(progress.first),
                                                               std::to_string(progress.second)}));
        const float fill = std::min(static_cast<float>(progress.first) / static_cast<float>(progress.second) * 0.89f +
                                        0.11f,
                                    1.0f);
        const float width = kProgressBarSize.x * fill;
        _progressFill->SetSize({width, kProgressBarSize.y});
        _progressFill->SetLocalPosition({(width - kProgressBarSize.x) / 2, 0, 0});
    }
}

}  // namespace mahjong
