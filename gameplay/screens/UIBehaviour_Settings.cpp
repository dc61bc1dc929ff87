/*
 * Builds a panel of rows: one switch for each entry of the settings table, then two rows that act
 * as buttons, with a version label below the panel. AddRow makes the part the rows share and Build
 * adds the switch or the button. The full height is measured once all rows exist; ReloadRows then
 * hides rows, shrinks the panel and places what is left. It runs again on each activation, because
 * the records and the player's level may have changed since.
 */
#include "gameplay/screens/UIBehaviour_Settings.h"

#include "base/Saturating.h"
#include "gameplay/shell/LocalizationService.h"

namespace mahjong {

namespace {

constexpr float kPanelWidth = 960;
constexpr float kRowWidth = 880;
constexpr Vec2 kToggleSize{180, 92};

struct SettingRow {
    Settings setting;
    const char* glyph;
    Color color;
};

// Glyphs of DejaVu Sans: notes, waves, a sparkle, a tick, arrows.
const SettingRow kSettingRows[] = {
    {Settings::Sounds, "\u266A", ShellColors::Teal},
    {Settings::Music, "\u266B", ShellColors::Sky},
    {Settings::Vibrations, "\u224B", ShellColors::Gold},
    {Settings::HighlightFreeTiles, "\u2726", ShellColors::Green},
    {Settings::AutoComplete, "\u2713", ShellColors::Teal},
    {Settings::DragAndDrop, "\u21C4", ShellColors::Red},
};

}  // namespace

UIBehaviour_Settings::UIBehaviour_Settings(ScreenHost& host, UIStateBase& state, Wiring wiring)
    : ShellPage(host, state, wiring.themesHandler, "settings"), _w(wiring) {}

// Adds the icon, label and separator, and leaves the label's text to Relabel. The returned
// reference points into _rows, so it is good only until the next AddRow, whose push_back may move
// the rows.
UIBehaviour_Settings::Row& UIBehaviour_Settings::AddRow(std::string name, std::string labelKey,
                                                        std::string glyph, Color iconColor, Row::Kind kind) {
    const ShellArt& art = _host.Art();
    Row row;
    row.node = Node::Create(std::move(name));
    row.labelKey = std::move(labelKey);
    row.kind = kind;

    auto icon = MakeBadge(art, "icon", {92, 92}, iconColor, 46,
                          MakeLabel("glyph", std::move(glyph), 50, ShellColors::White, true));
    icon->SetLocalPosition({-kRowWidth / 2 + 56, 0, 0});
    row.node->AddChild(icon);

    row.label = MakeLabel("label", "", 50, ShellColors::Ink, true, TextAlign::Left);
    row.label->SetLocalPosition({-kRowWidth / 2 + 130, 0, 0});
    row.node->AddChild(row.label);

    auto line = SpriteNode::Create("separator", WhiteSprite());
    line->SetSize({kRowWidth, 4});
    line->SetColor(ShellColors::CreamDark);
    line->SetLocalPosition({0, -RowHeight / 2, 0});
    row.node->AddChild(line);

    _panel->AddChild(row.node);
    _rows.push_back(std::move(row));
    return _rows.back();
}

void UIBehaviour_Settings::Build() {
    const ShellArt& art = _host.Art();
    BuildPage();
    _panel = MakePanel(art, "panel", {kPanelWidth, 400}, ShellColors::Cream);
    Anchor(_panel, {{0.5f, 0.5f}, {0, 0}});

    for (const SettingRow& setting : kSettingRows) {
        const auto kind =
            setting.setting == Settings::AutoComplete ? Row::Kind::AutoComplete : Row::Kind::Always;
        // One key serves as the row's name, its label key, the switch's name and the name it is
        // registered under.
        const std::string key(SettingLabelKey(setting.setting));
        Row& row = AddRow(key, key, setting.glyph, setting.color, kind);
        auto toggle = MakeToggle(art, key, kToggleSize);
        toggle->SetLocalPosition({kRowWidth / 2 - kToggleSize.x / 2 - 10, 0, 0});
        row.node->AddChild(toggle);
        Register(key, toggle);
        _toggles.push_back(
            std::make_unique<UIToggle_Setting>(toggle, _w.settingsHandler.Variable(setting.setting)));
    }

    // Entries that open something: the whole row is the button.
    auto entry = [&](const std::string& name, const std::string& labelKey, const char* glyph, Color color,
                     Row::Kind kind, std::function<void()> onClick) {
        Row& row = AddRow(name, labelKey, glyph, color, kind);
        auto button = UIButton::Create(name, art.Rounded(), {kRowWidth, RowHeight - 16});
        button->Background()->SetBorderScale(0.6f);
        button->normalTint = ShellColors::Cream;
        button->pressedTint = ShellColors::CreamDark;
        button->pressedScale = 1;
        button->SetInteractable(true);
        button->onClick = std::move(onClick);
        row.node->AddChild(button);
        // The icon, label and separator are already in the row. Moving the button to the front of
        // the child list puts it before them, so its background does not cover them.
        button->SetSiblingIndex(0);
        auto chevron = MakeLabel("chevron", "\u203A", 80, ShellColors::Muted, true);
        chevron->SetLocalPosition({kRowWidth / 2 - 40, 6, 0});
        row.node->AddChild(chevron);
        Register(name, button);
        // The node pointer is returned rather than the row, as the row's reference would not
        // survive the next entry.
        return row.node;
    };
    Node::Ptr languages = entry("languages", "language", "A", ShellColors::Sky, Row::Kind::Always,
                                [this] { _w.languagesState.Activate(); });
    _languageValue = MakeLabel("value", "", 46, ShellColors::Muted, false, TextAlign::Right);
    _languageValue->SetLocalPosition({kRowWidth / 2 - 90, 0, 0});
    languages->AddChild(_languageValue);
    // onSupport is looked up at the press, so it may be set after the screen is built.
    entry("support", "contact_support", "?", ShellColors::Gold, Row::Kind::Support, [this] {
        if (onSupport) onSupport();
    });

    _version = UIButton::Create("version", WhiteSprite(), {520, 90}, "", 40);
    // Both tints are clear and the scale stays at 1, so only the text is visible and a press gives
    // no visual sign.
    _version->normalTint = Color::Clear();
    _version->pressedTint = Color::Clear();
    _version->pressedScale = 1;
    _version->SetInteractable(true);
    _version->Label()->SetColor(Color(1, 1, 1, 0.8f));
    _version->onClick = [this] { _w.applicationVersion.OnClick(); };
    Anchor(_version, {{0.5f, 0}, {0, 110}});
    Register("version", _version);

    // Measured once, with every row shown.
    _measuredHeight = 2 * Padding + static_cast<float>(_rows.size()) * RowHeight +
                      static_cast<float>(_rows.size() - 1) * Spacing;
    ReloadRows();
}

bool UIBehaviour_Settings::AutoCompleteRowsShown() const {
    if (!_w.autoCompleteConfig) return false;
    const AutoCompleteData& data = _w.autoCompleteConfig->Value();
    // One is added to the player's level before the comparison, so a stored 9 meets a min_level of
    // 10. The saturating add keeps a level at the integer limit from overflowing.
    return data.enabled && SaturatingAdd(_w.playerLevelVariable.Value(), 1) >= data.min_level;
}

bool UIBehaviour_Settings::SupportRowsShown() const {
    return _w.supportMessageConfig.Value().isActive;
}

// Starts from the full height and takes off each hidden row, so 1272 becomes 972 with both
// optional rows hidden. The remaining rows are then placed from the top down: the first centre is
// 972 / 2 - 36 - 75 = 375 and each next one is 150 lower. Hidden rows keep their old position.
void UIBehaviour_Settings::ReloadRows() {
    float height = _measuredHeight;
    std::vector<Row*> shown;
    for (Row& row : _rows) {
        bool visible = true;
        if (row.kind == Row::Kind::AutoComplete) visible = AutoCompleteRowsShown();
        if (row.kind == Row::Kind::Support) visible = SupportRowsShown();
        row.node->SetVisible(visible);
        if (visible) {
            // These pointers into _rows hold because no row is added during this call.
            shown.push_back(&row);
        } else {
            height -= RowHeight + Spacing;
        }
    }
    _listHeight = height;
    ResizePanel(*_panel, {kPanelWidth, _listHeight});
    float y = _listHeight / 2 - Padding - RowHeight / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->node->SetLocalPosition({0, y, 0});
        // The last shown row has no separator. The others are switched on explicitly, since a row
        // that was last before may now have one below it.
        if (Node* line = shown[i]->node->Find("separator")) line->SetVisible(i + 1 < shown.size());
        y -= RowHeight + Spacing;
    }
}

void UIBehaviour_Settings::Relabel() {
    RelabelPage();
    // Labels end before the switches; the language's name before the chevron.
    for (Row& row : _rows)
        SetFittedText(*row.label, Text(row.labelKey), 50, kRowWidth - 130 - kToggleSize.x - 40);
    SetFittedText(*_languageValue, _host.Texts().OwnName(_host.Texts().LoadedLanguage()), 46, 300);
    _version->Label()->SetText(
        Format(UIView_ApplicationVersion::LabelKey, {_w.applicationVersion.Version()}));
}

void UIBehaviour_Settings::Activated() {
    PageActivated();
    _w.applicationVersion.Activated();
    // The settings may have been changed elsewhere while the screen was closed, so each switch
    // reads its variable again.
    for (auto& toggle : _toggles)
        toggle->Reload();
    ReloadRows();
}

void UIBehaviour_Settings::Deactivated() {
    PageDeactivated();
}

}  // namespace mahjong
