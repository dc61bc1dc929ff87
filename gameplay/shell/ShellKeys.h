#pragma once
// Names used by the app shell: keys of its saved variables and preferences, its screen
// states, its sound cues and its remote flags.
namespace mahjong {

namespace ShellKeys {
inline constexpr const char* Language = "Language";
inline constexpr const char* DisplayedLevel = "PlayerData_DisplayedLevel";
inline constexpr const char* Attribution = "PlayerData_Attribution";
inline constexpr const char* CachedAttribution = "PlayerData_CachedAttribution";
inline constexpr const char* DebugAttribution = "PlayerData_DebugAttribution";
// Preferences written by the test tools' restart for the next launch to pick up.
inline constexpr const char* DebugAttributionPreference = "debug_attribution";
inline constexpr const char* SavedPresetPreference = "saved_preset_name";
}  // namespace ShellKeys

namespace ShellStates {
inline constexpr const char* Loading = "loading";
inline constexpr const char* Settings = "settings";
inline constexpr const char* Languages = "languages";
inline constexpr const char* GenericPopup = "generic_popup";
inline constexpr const char* TestTools = "test_tools";
inline constexpr const char* Pause = "pause";
inline constexpr const char* Themes = "themes";
}  // namespace ShellStates

namespace ShellSounds {
inline constexpr const char* SplashToHome = "splash_to_home";
inline constexpr const char* Home = "home_enter";
// Played as music: audio/<address>.
inline constexpr const char* HomeMusic = "music/home";
}  // namespace ShellSounds

namespace ShellConfigKeys {
// Remote bool: this device is a test device (testers get it through the override file).
inline constexpr const char* TestDevice = "qa_device";
}  // namespace ShellConfigKeys

}  // namespace mahjong
