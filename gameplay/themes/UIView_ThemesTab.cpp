/*
 * Links a tab button and its scroll list to a tab variable shared between tabs. A click only
 * writes the tab's id to the variable; the look and the list's visibility change in ReloadView,
 * which the subscription made in Activated calls. Tabs therefore need no knowledge of each other.
 */
#include "gameplay/themes/UIView_ThemesTab.h"

namespace mahjong {

namespace {
// A sliced sprite drawn whole: the same picture without its 9-slice border.
std::optional<Sprite> Simple(std::optional<Sprite> sprite) {
    // Works on its own copy, so the border of the sprite kept in the looks survives for the next
    // reload.
    if (sprite) sprite->rect.border = {};
    return sprite;
}
}  // namespace

UIView_ThemesTab::~UIView_ThemesTab() {
    Deactivated();
}

UIView_ThemesTab::Ptr UIView_ThemesTab::Create(int id, IntVariable& tabIdVariable, Vec2 size,
                                               std::string text, Looks looks, UIScrollList::Ptr list) {
    auto tab = std::make_shared<UIView_ThemesTab>(id, tabIdVariable);
    tab->SetName("themes_tab_" + std::to_string(id));
    tab->_looks = std::move(looks);
    tab->_background = SpriteNode::Create("background", tab->_looks.inactiveSprite);
    tab->_background->SetSize(size);
    tab->AddChild(tab->_background);
    tab->_label = TextNode::Create("label", std::move(text));
    tab->_label->SetFontSize(size.y * 0.45f);
    tab->_label->SetSortingOrder(1);
    tab->AddChild(tab->_label);
    tab->_list = std::move(list);
    Collider collider;
    collider.layer = kUiColliderLayer;
    collider.size = size;
    tab->SetCollider(collider);
    std::weak_ptr<Node> weak = tab;
    // Held weakly, because the tab owns this handler and a shared pointer would keep it alive for
    // good.
    tab->Pointer().onClick = [weak](const PointerEvent&) {
        if (auto self = std::static_pointer_cast<UIView_ThemesTab>(weak.lock())) self->OnClick();
    };
    return tab;
}

void UIView_ThemesTab::Activated() {
    if (!_listener) _listener = _tabId.SubscribeScoped([this] { ReloadView(); });
    // Catches up with a tab change made while this one was not subscribed.
    ReloadView();
}

void UIView_ThemesTab::Deactivated() {
    _listener.Reset();
}

void UIView_ThemesTab::ReloadView() {
    bool active = IsActive();
    _background->SetSprite(active ? Simple(_looks.activeSprite) : _looks.inactiveSprite);
    _label->SetColor(active ? _looks.activeTextColor : _looks.inactiveTextColor);
    if (_list) {
        _list->SetVisible(active);
        if (active) _list->ScrollTo(0);
    }
}

}  // namespace mahjong
