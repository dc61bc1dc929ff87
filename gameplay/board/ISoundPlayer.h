#pragma once
// Sound cues of the board and the game flow, by name. The views layer maps them to sound
// assets; headless runs may record or ignore them.
#include <string>

namespace mahjong {

namespace SoundCues {
inline constexpr const char* GameplayEnter = "gameplay_enter";
inline constexpr const char* GameplayExit = "gameplay_exit";
inline constexpr const char* SelectFirst = "select_first";
inline constexpr const char* SelectSecond = "select_second";
inline constexpr const char* TapBlockedTile = "tap_blocked_tile";
}  // namespace SoundCues

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySound(const std::string& cue) = 0;
};

}  // namespace mahjong
