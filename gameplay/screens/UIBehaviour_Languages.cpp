/*
 * Shows the offered languages as a scrolling list of buttons and stores the one that is clicked.
 * The language variable is the only record of the choice: the highlight and the scroll position
 * are both worked out from it. Build fills the list and a parallel vector in the same order, and
 * ScrollTo relies on that to turn a vector index into a row offset. Captions are left empty until
 * Relabel.
 */
#include "gameplay/screens/UIBehaviour_Languages.h"

#include <algorithm>

namespace mahjong {

namespace {
constexpr Vec2 kPanelSize{960, 1360};
constexpr float kListPadding = 40;
constexpr Color kSelectedBackground = ShellColors::Green;
constexpr Color kSelectedText = ShellColors::White;
constexpr Color kUnselectedBackground = ShellColors::White;
constexpr Color kUnselectedText = ShellColors::Ink;
}  // namespace

UIBehaviour_Languages::UIBehaviour_Languages(ScreenHost& host, UIStateBase& state,
                                             LanguageVariable& languageVariable, ThemesHandler& themesHandler)
    : ShellPage(host, state, themesHandler, "languages"), _languageVariable(languageVariable) {}

void UIBehaviour_Languages::Build() {
    const ShellArt& art = _host.Art();
    BuildPage();
    auto panel = MakePanel(art, "panel", kPanelSize, ShellColors::Cream);
    Anchor(panel, {{0.5f, 0.5f}, {0, -60}});
    _list = UIScrollList::Create("list", {kPanelSize.x - 2 * kListPadding, kPanelSize.y - 2 * kListPadding},
                                 Spacing);
    panel->AddChild(_list);
    for (Language language : _host.Texts().OfferedLanguages()) {
        auto button = MakeButton(art, LanguageLabelKey(language), {800, ButtonHeight}, kUnselectedBackground,
                                 "", 50, kUnselectedText);
        // The language is captured by value, since the loop variable is gone by the time of a
        // click.
        button->onClick = [this, language] { Select(language); };
        // Each item leaves room under its button for the button's lip.
        auto item = Node::Create("item");
        // The item is 12 taller than the button; raising the button by half of that puts all the
        // spare height below it.
        button->SetLocalPosition({0, 6, 0});
        item->AddChild(button);
        _list->AddItem(item, ButtonHeight + 12);
        Register(LanguageLabelKey(language), button);
        _buttons.push_back({language, button});
    }
}

void UIBehaviour_Languages::Select(Language language) {
    // Stored first, because RefreshButtons reads the variable back to find the selected entry.
    _languageVariable.Value(language);
    RefreshButtons();
}

void UIBehaviour_Languages::RefreshButtons() {
    const Language current = _languageVariable.Value();
    // Repaints every entry, so the previously selected one loses its highlight without being
    // remembered.
    for (LanguageButton& entry : _buttons) {
        const bool selected = entry.language == current;
        SetButtonColor(*entry.button, selected ? kSelectedBackground : kUnselectedBackground);
        entry.button->Label()->SetColor(selected ? kSelectedText : kUnselectedText);
    }
}

void UIBehaviour_Languages::Relabel() {
    RelabelPage();
    for (LanguageButton& entry : _buttons)
        SetFittedText(*entry.button->Label(), _host.Texts().OwnName(entry.language), 50, 720);
    // A language change also arrives here while the screen is shown, so the highlight follows
    // changes made elsewhere.
    RefreshButtons();
}

void UIBehaviour_Languages::OnLayout(const Scene& scene) {
    ShellPage::OnLayout(scene);
    // Copied on each layout pass so that the list keeps up with a change in the camera's scale.
    _list->pixelsPerUnit = scene.GetCamera(SceneRoot::Ui).PixelsPerUnit();
}

void UIBehaviour_Languages::Activated() {
    PageActivated();
    RefreshButtons();
    ScrollTo(_languageVariable.Value());
}

void UIBehaviour_Languages::ScrollTo(Language language) {
    const auto it = std::find_if(_buttons.begin(), _buttons.end(),
                                 [language](const LanguageButton& b) { return b.language == language; });
    const float index = static_cast<float>(it == _buttons.end() ? 0 : it - _buttons.begin());
    // A row takes 116 + 12 + 18 = 146, and two rows are left above the target: index 5 scrolls to
    // 438. Index 0, also used for a language not in the list, gives -292.
    _list->ScrollTo((index - 2) * (ButtonHeight + 12 + Spacing));
}

void UIBehaviour_Languages::Deactivated() {
    PageDeactivated();
}

}  // namespace mahjong
