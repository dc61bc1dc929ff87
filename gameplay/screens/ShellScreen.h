#pragma once
// The screens of the app shell as views of UI states. A screen builds its nodes once, under
// the UI root; the host shows it while its state is on screen (the top screen and the
// popups above it), draws popups over screens in the order they were opened, lays its
// anchored nodes out every frame while it is shown, and redraws its texts when shown and
// when the language changes. Activated and Deactivated bracket each showing.
#include <memory>
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/ui/UISystem.h"
#include "engine/Engine.h"
#include "engine/ui/UILayout.h"
#include "gameplay/screens/ScreenButtons.h"
#include "gameplay/screens/ShellArt.h"
#include "gameplay/shell/LocalizationService.h"

namespace mahjong {

class ShellScreen;

// Fits a picture to the whole screen, centred, cropping the longer side of the picture
// rather than letting it run off screen. The picture is drawn as a grid of tiles under the
// image node: the software renderer of headless runs drops parts of very large textured
// triangles. The image node may be given a new picture (a theme change) at any time; the
// tiles follow it.
class CoverFit {
public:
    static constexpr int Columns = 3;
    static constexpr int Rows = 4;

    void Apply(SpriteNode& image, const Scene& scene);

private:
    void Rebuild(SpriteNode& image, Vec2 ui);

    std::optional<Sprite> _source;
    std::vector<SpriteNode::Ptr> _tiles;
    Vec2 _builtFor;
};

class ScreenHost {
public:
    ScreenHost(Engine& engine, UISystem& uiSystem, LocalizationService& localization);
    ~ScreenHost();
    ScreenHost(const ScreenHost&) = delete;
    ScreenHost& operator=(const ScreenHost&) = delete;

    // Builds every added screen and follows the UI system from now on.
    void Add(ShellScreen& screen);
    void Enable();
    void Disable();
    // Shows and hides the screens to match the UI system now.
    void Refresh();
    // The per-frame pass: layout and updates of the shown screens.
    void Update();

    Engine& GetEngine() { return _engine; }
    UISystem& GetUISystem() { return _uiSystem; }
    const ShellArt& Art() const { return _art; }
    ScreenButtons& Buttons() { return _buttons; }
    LocalizationService& Texts() { return _localization; }
    std::string Text(const std::string& key) const { return _localization.Get(key); }

private:
    void OnLanguageChanged();

    Engine& _engine;
    UISystem& _uiSystem;
    LocalizationService& _localization;
    ShellArt _art;
    ScreenButtons _buttons;
    std::vector<ShellScreen*> _screens;
    std::vector<Subscription> _subscriptions;
    Subscription _lateHook;
    bool _enabled = false;
};

class ShellScreen {
public:
    // Sorting orders: screens under popups, popups in their opening order.
    static constexpr int ScreenOrder = 1000;
    static constexpr int PopupOrder = 2000;

    ShellScreen(ScreenHost& host, UIStateBase& state);
    virtual ~ShellScreen();
    ShellScreen(const ShellScreen&) = delete;
    ShellScreen& operator=(const ShellScreen&) = delete;

    UIStateBase& State() { return _state; }
    bool IsShown() const { return _shown; }
    const Node::Ptr& Root() const { return _root; }

    // Used by the host.
    void BuildOnce();
    void SetShown(bool shown, int order);
    void LayoutPass();
    void ReloadTexts() {
        if (_shown) Relabel();
    }

protected:
    virtual void Build() = 0;
    virtual void Activated() {}
    virtual void Deactivated() {}
    // Every text of the screen, from its localization keys.
    virtual void Relabel() {}
    // Sizes that follow the screen (backgrounds), before the anchors are applied.
    virtual void OnLayout(const Scene& /*scene*/) {}
    virtual void Update() {}

    // A node anchored to the safe area, under the root.
    void Anchor(const Node::Ptr& node, UIAnchor anchor);
    // Registers a named button or toggle for scripts; a press on it also clicks (a toggle
    // ticks) unless it plays a sound of its own (the power-ups, the theme choices).
    void Register(const std::string& name, const Node::Ptr& node);
    // The popup's "close" button on `parent`: registered, and closing this screen's state.
    UIButton::Ptr AddCloseButton(const Node::Ptr& parent, UIButton::Ptr button, const Vec3& position);
    std::string Text(const std::string& key) const { return _host.Text(key); }
    std::string Format(const std::string& key, const std::vector<std::string>& args) const {
        return Localization::FormatIndexed(_host.Text(key), args);
    }
    // Sets a one-line text at its base size, shrunk until it fits the width.
    void SetFittedText(TextNode& node, const std::string& text, float baseSize, float maxWidth);

    ScreenHost& _host;
    UIStateBase& _state;
    Node::Ptr _root;
    UILayout _layout;

private:
    bool _built = false;
    bool _shown = false;
};

}  // namespace mahjong
