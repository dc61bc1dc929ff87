#pragma once
// Haptic feedback presets. Phones vibrate; the desktop build only logs, so a developer can
// see when the game would buzz.
#include <string>
#include <vector>

namespace mahjong {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void LightImpact() = 0;
    virtual void MediumImpact() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

class LogHaptics final : public IHaptics {
public:
    void LightImpact() override;
    void MediumImpact() override;
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    bool Enabled() const override { return _enabled; }
    // What was played, oldest first ("light", "medium"); tests read it.
    const std::vector<std::string>& History() const { return _history; }

private:
    void Play(const char* preset);
    bool _enabled = true;
    std::vector<std::string> _history;
};

}  // namespace mahjong
