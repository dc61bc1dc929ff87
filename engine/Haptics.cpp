/*
 * Logs each impact and keeps the latest 256 names, dropping the oldest first; while disabled it
 * does neither.
 */
#include "engine/Haptics.h"

#include "base/Log.h"

namespace mahjong {

void LogHaptics::Play(const char* preset) {
    if (!_enabled) return;
    if (_history.size() >= 256) _history.erase(_history.begin());
    _history.emplace_back(preset);
    Log::Debug("Haptic: {} impact", preset);
}

void LogHaptics::LightImpact() {
    Play("light");
}
void LogHaptics::MediumImpact() {
    Play("medium");
}

}  // namespace mahjong
