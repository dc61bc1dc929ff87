/*
 * Builds each widget in its Create function as a small tree of nodes, with a UI collider and
 * pointer handlers where it takes input. Handlers change the widget's state and then update its
 * child nodes to match. They capture weak pointers, since the node owns its handlers and a strong
 * capture would keep it alive for good. The other methods rely on the children that Create makes,
 * so widgets should come from there and not from the bare constructor.
 */
#include "engine/ui/UIWidgets.h"

#include <SDL.h>

#include <algorithm>

namespace mahjong {

// The texture is made on the first call and shared by all later sprites.
Sprite WhiteSprite() {
    static std::shared_ptr<Texture> white = Texture::Solid(4, 4, 0xffffffff, "white");
    return Sprite{white, SpriteRect{1, 1, 2, 2, {}}, "white"};  // inner pixels: no edge bleeding when scaled
}

namespace {
Collider UiCollider(Vec2 size) {
    Collider c;
    c.layer = kUiColliderLayer;
    c.size = size;
    return c;
}
}  // namespace

UIImage::Ptr UIImage::Create(std::string name, std::optional<Sprite> sprite, Vec2 size, Color color) {
    auto node = std::make_shared<UIImage>(std::move(name));
    node->SetSprite(sprite ? std::move(sprite) : std::optional<Sprite>(WhiteSprite()));
    node->SetSize(size);
    node->SetColor(color);
    return node;
}

// The pivot follows the alignment, so the node's position marks the left or right edge of the
// text; centred text keeps the style's default pivot.
UILabel::Ptr UILabel::Create(std::string name, std::string text, float size, Color color, TextAlign align) {
    auto node = std::make_shared<UILabel>(std::move(name));
    TextStyle style;
    style.size = size;
    style.align = align;
    if (align == TextAlign::Left) style.pivot = {0, 0.5f};
    if (align == TextAlign::Right) style.pivot = {1, 0.5f};
    node->SetStyle(style);
    node->SetText(std::move(text));
    node->SetColor(color);
    return node;
}

// --- UIButton ---

UIButton::Ptr UIButton::Create(std::string name, std::optional<Sprite> background, Vec2 size,
                               std::string text, float fontSize) {
    auto b = std::make_shared<UIButton>(std::move(name));
    b->_background = SpriteNode::Create("background", background ? std::move(background) : WhiteSprite());
    b->_label = TextNode::Create("label", std::move(text));
    b->_label->SetFontSize(fontSize);
    b->AddChild(b->_background);
    b->AddChild(b->_label);
    // Comes after the background exists, because SetSize skips a missing one. Build needs the
    // button to be held by a shared_ptr already, since weak_from_this is empty inside a
    // constructor.
    b->SetSize(size);
    b->Build();
    return b;
}

// Replaces the collider along with the background size, so the area that reacts matches what is
// drawn; the label is left as it is.
void UIButton::SetSize(Vec2 size) {
    _size = size;
    if (_background) _background->SetSize(size);
    SetCollider(UiCollider(size));
}

void UIButton::Build() {
    PointerHandler& h = Pointer();
    std::weak_ptr<Node> weak = weak_from_this();
    auto self = [weak]() { return std::static_pointer_cast<UIButton>(weak.lock()); };
    h.onPress = [self](const PointerEvent&) {
        auto b = self();
        if (!b || !b->_interactable) return;
        b->_pressed = true;
        // Remembers the scale at the moment of the press, so a button resting at 2 shrinks to 1.9
        // and returns to 2, not to 1.
        b->_restScale = b->LocalScale();
        b->SetLocalScale(b->_restScale * b->pressedScale);
        b->Refresh();
    };
    // Tests _pressed and not _interactable, so a button disabled while held still gets its scale
    // back.
    h.onRelease = [self](const PointerEvent&) {
        auto b = self();
        if (!b || !b->_pressed) return;
        b->_pressed = false;
        b->SetLocalScale(b->_restScale);
        b->Refresh();
    };
    h.onClick = [self](const PointerEvent&) {
        auto b = self();
        if (b && b->_interactable && b->onClick) b->onClick();
    };
    Refresh();
}

void UIButton::SetInteractable(bool interactable) {
    _interactable = interactable;
    Refresh();
}

// Disabled wins over pressed. Changes to the public tints show only when this next runs.
void UIButton::Refresh() {
    if (!_background) return;
    _background->SetColor(!_interactable ? disabledTint : (_pressed ? pressedTint : normalTint));
    if (_label) _label->SetAlpha(_interactable ? 1.0f : 0.6f);
}

// --- UIToggle ---

UIToggle::Ptr UIToggle::Create(std::string name, Vec2 size, bool on) {
    auto t = std::make_shared<UIToggle>(std::move(name));
    t->_size = size;
    t->_track = SpriteNode::Create("track", WhiteSprite());
    t->_track->SetSize(size);
    t->_knob = SpriteNode::Create("knob", WhiteSprite());
    // For a 100 by 50 toggle the knob is 40 wide and Refresh puts its centre at -25 or 25, which
    // leaves a margin of 5 at the end of the track.
    float k = size.y * 0.8f;
    t->_knob->SetSize({k, k});
    t->AddChild(t->_track);
    t->AddChild(t->_knob);
    t->SetCollider(UiCollider(size));
    std::weak_ptr<Node> weak = t;
    t->Pointer().onClick = [weak](const PointerEvent&) {
        if (auto self = std::static_pointer_cast<UIToggle>(weak.lock())) self->SetOn(!self->_on, true);
    };
    t->_on = on;
    t->Refresh();
    return t;
}

// The look is refreshed even if the state is unchanged, which picks up edited colours. onChanged
// runs last, when the state and look are already up to date.
void UIToggle::SetOn(bool on, bool notify) {
    bool changed = on != _on;
    _on = on;
    Refresh();
    if (changed && notify && onChanged) onChanged(on);
}

void UIToggle::Refresh() {
    if (!_track) return;
    _track->SetColor(_on ? onColor : offColor);
    float travel = (_size.x - _size.y) / 2;
    _knob->SetLocalPosition({_on ? travel : -travel, 0, 0});
}

// --- UIProgressBar ---

UIProgressBar::Ptr UIProgressBar::Create(std::string name, Vec2 size, std::optional<Sprite> background,
                                         std::optional<Sprite> fill) {
    auto p = std::make_shared<UIProgressBar>(std::move(name));
    p->_size = size;
    p->_background = SpriteNode::Create("background", background ? std::move(background) : WhiteSprite());
    p->_background->SetSize(size);
    if (!background) p->_background->SetColor({0.2f, 0.2f, 0.22f, 1});
    p->_fill = SpriteNode::Create("fill", fill ? std::move(fill) : WhiteSprite());
    // Pivoting on the left edge makes the fill grow rightwards: on a bar 200 wide, 0.25 covers x
    // from -100 to -50.
    p->_fill->SetPivot({0, 0.5f});
    p->_fill->SetLocalPosition({-size.x / 2, 0, 0});
    if (!fill) p->_fill->SetColor({0.95f, 0.75f, 0.25f, 1});
    p->AddChild(p->_background);
    p->AddChild(p->_fill);
    p->SetValue(0);
    return p;
}

void UIProgressBar::SetValue(float value) {
    _value = Clamp01(value);
    _fill->SetSize({_size.x * _value, _size.y});
    _fill->SetVisible(_value > 0);
}

// --- UIScrollList ---

UIScrollList::Ptr UIScrollList::Create(std::string name, Vec2 viewportSize, float spacing) {
    auto list = std::make_shared<UIScrollList>(std::move(name));
    list->_viewport = viewportSize;
    list->_spacing = spacing;
    list->_content = Node::Create("content");
    list->AddChild(list->_content);
    list->SetClipRect(Rect{-viewportSize.x / 2, -viewportSize.y / 2, viewportSize.x, viewportSize.y});
    list->SetCollider(UiCollider(viewportSize));
    std::weak_ptr<Node> weak = list;
    auto self = [weak]() { return std::static_pointer_cast<UIScrollList>(weak.lock()); };
    list->Pointer().onPress = [self](const PointerEvent&) {
        if (auto l = self()) l->_pressOffset = l->_offset;
    };
    list->Pointer().onDrag = [self](const PointerEvent& e) {
        auto l = self();
        if (!l) return;
        // Screen y grows downwards: dragging up scrolls the content up, towards its end.
        float dy = (e.pressScreen.y - e.screen.y) / std::max(l->pixelsPerUnit, 1e-3f);
        // Measured from the press, not from the last event, so clamping at an end loses nothing:
        // returning the pointer to where it was pressed restores the offset held then.
        l->ScrollTo(l->_pressOffset + dy);
    };
    list->ScrollTo(0);
    return list;
}

// Items stack downwards from y = 0, with spacing only between them. With spacing 8, two items 40
// high are centred at -20 and -68, and the content height becomes 88.
void UIScrollList::AddItem(const Node::Ptr& item, float height) {
    if (!item) return;
    if (_contentHeight > 0) _contentHeight += _spacing;
    item->SetLocalPosition({0, -(_contentHeight + height / 2), 0});
    _contentHeight += height;
    _content->AddChild(item);
    ScrollTo(_offset);
}

void UIScrollList::Clear() {
    // A copy, because RemoveFromParent changes the child list during the loop.
    auto children = _content->Children();
    for (auto& c : children)
        c->RemoveFromParent();
    _contentHeight = 0;
    ScrollTo(0);
}

// Content 88 high in a viewport of 60 can scroll 28; content that fits gives 0, which also keeps
// the clamp range in ScrollTo valid.
float UIScrollList::MaxScroll() const {
    return std::max(0.0f, _contentHeight - _viewport.y);
}

void UIScrollList::ScrollTo(float offset) {
    _offset = std::clamp(offset, 0.0f, MaxScroll());
    // Content's origin is its top edge; it sits at the viewport's top when not scrolled.
    _content->SetLocalPosition({0, _viewport.y / 2 + _offset, 0});
}

// --- UIPopup ---

UIPopup::Ptr UIPopup::Create(std::string name, Vec2 backdropSize, float dimAlpha) {
    auto p = std::make_shared<UIPopup>(std::move(name));
    p->_dim = dimAlpha;
    p->_backdrop = SpriteNode::Create("backdrop", WhiteSprite());
    p->_backdrop->SetSize(backdropSize);
    p->_backdrop->SetColor(Color::Black());
    p->_backdrop->SetAlpha(dimAlpha);
    p->_backdrop->SetCollider(UiCollider(backdropSize));
    std::weak_ptr<Node> weak = p;
    p->_backdrop->Pointer().onClick = [weak](const PointerEvent&) {
        auto self = std::static_pointer_cast<UIPopup>(weak.lock());
        if (self && self->onBackdropTap) self->onBackdropTap();
    };
    p->_content = Node::Create("content");
    p->AddChild(p->_backdrop);
    p->AddChild(p->_content);
    p->SetVisible(false);
    return p;
}

void UIPopup::Show(TweenManager* tweens) {
    _shown = true;
    SetVisible(true);
    // Sets the final look outright, because an earlier animated Hide leaves the backdrop clear and
    // the content at 0.8.
    if (!tweens) {
        _backdrop->SetAlpha(_dim);
        _content->SetLocalScale(1);
        return;
    }
    // Stops a running Hide without completing it, so its callback does not hide the popup that is
    // now opening.
    tweens->KillTweensOf(_backdrop.get());
    tweens->KillTweensOf(_content.get());
    _backdrop->SetAlpha(0);
    tweens->Fade(_backdrop, _dim, 0.25f)->SetEase(Ease::OutQuad);
    _content->SetLocalScale(0.8f);
    tweens->Scale(_content, 1.0f, 0.25f)->SetEase(Ease::OutBack);
}

// IsShown turns false at once, but with tweens the popup stays visible until the scale tween
// completes.
void UIPopup::Hide(TweenManager* tweens) {
    _shown = false;
    if (!tweens) {
        SetVisible(false);
        return;
    }
    tweens->KillTweensOf(_backdrop.get());
    tweens->KillTweensOf(_content.get());
    tweens->Fade(_backdrop, 0, 0.2f);
    // Held by the popup, so the callback ends with it.
    _hideTween = tweens->Scale(_content, 0.8f, 0.2f);
    _hideTween->SetEase(Ease::InBack).OnComplete([this] {
        // Checked again at the end, so a popup shown in the meantime stays visible.
        if (!_shown) SetVisible(false);
    });
}

}  // namespace mahjong
