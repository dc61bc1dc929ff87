#include "gameplay/screens/UIBehaviour_Home.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include "base/Saturating.h"

namespace mahjong {

namespace {
constexpr Vec2 kPlaySize{700, 210};
constexpr int kMotes = 16;
// Seconds of one slow breath of the background (in and out).
constexpr float kBreathSeconds = 24;
constexpr float kBreathScale = 1.045f;
constexpr float kTopButtonSize = 150;
constexpr UIAnchor kSettingsAnchor{{1, 1}, {-120, -120}};
constexpr UIAnchor kThemesAnchor{{1, 1}, {-300, -120}};
constexpr UIAnchor kFeatureRowAnchor{{0, 1}, {120, -120}};
// A feature button with what the features hang on it (a caption plate under it, a badge
// at its corner, the grove's name below that) spans about this much either side of its
// centre, and this far below and above it.
constexpr float kFeatureHalfWidth = 95;
constexpr float kFeatureBelow = 170;
constexpr float kFeatureAbove = 85;
constexpr float kFeatureGap = 12;

// A fixed scatter: the same motes on every run.
float Scatter(int i, int salt) {
    const unsigned h = static_cast<unsigned>(i * 7919 + salt * 104729) * 2654435761u;
    return static_cast<float>(h % 10000) / 10000.0f;
}
}  // namespace

UIButton::Ptr UIBehaviour_Home::FeatureButton(const std::string& name) const {
    for (const UIButton::Ptr& button : _features)
        if (button->Name() == name) return button;
    return nullptr;
}

std::vector<Vec2> UIBehaviour_Home::FeatureSlots(int count, float rowRight) {
    const float across = 2 * kFeatureHalfWidth + kFeatureGap;
    const float down = kFeatureBelow + kFeatureAbove + kFeatureGap;
    const int inRow = std::max(1, static_cast<int>(std::floor(rowRight / across)) + 1);
    std::vector<Vec2> slots;
    for (int i = 0; i < count; ++i) {
        if (i < inRow)
            slots.push_back({static_cast<float>(i) * across, 0});
        else
            slots.push_back({0, -static_cast<float>(i - inRow + 1) * down});
    }
    return slots;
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

    // Motes of light rising slowly through the picture.
    _motesRoot = Node::Create("motes");
    _root->AddChild(_motesRoot);
    for (int i = 0; i < kMotes; ++i) {
        Mote mote;
        mote.node = SpriteNode::Create("mote", art.Disc());
        const float size = 10 + 18 * Scatter(i, 1);
        mote.node->SetSize({size, size});
        mote.node->SetColor(Color(1, 0.97f, 0.85f, 0.25f + 0.3f * Scatter(i, 2)));
        mote.x = Scatter(i, 3) * 2 - 1;
        mote.y = Scatter(i, 4);
        mote.speed = 0.012f + 0.02f * Scatter(i, 5);
        mote.sway = 20 + 40 * Scatter(i, 6);
        mote.phase = 6.28f * Scatter(i, 7);
        _motesRoot->AddChild(mote.node);
        _motes.push_back(std::move(mote));
    }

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
    auto settings =
        MakeRoundButton(art, "settings", kTopButtonSize, ShellColors::Cream, "\u2699", ShellColors::Ink);
    settings->onClick = [this] { _w.settingsState.Activate(); };
    _topBar->AddChild(settings);
    _layout.Add(settings, kSettingsAnchor);
    Register("settings", settings);
    auto themes =
        MakeRoundButton(art, "themes", kTopButtonSize, ShellColors::Cream, "\u2756", ShellColors::Ink);
    themes->onClick = [this] { _w.themesState.Activate(); };
    _topBar->AddChild(themes);
    _layout.Add(themes, kThemesAnchor);
    Register("themes", themes);
    _featureButtons = Node::Create("feature_buttons");
    _topBar->AddChild(_featureButtons);
    _layout.Add(_featureButtons, kFeatureRowAnchor);
    // Glyphs of DejaVu Sans: a calendar page, a flower, a star, a flag.
    const char* glyphs[] = {"31", "\u2698", "\u2605", "\u2691"};
    for (size_t i = 0; i < std::size(FeatureNames); ++i) {
        auto button = MakeRoundButton(art, FeatureNames[i], kTopButtonSize, ShellColors::Cream, glyphs[i],
                                      ShellColors::Ink);
        button->SetVisible(false);
        // Each button sits in a slot that the layout moves, so that the features' own tweens
        // of the button (a shake when locked) keep their rest at the slot's centre.
        auto slot = Node::Create(std::string(FeatureNames[i]) + "_slot");
        slot->AddChild(button);
        _featureButtons->AddChild(slot);
        Register(FeatureNames[i], button);
        _features.push_back(button);
    }

    _w.mainStateInitializer.SetLayout(_topBar, area, top, limit);
}

void UIBehaviour_Home::Relabel() {
    _title->SetText(Text("game_title"));
    SetFittedText(*_subtitle, Text("game_subtitle"), 70, 520);
    SetFittedText(*_play->Label(),
                  Format("level_number", {std::to_string(_w.playerDisplayedLevelVariable.Value())}), 88,
                  kPlaySize.x - 80);
}

void UIBehaviour_Home::PlaceFeatureButtons(const Scene& scene) {
    // The shown buttons, in order and with no gaps, along the top bar as far as the themes
    // button, then down the left edge under the first.
    const float rowRight = UILayout::Resolve(scene, kThemesAnchor).x -
                           UILayout::Resolve(scene, kFeatureRowAnchor).x - kTopButtonSize / 2 - kFeatureGap -
                           kFeatureHalfWidth;
    int shown = 0;
    for (const UIButton::Ptr& button : _features)
        if (button->Visible()) ++shown;
    const std::vector<Vec2> slots = FeatureSlots(shown, rowRight);
    size_t next = 0;
    for (const UIButton::Ptr& button : _features) {
        if (!button->Visible()) continue;
        const Vec2 at = slots[next++];
        button->Parent()->SetLocalPosition({at.x, at.y, 0});
    }
    // The title stays clear of a column of buttons down the left edge.
    const float margin = UILayout::Resolve(scene, kFeatureRowAnchor).x + kFeatureHalfWidth + kFeatureGap -
                         scene.SafeAreaInUi().x;
    _title->SetMaxWidth(shown > 0 && slots.back().y < 0 ? scene.SafeAreaInUi().w - 2 * margin : 0);
}

void UIBehaviour_Home::OnLayout(const Scene& scene) {
    PlaceFeatureButtons(scene);
    _cover.Apply(*_background, scene);
    // Breathes about its centre; the picture is cropped to the screen, so the edges that
    // grow out of view were never seen.
    const float breath = 0.5f - 0.5f * std::cos(6.2832f * _time / kBreathSeconds);
    _background->SetLocalScale(1 + (kBreathScale - 1) * breath);
    const Vec2 ui = scene.UiSize();
    for (Mote& mote : _motes) {
        const float y = std::fmod(mote.y + mote.speed * _time, 1.0f);
        const float x = mote.x * ui.x / 2 + mote.sway * std::sin(mote.phase + 0.4f * _time);
        mote.node->SetLocalPosition({x, -ui.y / 2 + y * ui.y * 1.1f - ui.y * 0.05f, 0});
        // Fade in at the bottom, out towards the top.
        mote.node->SetAlpha(std::min(1.0f, std::min(y * 6, (1 - y) * 3)));
    }
}

void UIBehaviour_Home::Update() {
    _time += _host.GetEngine().Loop().DeltaTime();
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
