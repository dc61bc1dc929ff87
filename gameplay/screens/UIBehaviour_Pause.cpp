/*
 * Builds a popup card with a title and four buttons from a local table, and keeps the buttons in a
 * list so that Relabel can fit their texts whenever the language is applied. Resuming goes back in
 * the UI system, while the other buttons activate the wired states. The wiring holds references,
 * so those states must outlive this screen.
 */
#include "gameplay/screens/UIBehaviour_Pause.h"

namespace mahjong {

namespace {
constexpr Vec2 kCardSize{820, 1080};
constexpr Vec2 kButtonSize{600, 150};
constexpr float kButtonStep = 190;
}  // namespace

UIBehaviour_Pause::UIBehaviour_Pause(ScreenHost& host, UIStateBase& state, Wiring wiring)
    : ShellScreen(host, state), _w(wiring) {}

void UIBehaviour_Pause::Build() {
    const ShellArt& art = _host.Art();
    _view = UIPopup::Create("popup", {6000, 6000}, 0.55f);
    _view->onBackdropTap = [this] { OnResume(); };
    _root->AddChild(_view);
    auto card = MakePanel(art, "card", kCardSize, ShellColors::Cream, 64);
    _view->Content()->AddChild(card);
    _title = MakeLabel("title", "", 80, ShellColors::Ink, true);
    _title->SetLocalPosition({0, kCardSize.y / 2 - 110, 0});
    card->AddChild(_title);
    auto band = MakeRounded(art, "band", {kCardSize.x - 120, 12}, ShellColors::Gold, 6);
    band->SetLocalPosition({0, kCardSize.y / 2 - 190, 0});
    card->AddChild(band);

    struct Spec {
        const char* name;
        const char* labelKey;
        Color color;
        std::function<void()> onClick;
    };
    const Spec specs[] = {
        {"resume", "resume", ShellColors::Green, [this] { OnResume(); }},
        {"settings", "settings", ShellColors::Teal, [this] { _w.settingsState.Activate(); }},
        {"themes", "themes", ShellColors::Sky, [this] { _w.themesState.Activate(); }},
        {"home", "home", ShellColors::Red, [this] { _w.homeState.Activate(); }},
    };
    // The button centres land at 220, 30, -160 and -350, with 40 between buttons and 115 left
    // under the last one.
    float y = kCardSize.y / 2 - 320;
    for (const Spec& spec : specs) {
        auto button = MakeButton(art, spec.name, kButtonSize, spec.color, "", 60);
        button->SetLocalPosition({0, y, 0});
        button->onClick = spec.onClick;
        card->AddChild(button);
        Register(spec.name, button);
        // The table is local, but its names and keys are string literals, so the pointers kept
        // here stay valid.
        _entries.push_back({spec.name, spec.labelKey, button});
        y -= kButtonStep;
    }
    Anchor(_view, {{0.5f, 0.5f}, {0, 0}});
}

void UIBehaviour_Pause::OnResume() {
    UISystem& ui = _host.GetUISystem();
    // The resume button and the backdrop both come here. A tap that arrives when another state is
    // current does nothing, instead of going back from that state.
    if (ui.IsCurrent(State())) ui.Back();
}

void UIBehaviour_Pause::Activated() {
    _view->Show(&_host.GetEngine().Tweens());
}

void UIBehaviour_Pause::Deactivated() {
    _view->Hide();
}

void UIBehaviour_Pause::Relabel() {
    SetFittedText(*_title, Text("pause"), 80, kCardSize.x - 100);
    for (Entry& entry : _entries)
        SetFittedText(*entry.button->Label(), Text(entry.labelKey), 60, kButtonSize.x - 60);
}

}  // namespace mahjong
