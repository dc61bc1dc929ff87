/*
 * Shows the title and a loading bar, and raises an event once the bar is full. Build makes the
 * nodes with empty texts, which Relabel fills in. Activated resets the bar and starts Fill as a
 * frame task; Fill drives SetValue until the readiness check passes and the minimum time is over.
 * That task works on this screen's nodes, so it is cancelled on deactivation and on destruction.
 */
#include "gameplay/screens/UIBehaviour_Loading.h"

#include <algorithm>

namespace mahjong {

namespace {
constexpr Vec2 kBarSize{720, 44};
}

UIBehaviour_Loading::UIBehaviour_Loading(ScreenHost& host, UIStateBase& state,
                                         SimpleEvent& onLoadingBarFilledEvent)
    : ShellScreen(host, state), _onLoadingBarFilledEvent(onLoadingBarFilledEvent) {}

UIBehaviour_Loading::~UIBehaviour_Loading() {
    _filling.Cancel();
}

void UIBehaviour_Loading::Build() {
    const ShellArt& art = _host.Art();
    _content = Node::Create("content");
    _root->AddChild(_content);

    _background = SpriteNode::Create(
        "background", _host.GetEngine().GetAssets().LoadSprite(BackgroundAtlas, "gameplay_background"));
    if (!_background->GetSprite()) {
        _background->SetSprite(WhiteSprite());
        _background->SetColor(ShellColors::Sky);
    }
    _content->AddChild(_background);

    _title = std::make_unique<ShadowedText>("title", 170, ShellColors::White);
    _content->AddChild(_title->Root());
    _layout.Add(_title->Root(), {{0.5f, 1}, {0, -560}});

    _subtitle = MakeLabel("subtitle", "", 66, ShellColors::Ink, true);
    auto ribbon = MakeBadge(art, "ribbon", {560, 110}, ShellColors::Gold, 55, _subtitle);
    _content->AddChild(ribbon);
    _layout.Add(ribbon, {{0.5f, 1}, {0, -720}});

    auto bar = Node::Create("bar");
    bar->AddChild(
        MakeRounded(art, "track", {kBarSize.x + 16, kBarSize.y + 16}, Color(0.1f, 0.16f, 0.2f, 0.45f), 30));
    _fill = MakeRounded(art, "fill", kBarSize, ShellColors::Gold, kBarSize.y / 2);
    // Pivoted on its left edge and placed at -360, so a wider fill grows to the right only.
    _fill->SetPivot({0, 0.5f});
    _fill->SetLocalPosition({-kBarSize.x / 2, 0, 0});
    bar->AddChild(_fill);
    _loadingText = MakeLabel("loading", "", 48, ShellColors::White, true);
    _loadingText->SetLocalPosition({0, 80, 0});
    bar->AddChild(_loadingText);
    _content->AddChild(bar);
    _layout.Add(bar, {{0.5f, 0}, {0, 300}});
    SetValue(0);
}

void UIBehaviour_Loading::Relabel() {
    _title->SetText(Text("game_title"));
    SetFittedText(*_subtitle, Text("game_subtitle"), 66, 500);
    _loadingText->SetText(Text("loading"));
}

void UIBehaviour_Loading::OnLayout(const Scene& scene) {
    _cover.Apply(*_background, scene);
}

void UIBehaviour_Loading::Activated() {
    _content->SetVisible(true);
    // Fill never lowers the value, so without this reset a reopened bar would start where it
    // ended.
    SetValue(0);
    _filling.Cancel();
    _filling = _host.GetEngine().Tasks().Start(Fill());
}

void UIBehaviour_Loading::Deactivated() {
    _filling.Cancel();
}

Task<> UIBehaviour_Loading::Fill() {
    // 0.25 s * 60 gives 15 steps. Frames are counted, not time, so the minimum holds at 60 frames
    // a second.
    const int minFrames = static_cast<int>(MinFillSeconds * 60);
    // While the game is not ready the bar eases towards WaitingShare, so a slow start still
    // shows progress; it never runs ahead of its minimum-time curve.
    float waiting = 0;
    for (int i = 1;; ++i) {
        co_await NextFrame();
        const float t = std::min(1.0f, static_cast<float>(i) / static_cast<float>(minFrames));
        const float timed = t * t * (3 - 2 * t);
        const bool ready = !_ready || _ready();
        waiting += (WaitingShare - waiting) * 0.08f;
        // By frame 15 the timed curve is at 1 but waiting is only at about 0.64, so a game that is
        // not ready leaves the bar there, creeping towards 0.9. The max keeps it from moving back.
        SetValue(std::max(_value, ready ? timed : std::min(timed, waiting)));
        if (ready && t >= 1) break;
    }
    _onLoadingBarFilledEvent.Invoke();
}

void UIBehaviour_Loading::SetValue(float value) {
    _value = std::clamp(value, 0.0f, 1.0f);
    // Never narrower than its height, so the rounded ends keep their shape.
    _fill->SetSize({std::max(kBarSize.y, kBarSize.x * _value), kBarSize.y});
    // At 0 the minimum width would still show a fill 44 wide, so it is hidden.
    _fill->SetVisible(_value > 0);
}

}  // namespace mahjong
