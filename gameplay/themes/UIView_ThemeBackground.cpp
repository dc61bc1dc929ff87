/*
 * Redraws nodes from the current background id whenever the handler reports a loaded background.
 * The base class holds the subscription between Activated and Deactivated, and each derived view
 * supplies ReloadView, which reads the id afresh. The list-based views look their entry up by that
 * id and must cope with an id that has none.
 */
#include "gameplay/themes/UIView_ThemeBackground.h"

#include "engine/ui/UIWidgets.h"

namespace mahjong {

namespace {
// Gives null for an index outside the list, such as 3 in a list of three. The negative test comes
// before the cast, which would turn -1 into a huge size.
template <typename T>
const T* Entry(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}
}  // namespace

ThemeBackgroundView::~ThemeBackgroundView() {
    Deactivated();
}

void ThemeBackgroundView::Activated() {
    if (!_listener) _listener = _themes.OnBackgroundLoaded.SubscribeScoped([this] { ReloadView(); });
    // Draws at once, since a background loaded while the view was inactive sent it no callback.
    ReloadView();
}

void ThemeBackgroundView::Deactivated() {
    _listener.Reset();
}

void UIView_ThemeBackgroundImage::ReloadView() {
    if (!_image) return;
    std::optional<Sprite> sprite;
    if (!_key.empty()) {
        // Another background leaves the image exactly as it was, neither hidden nor redrawn.
        if (_id >= 0 && _id != _themes.BackgroundId()) return;
        sprite = _themes.GetBackgroundSprite(_key);
    } else if (const auto* entry = Entry(_sprites, _themes.BackgroundId())) {
        sprite = *entry;
    }
    _image->SetVisible(sprite.has_value());
    if (!sprite) return;
    // The size has to be read before the next line moves the sprite away.
    if (_nativeSize) _image->SetSize(sprite->PixelSize());
    _image->SetSprite(std::move(sprite));
}

UIView_ThemeBackgroundGradient::UIView_ThemeBackgroundGradient(ThemesHandler& themes, Node::Ptr root,
                                                               Vec2 size,
                                                               std::vector<VerticalGradient> gradients,
                                                               int bands)
    : ThemeBackgroundView(themes), _root(std::move(root)), _gradients(std::move(gradients)) {
    if (!_root || bands < 1) return;
    float bandHeight = size.y / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        auto band = SpriteNode::Create("band", WhiteSprite());
        // A hair of overlap hides the seams between bands.
        band->SetSize({size.x, bandHeight + 0.5f});
        // Centres the band, counting down from the top edge: for a height of 240 and 24 bands, the
        // first lies at 115 and the last at -115.
        band->SetLocalPosition({0, size.y / 2 - bandHeight * (static_cast<float>(i) + 0.5f), 0});
        _root->AddChild(band);
        _bands.push_back(band);
    }
}

void UIView_ThemeBackgroundGradient::ReloadView() {
    const VerticalGradient* gradient = Entry(_gradients, _themes.BackgroundId());
    if (_root) _root->SetVisible(gradient != nullptr);
    if (!gradient) return;
    for (size_t i = 0; i < _bands.size(); ++i) {
        // The first band gets the pure top colour and the last the pure bottom one. A single band
        // takes the midpoint, which also avoids dividing zero by zero.
        float t = _bands.size() == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(_bands.size() - 1);
        _bands[i]->SetColor(Lerp(gradient->top, gradient->bottom, t));
    }
}

void UIView_ThemeBackgroundGraphicColor::ReloadView() {
    if (const Color* color = Entry(_colors, _themes.BackgroundId()); color && _graphic)
        _graphic->SetColor(*color);
}

void UIView_ThemeBackgroundGraphicEnabler::ReloadView() {
    if (_graphic) _graphic->SetVisible(_themes.BackgroundId() == _id);
}

}  // namespace mahjong
