#pragma once
// The version label, and the hidden way into the test tools: on a test device, five quick
// clicks (each within a second of the one before) open them. Whether this is a test device
// is asked once per run, the first time the label is shown; ordinary players never get in.
#include <memory>
#include <string>

#include "app/facade/Facade.h"
#include "app/ui/UIStateBase.h"
#include "base/Clock.h"

namespace mahjong {

class UIView_ApplicationVersion {
public:
    static constexpr double QuickClickSeconds = 1.0;
    static constexpr int ClicksToOpen = 5;
    // Localization key of the label's text, formatted with the version.
    static constexpr const char* LabelKey = "version";

    UIView_ApplicationVersion(Facade& facade, const IClock& clock, UIStateBase& testToolsState,
                              std::string version, bool openDebug = true);

    const std::string& Version() const { return _version; }
    // The label was shown: the first time, the test-device question goes out.
    void Activated();
    void OnClick();

    bool IsTestDevice() const { return _isTestDevice; }
    int ClickCount() const { return _clickCount; }

private:
    Facade& _facade;
    const IClock& _clock;
    UIStateBase& _testToolsState;
    std::string _version;
    bool _openDebug;
    bool _asked = false;
    bool _isTestDevice = false;
    int _clickCount = 0;
    double _lastClick = 0;
    // A late answer is dropped once the view is gone.
    Subscription _testDeviceAnswer;
};

}  // namespace mahjong
