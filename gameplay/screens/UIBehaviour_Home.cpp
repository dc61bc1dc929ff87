#include "gameplay/screens/UIBehaviour_Home.h"

#include <fmt/format.h>

#include "base/Saturating.h"

namespace mahjong {

namespace {
constexpr Vec2 kPlaySize{700, 210};
}

UIBehaviour_Home::UIBehaviour_Home(ScreenHost& host, UIStateBase& state, Wiring wiring)
    : ShellScreen(host, state), _w(wiring) {}

void UIBehaviour_Home::Build() {
    const ShellArt& art = _host.Art();

    // Sky behind the picture, for the frames before a background is loaded.
    auto sky = SpriteNode::Create("sky", WhiteSprite());
    sky->SetColor(ShellColors::Sky);
    sky->SetSize({4000, 4000});
    _root->AddChild(sky);
    _background = SpriteNode::Create("background");
    _root->AddChild(_background);
    _backgroundView =
        std::make_unique<UIView_ThemeBackgroundImage>(_w.themesHandler, _background, "gameplay_background");

    // A soft shade behind the play button keeps it readable on any background.
    auto shade = SpriteNode::Create("shade", art.Shade());
    shade->SetColor(Color(0.05f, 0.12f, 0.16f, 0.35f));
    Anchor(shade, {{0.5f, 0}, {0, 350}});
    shade->SetSize({4000, 700});

    _title = std::make_unique<ShadowedText>("title", 180, ShellColors::White);
    Anchor(_title->Root(), {{0.5f, 1}, {0, -400}});
    _subtitle = MakeLabel("subtitle", "", 70, ShellColors::Ink, true);
    auto ribbon = MakeBadge(art, "ribbon", {580, 116}, ShellColors::Gold, 58, _subtitle);
    Anchor(ribbon, {{0.5f, 1}, {0, -570}});
    auto limit = Node::Create("play_buttons_top_limit");
    Anchor(limit, {{0.5f, 1}, {0, -680}});

    // The play buttons: an anchor at the bottom, the area that the placement may move
    // down, and the marker of its top edge.
    auto playAnchor = Node::Create("play_buttons_anchor");
    Anchor(playAnchor, {{0.5f, 0}, {0, 400}});
    auto area = Node::Create("play_buttons");
    playAnchor->AddChild(area);
    _play = MakeButton(art, "play", kPlaySize, ShellColors::Green, "", 88);
    _play->onClick = [this] { OnPlayClicked(); };
    area->AddChild(_play);
    auto top = Node::Create("play_buttons_top");
    top->SetLocalPosition({0, kPlaySize.y / 2 + 40, 0});
    area->AddChild(top);
    Register("play", _play);

    _topBar = Node::Create("top_bar");
    _root->AddChild(_topBar);
    auto settings = MakeRoundButton(art, "settings", 150, ShellColors::Cream, "\u2699", ShellColors::Ink);
    settings->onClick = [this] { _w.settingsState.Activate(); };
    _topBar->AddChild(settings);
    _layout.Add(settings, {{1, 1}, {-120, -120}});
    Register("settings", settings);
    _featureButtons = Node::Create("feature_buttons");
    _topBar->AddChild(_featureButtons);
    _layout.Add(_featureButtons, {{0, 1}, {120, -120}});

    _w.mainStateInitializer.SetLayout(_topBar, area, top, limit);
}

void UIBehaviour_Home::Relabel() {
    _title->SetText(Text("game_title"));
    SetFittedText(*_subtitle, Text("game_subtitle"), 70, 520);
    SetFittedText(*_play->Label(),
                  Format("level_number", {std::to_string(_w.playerDisplayedLevelVariable.Value())}), 88,
                  kPlaySize.x - 80);
}

void UIBehaviour_Home::OnLayout(const Scene& scene) {
    _cover.Apply(*_background, scene);
}

void UIBehaviour_Home::Activated() {
    _backgroundView->Activated();
    _levelSubscription = _w.playerDisplayedLevelVariable.SubscribeScoped([this] { Relabel(); });
    _w.mainStateInitializer.Activated();
}

void UIBehaviour_Home::Deactivated() {
    _backgroundView->Deactivated();
    _levelSubscription.Reset();
    _w.mainStateInitializer.Deactivated();
}

void UIBehaviour_Home::OnPlayClicked() {
    _w.analyticsHandler.SendFtueEvent(
        fmt::format("tap_level_{}", SaturatingAdd(_w.playerLevelVariable.Value(), 1)), true);
    _w.haptics.MediumImpact();
    _w.gameFlow.PlayProgression(PlaySource);
}

}  // namespace mahjong
