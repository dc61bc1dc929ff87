#pragma once
// The player settings: one saved bool variable per Settings value, and the defaults a
// first-time player starts with. On the systems-initialised event of a first launch the
// six settings are written from SettingsDefaultsData; later launches keep the player's
// choices.
#include <array>
#include <string_view>

#include "app/conditions/Condition.h"
#include "app/config/RemoteRecords.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "app/variables/ValueVariables.h"
#include "gameplay/board/ISettingsHandler.h"

namespace mahjong {

inline constexpr int kSettingsCount = 6;

// The localization key of a setting's label ("sounds", "highlight_free_tiles", ...).
std::string_view SettingLabelKey(Settings setting);

class SettingsHandler final : public ISettingsHandler {
public:
    using Variables = std::array<BoolVariable*, kSettingsCount>;

    SettingsHandler(Variables settingsVariables, TessalyAutoInitializer& initializer,
                    const Condition& isFirstGameCondition,
                    const SettingsDefaultsVariable_Configurable& settingsDefaultsConfig);
    ~SettingsHandler() override;
    SettingsHandler(const SettingsHandler&) = delete;
    SettingsHandler& operator=(const SettingsHandler&) = delete;

    void Enable();
    void Disable();

    bool GetValue(Settings setting) const override { return Variable(setting).Value(); }
    void SetValue(Settings setting, bool value) { Variable(setting).Value(value); }
    BoolVariable& Variable(Settings setting) { return *_settingsVariables[Index(setting)]; }
    const BoolVariable& Variable(Settings setting) const { return *_settingsVariables[Index(setting)]; }

    // The first-launch step (run by the systems-initialised event when it is a first game).
    void ApplyFirstLaunchDefaults();

private:
    static size_t Index(Settings setting) { return static_cast<size_t>(setting); }
    void OnSystemsInitialized();

    Variables _settingsVariables;
    TessalyAutoInitializer& _onSystemsInitialized;
    const Condition& _isFirstGameCondition;
    const SettingsDefaultsVariable_Configurable& _settingsDefaultsConfig;
    bool _enabled = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace mahjong
