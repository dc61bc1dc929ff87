#pragma once
// The settings screen: a switch per setting, the languages entry, the support entry and
// the version label (the test tools' hidden entry). The auto-complete row shows only when
// the auto-complete record is enabled and the player has reached its level; the support
// row only while the support message record is active. The list shrinks by every hidden
// row's height plus the list's spacing.
#include <array>
#include <memory>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/screens/ShellPage.h"
#include "gameplay/screens/UIToggle_Setting.h"
#include "gameplay/shell/SettingsHandler.h"
#include "gameplay/shell/UIView_ApplicationVersion.h"

namespace mahjong {

class UIBehaviour_Settings final : public ShellPage {
public:
    static constexpr float RowHeight = 150;
    static constexpr float Spacing = 0;
    static constexpr float Padding = 36;
    // The list's height until it is measured at creation.
    static constexpr float UnmeasuredHeight = 2050;

    struct Wiring {
        SettingsHandler& settingsHandler;
        // May be null: no auto-complete row then.
        const AutoCompleteDataVariable_Configurable* autoCompleteConfig;
        const SupportMessageConfigurable& supportMessageConfig;
        IntVariable& playerLevelVariable;
        LanguageVariable& languageVariable;
        UIStateBase& languagesState;
        UIView_ApplicationVersion& applicationVersion;
        ThemesHandler& themesHandler;
    };

    UIBehaviour_Settings(ScreenHost& host, UIStateBase& state, Wiring wiring);

    // The list's height with every row shown, and with the rows hidden now.
    float MeasuredHeight() const { return _measuredHeight; }
    float ListHeight() const { return _listHeight; }
    bool AutoCompleteRowsShown() const;
    bool SupportRowsShown() const;
    // The player pressed the support entry; unset: nothing.
    std::function<void()> onSupport;

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    struct Row {
        Node::Ptr node;
        UILabel::Ptr label;
        std::string labelKey;
        enum class Kind { Always, AutoComplete, Support } kind = Kind::Always;
    };
    Row& AddRow(std::string name, std::string labelKey, std::string glyph, Color iconColor, Row::Kind kind);
    void ReloadRows();

    Wiring _w;
    Node::Ptr _panel;
    std::vector<Row> _rows;
    std::vector<std::unique_ptr<UIToggle_Setting>> _toggles;
    UILabel::Ptr _languageValue;
    UIButton::Ptr _version;
    float _measuredHeight = UnmeasuredHeight;
    float _listHeight = UnmeasuredHeight;
};

}  // namespace mahjong
