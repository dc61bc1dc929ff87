#include "gameplay/screens/ShellScreen.h"

#include <algorithm>

namespace mahjong {

// --- ScreenHost ---

ScreenHost::ScreenHost(Engine& engine, UISystem& uiSystem, LocalizationService& localization)
    : _engine(engine), _uiSystem(uiSystem), _localization(localization), _buttons(engine.GetScene()) {}

ScreenHost::~ScreenHost() {
    Disable();
}

void ScreenHost::Add(ShellScreen& screen) {
    _screens.push_back(&screen);
    if (_enabled) {
        screen.BuildOnce();
        Refresh();
    }
}

void ScreenHost::Enable() {
    if (_enabled) return;
    _enabled = true;
    for (ShellScreen* screen : _screens)
        screen->BuildOnce();
    _subscriptions.push_back(
        _uiSystem.onStateChanged.SubscribeScoped([this](UIStateBase*, bool) { Refresh(); }));
    _subscriptions.push_back(
        _localization.onLanguageChanged.SubscribeScoped([this] { OnLanguageChanged(); }));
    _lateHook = _engine.Loop().AddLateUpdate([this] { Update(); });
    Refresh();
}

void ScreenHost::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _subscriptions.clear();
    _engine.Loop().RemoveHook(_lateHook);
    for (ShellScreen* screen : _screens)
        screen->SetShown(false, 0);
}

void ScreenHost::Refresh() {
    const std::vector<UIStateBase*>& history = _uiSystem.History();
    // Hide first, so a screen that goes away lets go before the next one shows.
    for (ShellScreen* screen : _screens) {
        if (!_uiSystem.IsShown(screen->State())) screen->SetShown(false, 0);
    }
    for (ShellScreen* screen : _screens) {
        UIStateBase& state = screen->State();
        if (!_uiSystem.IsShown(state)) continue;
        const auto at = std::find(history.begin(), history.end(), &state);
        const int depth = static_cast<int>(at - history.begin());
        screen->SetShown(true,
                         (state.IsPopup() ? ShellScreen::PopupOrder : ShellScreen::ScreenOrder) + depth);
    }
}

void ScreenHost::Update() {
    for (ShellScreen* screen : _screens)
        screen->LayoutPass();
}

void ScreenHost::OnLanguageChanged() {
    for (ShellScreen* screen : _screens)
        screen->ReloadTexts();
}

// --- ShellScreen ---

ShellScreen::ShellScreen(ScreenHost& host, UIStateBase& state)
    : _host(host), _state(state), _root(Node::Create(state.Name())) {
    _root->SetSortingGroup(true);
    _root->SetVisible(false);
}

ShellScreen::~ShellScreen() {
    _root->RemoveFromParent();
}

void ShellScreen::BuildOnce() {
    if (_built) return;
    _built = true;
    _host.GetEngine().GetScene().Ui().AddChild(_root);
    Build();
}

void ShellScreen::SetShown(bool shown, int order) {
    if (shown) _root->SetSortingOrder(order);
    if (shown == _shown) return;
    _shown = shown;
    _root->SetVisible(shown);
    if (shown) {
        Relabel();
        LayoutPass();
        Activated();
    } else {
        Deactivated();
    }
}

void ShellScreen::LayoutPass() {
    if (!_shown) return;
    const Scene& scene = _host.GetEngine().GetScene();
    OnLayout(scene);
    _layout.Apply(scene);
    Update();
}

void ShellScreen::Anchor(const Node::Ptr& node, UIAnchor anchor) {
    if (node->Parent() == nullptr) _root->AddChild(node);
    _layout.Add(node, anchor);
}

void ShellScreen::SetFittedText(TextNode& node, const std::string& text, float baseSize, float maxWidth) {
    TextStyle style = node.Style();
    style.size = baseSize;
    const float width = _host.GetEngine().GetFonts().Measure(text, style).x;
    if (width > maxWidth && width > 0) style.size = baseSize * maxWidth / width;
    node.SetStyle(style);
    node.SetText(text);
}

void ShellScreen::Cover(SpriteNode& image, const Scene& scene) {
    const auto& sprite = image.GetSprite();
    if (!sprite || !sprite->Valid()) return;
    const Vec2 ui = scene.UiSize();
    const Vec2 px = sprite->PixelSize();
    const float scale = std::max(ui.x / px.x, ui.y / px.y);
    image.SetSize({px.x * scale, px.y * scale});
    image.SetLocalPosition({0, 0, 0});
}

}  // namespace mahjong
