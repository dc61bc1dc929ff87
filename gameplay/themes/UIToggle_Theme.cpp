/*
 * Builds a clickable node for one theme choice and keeps its sprite in step with the handler's
 * choice variable. Create assembles the node, Activated subscribes to that variable and
 * Deactivated drops the subscription. A click goes through SwitchOn, which turns this toggle on
 * and then writes the choice, so other subscribed toggles of the same type refresh through their
 * own listeners.
 */
#include "gameplay/themes/UIToggle_Theme.h"

#include "engine/ui/UIWidgets.h"

namespace mahjong {

UIToggle_Theme::~UIToggle_Theme() {
    Deactivated();
}

UIToggle_Theme::Ptr UIToggle_Theme::Create(ThemesHandler& themes, ThemeType type, int id, Vec2 size,
                                           std::optional<Sprite> selected, std::optional<Sprite> unselected,
                                           std::optional<Sprite> preview, Audio* audio) {
    auto toggle = std::make_shared<UIToggle_Theme>(themes, type, id, audio);
    toggle->SetName(type == ThemeType::Face ? "theme_face_" + std::to_string(id)
                                            : "theme_background_" + std::to_string(id));
    toggle->_selectedSprite = selected ? std::move(selected) : std::optional<Sprite>(WhiteSprite());
    // Needs the selected sprite settled first, because it is the fallback: with neither sprite
    // given, both states show the plain white one.
    toggle->_unselectedSprite = unselected ? std::move(unselected) : toggle->_selectedSprite;
    toggle->_background = SpriteNode::Create("background", toggle->_unselectedSprite);
    toggle->_background->SetSize(size);
    toggle->AddChild(toggle->_background);
    if (preview) {
        toggle->_preview = SpriteNode::Create("preview", std::move(preview));
        toggle->_preview->SetSize(size * 0.8f);
        toggle->_preview->SetSortingOrder(1);
        toggle->AddChild(toggle->_preview);
    }
    Collider collider;
    collider.layer = kUiColliderLayer;
    collider.size = size;
    toggle->SetCollider(collider);
    std::weak_ptr<Node> weak = toggle;
    // The node owns this handler, so capturing a shared pointer would make a cycle that keeps the
    // toggle alive.
    toggle->Pointer().onClick = [weak](const PointerEvent&) {
        if (auto self = std::static_pointer_cast<UIToggle_Theme>(weak.lock())) self->SwitchOn();
    };
    return toggle;
}

void UIToggle_Theme::Activated() {
    SetOn(IsSelected());
    if (!_choiceListener)
        _choiceListener = _themes.ChoiceVariable(_type).SubscribeScoped([this] { SetOn(IsSelected()); });
}

void UIToggle_Theme::Deactivated() {
    _choiceListener.Reset();
}

void UIToggle_Theme::SwitchOn() {
    // A click on the chosen toggle ends here, with no sound and no write to the handler.
    if (_on) return;
    SetOn(true);
    if (_audio) _audio->Play(clickSound);
    _themes.SetId(_type, _id);
}

void UIToggle_Theme::SetOn(bool on) {
    _on = on;
    if (_background) _background->SetSprite(on ? _selectedSprite : _unselectedSprite);
}

}  // namespace mahjong
