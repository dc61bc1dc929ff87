#pragma once
// A small scene that shows what the engine layer does on its own: generated sprites, text,
// a tween sequence that turns a tile face down and back, punches on tap, a sprite following
// a Catmull-Rom path on a keyed curve, and the UI widgets.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/SpriteNode.h"
#include "engine/TextNode.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {

class Demo {
public:
    explicit Demo(Engine& engine) : _engine(engine) {}
    void Start();

    int Taps() const { return _taps; }

private:
    void BuildArt();
    void BuildWorld();
    void BuildUi();
    Node::Ptr MakeTile(int index, Vec3 position);
    void OnTileTapped(const Node::Ptr& tile);
    Task<> StatusLoop();

    Engine& _engine;
    std::shared_ptr<Atlas> _atlas;
    std::vector<Node::Ptr> _tiles;
    SpriteNode::Ptr _star;
    UILabel::Ptr _hint;
    UIProgressBar::Ptr _bar;
    UIPopup::Ptr _popup;
    UILayout _layout;
    int _taps = 0;
    Subscription _layoutHook;
};

}  // namespace mahjong
