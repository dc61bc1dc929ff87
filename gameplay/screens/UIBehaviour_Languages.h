#pragma once
// The languages screen: one button per language that has a complete table, labelled with
// the language's name in its own table (its key "english", ..., "tagalog" for value 19).
// The current language's button shows the selected look; a click stores the language (the
// localization follows it) and refreshes every button.
#include <memory>
#include <vector>

#include "gameplay/screens/ShellPage.h"

namespace mahjong {

class UIBehaviour_Languages final : public ShellPage {
public:
    static constexpr float ButtonHeight = 116;
    static constexpr float Spacing = 18;

    UIBehaviour_Languages(ScreenHost& host, UIStateBase& state, LanguageVariable& languageVariable,
                          ThemesHandler& themesHandler);

    struct LanguageButton {
        Language language;
        UIButton::Ptr button;
    };
    const std::vector<LanguageButton>& Buttons() const { return _buttons; }
    void Select(Language language);
    // Scrolls the list so that the language's button is in view, a little below the top.
    void ScrollTo(Language language);

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;
    void OnLayout(const Scene& scene) override;

private:
    void RefreshButtons();

    LanguageVariable& _languageVariable;
    UIScrollList::Ptr _list;
    std::vector<LanguageButton> _buttons;
};

}  // namespace mahjong
