#pragma once
// A tab of the themes screen. The tab whose id the shared tab variable holds is active: it
// shows its active sprite as a plain image and the active text colour, and only its scroll
// list is visible, scrolled back to the start. Inactive tabs show the inactive sprite sliced.
// A click makes the tab active.
#include <memory>
#include <optional>

#include "app/variables/ValueVariables.h"
#include "engine/SpriteNode.h"
#include "engine/TextNode.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {

class UIView_ThemesTab : public Node {
public:
    using Ptr = std::shared_ptr<UIView_ThemesTab>;
    struct Looks {
        std::optional<Sprite> activeSprite;
        std::optional<Sprite> inactiveSprite;
        Color activeTextColor = Color::White();
        Color inactiveTextColor{0.6f, 0.6f, 0.6f, 1};
    };

    UIView_ThemesTab(int id, IntVariable& tabIdVariable)
        : Node("themes_tab"), _id(id), _tabId(tabIdVariable) {}
    ~UIView_ThemesTab() override;
    static Ptr Create(int id, IntVariable& tabIdVariable, Vec2 size, std::string text, Looks looks,
                      UIScrollList::Ptr list);

    int Id() const { return _id; }
    bool IsActive() const { return _tabId.Value() == _id; }
    const UIScrollList::Ptr& List() const { return _list; }

    void Activated();
    void Deactivated();
    void ReloadView();
    void OnClick() { _tabId.Value(_id); }

private:
    int _id;
    IntVariable& _tabId;
    Looks _looks;
    SpriteNode::Ptr _background;
    TextNode::Ptr _label;
    UIScrollList::Ptr _list;
    Subscription _listener;
};

}  // namespace mahjong
