#pragma once
// A full-screen page of the shell (settings, languages): the chosen theme's background,
// dimmed, with the page's title and a back button at the top.
#include <functional>
#include <memory>
#include <string>

#include "gameplay/screens/ShellScreen.h"
#include "gameplay/themes/UIView_ThemeBackground.h"

namespace mahjong {

class ShellPage : public ShellScreen {
public:
    ShellPage(ScreenHost& host, UIStateBase& state, ThemesHandler& themesHandler, std::string titleKey);

protected:
    // Derived pages call these from their own Build, Activated, Deactivated and Relabel.
    void BuildPage();
    void PageActivated() { _backgroundView->Activated(); }
    void PageDeactivated() { _backgroundView->Deactivated(); }
    void RelabelPage() { _title->SetText(Text(_titleKey)); }
    void OnLayout(const Scene& scene) override;

    // The back button's action when set (a root page goes home); else the UI system's back.
    std::function<void()> onBack;

private:
    ThemesHandler& _themesHandler;
    std::string _titleKey;
    SpriteNode::Ptr _background;
    SpriteNode::Ptr _dim;
    CoverFit _cover;
    std::unique_ptr<UIView_ThemeBackgroundImage> _backgroundView;
    std::unique_ptr<ShadowedText> _title;
};

}  // namespace mahjong
