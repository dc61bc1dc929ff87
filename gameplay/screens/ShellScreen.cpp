/*
 * Keeps a set of screens in step with the UI system's states and fits them to the window.
 * ScreenHost listens for state and language changes, turns the state history into visibility and
 * sorting order, and runs a layout pass in each late update. A ShellScreen builds its nodes once
 * and is afterwards only shown or hidden. The host keeps plain pointers, so it must be disabled
 * before any of its screens is destroyed. CoverFit cuts a background picture to the screen's shape
 * and draws it as a grid of tiles.
 */
#include "gameplay/screens/ShellScreen.h"

#include <algorithm>
#include <iterator>

#include "engine/ui/UIWidgets.h"

namespace mahjong {

// --- ScreenHost ---

ScreenHost::ScreenHost(Engine& engine, UISystem& uiSystem, LocalizationService& localization)
    : _engine(engine), _uiSystem(uiSystem), _localization(localization), _buttons(engine.GetScene()) {}

ScreenHost::~ScreenHost() {
    Disable();
}

// Works before and after Enable. A late screen is built at once and followed by a Refresh, because
// its state may already be showing.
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
    // A state may have become current before the subscription above existed, so the first round is
    // done by hand. All screens are built by then, which showing them relies on.
    Refresh();
}

// The subscriptions go first, so no state change can bring a screen back while the loop hides
// them.
void ScreenHost::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _subscriptions.clear();
    _lateHook.Reset();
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
        // The place in the history becomes the depth, so what opened later draws on top: at index
        // 2 a screen gets ScreenOrder + 2 and a popup PopupOrder + 2. A shown state that is not in
        // the history gets the history's size, one above the last entry.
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
    // Makes the subtree sort as one unit, so the order set in SetShown moves the screen in front
    // of or behind others as a whole.
    _root->SetSortingGroup(true);
    _root->SetVisible(false);
}

// BuildOnce hung the root in the scene's UI tree, which would otherwise go on holding it.
ShellScreen::~ShellScreen() {
    _root->RemoveFromParent();
}

void ShellScreen::BuildOnce() {
    if (_built) return;
    _built = true;
    _host.GetEngine().GetScene().Ui().AddChild(_root);
    if (_state.IsPopup()) {
        // A popup takes every tap meant for the screens beneath it, also where it draws
        // nothing; its own nodes, built above this one, still get theirs.
        auto blocker = Node::Create("tap_blocker");
        Collider collider;
        collider.layer = kUiColliderLayer;
        // Far larger than the 1080-unit reference width, so the blocker needs no resizing with the
        // window.
        collider.size = {1e6f, 1e6f};
        blocker->SetCollider(collider);
        _root->AddChild(blocker);
    }
    Build();
}

// The order is updated even for a screen already shown, as its depth may have changed. The rest
// runs only on a real change, so Refresh can be repeated without playing sounds or activating
// again.
void ShellScreen::SetShown(bool shown, int order) {
    if (shown) _root->SetSortingOrder(order);
    if (shown == _shown) return;
    _shown = shown;
    _root->SetVisible(shown);
    Audio& audio = _host.GetEngine().GetAudio();
    if (shown) {
        if (_state.IsPopup()) audio.Play({"ui/popup_open", 0.1f, 1});
        // Texts come before the layout, which may depend on them, and the layout before Activated,
        // so the first visible frame is already in place. LayoutPass returns early unless _shown
        // is set, which is why the flag changes above.
        Relabel();
        LayoutPass();
        Activated();
    } else {
        if (_state.IsPopup()) audio.Play({"ui/popup_close", 0.1f, 1});
        Deactivated();
    }
}

void ShellScreen::LayoutPass() {
    if (!_shown) return;
    const Scene& scene = _host.GetEngine().GetScene();
    // Runs ahead of the anchors so that a screen can resize its nodes before they are positioned.
    OnLayout(scene);
    _layout.Apply(scene);
    Update();
}

UIButton::Ptr ShellScreen::AddCloseButton(const Node::Ptr& parent, UIButton::Ptr button,
                                          const Vec3& position) {
    button->SetLocalPosition(position);
    // Closes this screen's own state, whichever state is current at the time of the click.
    button->onClick = [this] { _host.GetUISystem().Close(_state); };
    parent->AddChild(button);
    Register("close", button);
    return button;
}

// Adds the node under its name and wraps its click handler so that a sound plays first. The names
// in kOwnSound and those starting with "theme_" are added without the sound. Registering one node
// twice would wrap it twice and play two sounds.
void ShellScreen::Register(const std::string& name, const Node::Ptr& node) {
    _host.Buttons().Add(name, node);
    static const char* const kOwnSound[] = {"hint", "undo", "shuffle", "bomb"};
    if (std::find(std::begin(kOwnSound), std::end(kOwnSound), name) != std::end(kOwnSound)) return;
    if (name.rfind("theme_", 0) == 0) return;
    PointerHandler* handler = node ? node->GetPointerHandler() : nullptr;
    if (!handler || !handler->onClick) return;
    const auto* button = dynamic_cast<const UIButton*>(node.get());
    const char* cue = dynamic_cast<const UIToggle*>(node.get()) ? "ui/toggle" : "ui/click";
    Audio& audio = _host.GetEngine().GetAudio();
    // The handler belongs to the node, so a shared pointer captured in it would keep the node
    // alive for good. The raw button pointer is read only after the weak one shows that the node
    // still exists.
    std::weak_ptr<Node> weak = node;
    handler->onClick = [previous = handler->onClick, &audio, cue, weak, button](const PointerEvent& e) {
        if (!weak.expired() && (!button || button->Interactable())) audio.Play({cue, 0.05f, 1});
        previous(e);
    };
}

void ShellScreen::Anchor(const Node::Ptr& node, UIAnchor anchor) {
    // A node that already has a parent stays there; only a loose one goes under the root.
    if (node->Parent() == nullptr) _root->AddChild(node);
    _layout.Add(node, anchor);
}

void ShellScreen::SetFittedText(TextNode& node, const std::string& text, float baseSize, float maxWidth) {
    TextStyle style = node.Style();
    // Starts from baseSize rather than the node's present size, so repeated calls do not shrink
    // the text further. At size 60 a text 800 wide with a limit of 640 gets 60 * 640 / 800 = 48.
    style.size = baseSize;
    const float width = _host.GetEngine().GetFonts().Measure(text, style).x;
    if (width > maxWidth && width > 0) style.size = baseSize * maxWidth / width;
    node.SetStyle(style);
    node.SetText(text);
}

// --- CoverFit ---

void CoverFit::Apply(SpriteNode& image, const Scene& scene) {
    const std::optional<Sprite>& current = image.GetSprite();
    const Vec2 ui = scene.UiSize();
    // Rebuild needs a source, and the sprite is taken off the node below, so finding one here
    // means a new picture was set since the last pass. Otherwise the tiles are redone only when
    // the UI size changes.
    if (current && current->Valid()) {
        // A new picture: the node itself draws nothing from now on, its tiles do.
        _source = current;
        image.SetSprite(std::nullopt);
        Rebuild(image, ui);
    } else if (_source && ui != _builtFor) {
        Rebuild(image, ui);
    }
    image.SetLocalPosition({0, 0, 0});
}

void CoverFit::Rebuild(SpriteNode& image, Vec2 ui) {
    _builtFor = ui;
    const SpriteRect& full = _source->rect;
    SpriteRect crop = full;
    const float screenAspect = ui.x / ui.y;
    // A picture wider than the screen's shape loses its sides, any other its top and bottom,
    // equally on both ends. On a 1080 x 1920 screen the aspect is 0.5625, so a 2048 x 2048 picture
    // keeps 1152 columns starting at 448.
    if (static_cast<float>(full.w) > static_cast<float>(full.h) * screenAspect) {
        crop.w = std::max(1, static_cast<int>(static_cast<float>(full.h) * screenAspect));
        crop.x = full.x + (full.w - crop.w) / 2;
    } else {
        crop.h = std::max(1, static_cast<int>(static_cast<float>(full.w) / screenAspect));
        crop.y = full.y + (full.h - crop.h) / 2;
    }
    // The tiles are created once and reused; later rebuilds change only their sprite, size and
    // position.
    if (_tiles.empty()) {
        for (int i = 0; i < Columns * Rows; ++i) {
            _tiles.push_back(SpriteNode::Create("tile"));
            image.AddChild(_tiles.back());
        }
    }
    // Pixel edges shared by neighbouring tiles, so no seam opens between them.
    auto edge = [](int start, int length, int i, int n) { return start + length * i / n; };
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // Integer division may make tiles differ by a pixel: 100 pixels in 3 parts have edges
            // 0, 33, 66 and 100. Each tile ends exactly where the next begins.
            const int x0 = edge(crop.x, crop.w, column, Columns),
                      x1 = edge(crop.x, crop.w, column + 1, Columns);
            const int y0 = edge(crop.y, crop.h, row, Rows), y1 = edge(crop.y, crop.h, row + 1, Rows);
            Sprite piece = *_source;
            piece.rect = {x0, y0, x1 - x0, y1 - y0, {}};
            SpriteNode& tile = *_tiles[static_cast<size_t>(row * Columns + column)];
            tile.SetSprite(piece);
            // Texture y grows downwards, UI y upwards.
            const float left =
                -ui.x / 2 + ui.x * static_cast<float>(x0 - crop.x) / static_cast<float>(crop.w);
            const float right =
                -ui.x / 2 + ui.x * static_cast<float>(x1 - crop.x) / static_cast<float>(crop.w);
            // The crop's first row maps to +ui.y / 2 and its end to -ui.y / 2. Positions use the
            // same rounded edges as the texture cut, so uneven tiles are not stretched against
            // each other.
            const float top = ui.y / 2 - ui.y * static_cast<float>(y0 - crop.y) / static_cast<float>(crop.h);
            const float bottom =
                ui.y / 2 - ui.y * static_cast<float>(y1 - crop.y) / static_cast<float>(crop.h);
            tile.SetSize({right - left, top - bottom});
            tile.SetLocalPosition({(left + right) / 2, (top + bottom) / 2, 0});
        }
    }
}

}  // namespace mahjong
