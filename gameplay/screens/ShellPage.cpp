/*
 * Builds the frame shared by full-screen pages, adding the theme picture, the dimming layer, the
 * title and the back button from back to front. BuildPage has to run before the other calls, since
 * it creates the nodes they use; OnLayout then refits the picture and the dim layer to the UI
 * size.
 */
#include "gameplay/screens/ShellPage.h"

namespace mahjong {

ShellPage::ShellPage(ScreenHost& host, UIStateBase& state, ThemesHandler& themesHandler, std::string titleKey)
    : ShellScreen(host, state), _themesHandler(themesHandler), _titleKey(std::move(titleKey)) {}

void ShellPage::BuildPage() {
    _background = SpriteNode::Create("background");
    _root->AddChild(_background);
    _backgroundView =
        std::make_unique<UIView_ThemeBackgroundImage>(_themesHandler, _background, "gameplay_background");
    _dim = SpriteNode::Create("dim", WhiteSprite());
    _dim->SetColor(Color(0.1f, 0.2f, 0.26f, 0.62f));
    _root->AddChild(_dim);

    _title = std::make_unique<ShadowedText>("title", 96, ShellColors::White);
    _title->SetMaxWidth(640);  // clear of the back button on either side
    Anchor(_title->Root(), {{0.5f, 1}, {0, -140}});
    auto back = MakeRoundButton(_host.Art(), "back", 130, ShellColors::Cream, "\u2190", ShellColors::Ink);
    // onBack is looked at when the button is clicked, so a page may set it before or after
    // BuildPage.
    back->onClick = [this] {
        if (onBack)
            onBack();
        else
            _host.GetUISystem().Back();
    };
    Anchor(back, {{0, 1}, {120, -140}});
    Register("back", back);
}

void ShellPage::OnLayout(const Scene& scene) {
    _cover.Apply(*_background, scene);
    _dim->SetSize(scene.UiSize());
}

}  // namespace mahjong
