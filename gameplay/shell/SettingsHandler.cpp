/*
 * Gives each setting its label key and seeds the settings on a first launch. Enable subscribes to
 * the main-init event; when that fires and the first-game condition holds, the configured defaults
 * go into the variables through SetValue. The callback captures this, so the subscription is a
 * member that Disable drops, and the destructor calls Disable.
 */
#include "gameplay/shell/SettingsHandler.h"

namespace mahjong {

std::string_view SettingLabelKey(Settings setting) {
    switch (setting) {
        case Settings::Sounds:
            return "sounds";
        case Settings::Music:
            return "music";
        case Settings::Vibrations:
            return "vibrations";
        case Settings::HighlightFreeTiles:
            return "highlight_free_tiles";
        case Settings::AutoComplete:
            return "auto_complete";
        case Settings::DragAndDrop:
            return "drag_and_drop";
    }
    // A value matching none of the cases gets an empty key.
    return "";
}

SettingsHandler::SettingsHandler(Variables settingsVariables, TessalyAutoInitializer& initializer,
                                 const Condition& isFirstGameCondition,
                                 const SettingsDefaultsVariable_Configurable& settingsDefaultsConfig)
    : _settingsVariables(settingsVariables),
      _onSystemsInitialized(initializer),
      _isFirstGameCondition(isFirstGameCondition),
      _settingsDefaultsConfig(settingsDefaultsConfig) {}

SettingsHandler::~SettingsHandler() {
    Disable();
}

void SettingsHandler::Enable() {
    // Without this guard a second Enable would subscribe again and run the handler twice per
    // event.
    if (_enabled) return;
    _enabled = true;
    _subscriptions.push_back(
        _onSystemsInitialized.mainInitHandled.SubscribeScoped([this] { OnSystemsInitialized(); }));
}

void SettingsHandler::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _subscriptions.clear();
}

void SettingsHandler::OnSystemsInitialized() {
    // The condition is read when the event fires, not when Enable runs.
    if (_isFirstGameCondition.IsValid()) ApplyFirstLaunchDefaults();
}

void SettingsHandler::ApplyFirstLaunchDefaults() {
    const SettingsDefaultsData& defaults = _settingsDefaultsConfig.Value();
    auto setIfDifferent = [this](Settings setting, bool value) {
        // An equal value is not assigned again for these three settings; the last three below are
        // written unconditionally.
        if (GetValue(setting) != value) SetValue(setting, value);
    };
    setIfDifferent(Settings::Sounds, defaults.sounds);
    setIfDifferent(Settings::Music, defaults.music);
    setIfDifferent(Settings::Vibrations, defaults.vibrations);
    SetValue(Settings::HighlightFreeTiles, defaults.highlight_free_tiles);
    SetValue(Settings::AutoComplete, defaults.auto_complete);
    SetValue(Settings::DragAndDrop, defaults.drag_and_drop);
}

}  // namespace mahjong
