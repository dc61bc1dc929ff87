#pragma once
// Views that follow the chosen background. Each redraws on the themes handler's
// background-loaded callback while its screen is shown (Activated .. Deactivated).
//   UIView_ThemeBackgroundImage          a sprite of the background's atlas, or an entry of its own list
//   UIView_ThemeBackgroundGradient       an entry of its list of vertical gradients
//   UIView_ThemeBackgroundGraphicColor   an entry of its colour list, given to a graphic
//   UIView_ThemeBackgroundGraphicEnabler its graphic shown only for one background
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/CallbackList.h"
#include "engine/SpriteNode.h"
#include "gameplay/themes/ThemesHandler.h"

namespace mahjong {

class ThemeBackgroundView {
public:
    explicit ThemeBackgroundView(ThemesHandler& themes) : _themes(themes) {}
    virtual ~ThemeBackgroundView();
    ThemeBackgroundView(const ThemeBackgroundView&) = delete;
    ThemeBackgroundView& operator=(const ThemeBackgroundView&) = delete;

    void Activated();
    void Deactivated();
    virtual void ReloadView() = 0;

protected:
    ThemesHandler& _themes;

private:
    Subscription _listener;
};

class UIView_ThemeBackgroundImage : public ThemeBackgroundView {
public:
    // key: a sprite name of the background atlas, or empty to use `sprites` by background id.
    // id >= 0 with a key: the image changes only while that background is chosen.
    UIView_ThemeBackgroundImage(ThemesHandler& themes, SpriteNode::Ptr image, std::string key, int id = -1,
                                std::vector<std::optional<Sprite>> sprites = {}, bool nativeSize = false)
        : ThemeBackgroundView(themes),
          _image(std::move(image)),
          _key(std::move(key)),
          _id(id),
          _sprites(std::move(sprites)),
          _nativeSize(nativeSize) {}
    void ReloadView() override;

private:
    SpriteNode::Ptr _image;
    std::string _key;
    int _id;
    std::vector<std::optional<Sprite>> _sprites;
    bool _nativeSize;
};

struct VerticalGradient {
    Color top = Color::White();
    Color bottom = Color::White();
};

// Draws its gradient as horizontal bands of a plain sprite, children of `root`.
class UIView_ThemeBackgroundGradient : public ThemeBackgroundView {
public:
    UIView_ThemeBackgroundGradient(ThemesHandler& themes, Node::Ptr root, Vec2 size,
                                   std::vector<VerticalGradient> gradients, int bands = 24);
    void ReloadView() override;

private:
    Node::Ptr _root;
    std::vector<VerticalGradient> _gradients;
    std::vector<SpriteNode::Ptr> _bands;
};

class UIView_ThemeBackgroundGraphicColor : public ThemeBackgroundView {
public:
    UIView_ThemeBackgroundGraphicColor(ThemesHandler& themes, Node::Ptr graphic, std::vector<Color> colors)
        : ThemeBackgroundView(themes), _graphic(std::move(graphic)), _colors(std::move(colors)) {}
    void ReloadView() override;

private:
    Node::Ptr _graphic;
    std::vector<Color> _colors;
};

class UIView_ThemeBackgroundGraphicEnabler : public ThemeBackgroundView {
public:
    UIView_ThemeBackgroundGraphicEnabler(ThemesHandler& themes, Node::Ptr graphic, int id)
        : ThemeBackgroundView(themes), _graphic(std::move(graphic)), _id(id) {}
    void ReloadView() override;

private:
    Node::Ptr _graphic;
    int _id;
};

}  // namespace mahjong
