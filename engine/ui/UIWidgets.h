#pragma once
// Small UI widgets built on scene nodes, for the UI root (a UI unit is a pixel unless the
// scene has a UI reference resolution). Their colliders are on the "UI" layer, so a press
// on a widget never reaches the world below, and Input::IsPointerOverUI sees them.
//
//   UIImage        a sprite of a given size
//   UILabel        a text
//   UIButton       background and label; pressed look while held, a disabled look, onClick
//   UIToggle       a switch with on/off looks and onChanged
//   UIProgressBar  a fill that grows from the left with the value
//   UIScrollList   a vertical list clipped to its viewport and scrolled by dragging
//   UIPopup        a dimmed full-screen backdrop that swallows input, and a content panel
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/SpriteNode.h"
#include "engine/TextNode.h"
#include "engine/TweenManager.h"

namespace mahjong {

inline constexpr const char* kUiColliderLayer = "UI";

// A plain white sprite, tinted by node colours: backdrops, bars, placeholders.
Sprite WhiteSprite();

class UIImage : public SpriteNode {
public:
    using Ptr = std::shared_ptr<UIImage>;
    explicit UIImage(std::string name = {}) : SpriteNode(std::move(name)) {}
    static Ptr Create(std::string name, std::optional<Sprite> sprite, Vec2 size,
                      Color color = Color::White());
};

class UILabel : public TextNode {
public:
    using Ptr = std::shared_ptr<UILabel>;
    explicit UILabel(std::string name = {}) : TextNode(std::move(name)) {}
    static Ptr Create(std::string name, std::string text, float size, Color color = Color::White(),
                      TextAlign align = TextAlign::Center);
};

class UIButton : public Node {
public:
    using Ptr = std::shared_ptr<UIButton>;
    explicit UIButton(std::string name = {}) : Node(std::move(name)) {}
    static Ptr Create(std::string name, std::optional<Sprite> background, Vec2 size, std::string text = {},
                      float fontSize = 32);

    std::function<void()> onClick;

    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool Pressed() const { return _pressed; }
    const SpriteNode::Ptr& Background() const { return _background; }
    const TextNode::Ptr& Label() const { return _label; }
    // Looks: multiplied into the background colour.
    Color normalTint = Color::White();
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.7f};
    float pressedScale = 0.95f;

private:
    void Build();
    void Refresh();

    SpriteNode::Ptr _background;
    TextNode::Ptr _label;
    Vec2 _size;
    Vec3 _restScale = Vec3::One();
    bool _interactable = true;
    bool _pressed = false;
};

class UIToggle : public Node {
public:
    using Ptr = std::shared_ptr<UIToggle>;
    explicit UIToggle(std::string name = {}) : Node(std::move(name)) {}
    static Ptr Create(std::string name, Vec2 size, bool on = false);

    std::function<void(bool)> onChanged;
    bool IsOn() const { return _on; }
    // notify: call onChanged when the state changes.
    void SetOn(bool on, bool notify = false);
    Color onColor{0.30f, 0.75f, 0.45f, 1};
    Color offColor{0.45f, 0.45f, 0.50f, 1};

private:
    void Refresh();
    SpriteNode::Ptr _track;
    SpriteNode::Ptr _knob;
    Vec2 _size;
    bool _on = false;
};

class UIProgressBar : public Node {
public:
    using Ptr = std::shared_ptr<UIProgressBar>;
    explicit UIProgressBar(std::string name = {}) : Node(std::move(name)) {}
    static Ptr Create(std::string name, Vec2 size, std::optional<Sprite> background = std::nullopt,
                      std::optional<Sprite> fill = std::nullopt);

    float Value() const { return _value; }
    // Clamped to [0, 1].
    void SetValue(float value);
    const SpriteNode::Ptr& Fill() const { return _fill; }

private:
    SpriteNode::Ptr _background;
    SpriteNode::Ptr _fill;
    Vec2 _size;
    float _value = 0;
};

class UIScrollList : public Node {
public:
    using Ptr = std::shared_ptr<UIScrollList>;
    explicit UIScrollList(std::string name = {}) : Node(std::move(name)) {}
    static Ptr Create(std::string name, Vec2 viewportSize, float spacing = 8);

    // Adds an item below the others; its node is centred horizontally in the viewport.
    void AddItem(const Node::Ptr& item, float height);
    void Clear();
    // Distance scrolled down from the top, clamped to the content.
    float ScrollOffset() const { return _offset; }
    void ScrollTo(float offset);
    float MaxScroll() const;
    const Node::Ptr& Content() const { return _content; }
    // Pixels of pointer movement per UI unit (the UI camera's scale).
    float pixelsPerUnit = 1;

private:
    Node::Ptr _content;
    Vec2 _viewport;
    float _spacing = 8;
    float _contentHeight = 0;
    float _offset = 0;
    float _pressOffset = 0;
};

class UIPopup : public Node {
public:
    using Ptr = std::shared_ptr<UIPopup>;
    explicit UIPopup(std::string name = {}) : Node(std::move(name)) {}
    // backdropSize: at least the UI size of the screen.
    static Ptr Create(std::string name, Vec2 backdropSize, float dimAlpha = 0.6f);

    // Where the popup's own widgets go.
    const Node::Ptr& Content() const { return _content; }
    const SpriteNode::Ptr& Backdrop() const { return _backdrop; }
    // A tap on the backdrop (outside the content's widgets).
    std::function<void()> onBackdropTap;

    // With tweens: the backdrop fades in and the content pops (0.25 s); without: at once.
    void Show(TweenManager* tweens = nullptr);
    void Hide(TweenManager* tweens = nullptr);
    bool IsShown() const { return _shown; }

private:
    SpriteNode::Ptr _backdrop;
    Node::Ptr _content;
    float _dim = 0.6f;
    bool _shown = false;
    ScopedTween _hideTween;
};

}  // namespace mahjong
