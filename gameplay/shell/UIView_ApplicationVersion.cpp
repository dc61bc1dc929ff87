/*
 * Asks once whether this is a test device, then counts clicks on the label and activates the test
 * tools state after enough quick ones. Until the answer arrives, clicks are ignored and not
 * counted.
 */
#include "gameplay/shell/UIView_ApplicationVersion.h"

#include "app/facade/Commands.h"
#include "base/Log.h"

namespace mahjong {

UIView_ApplicationVersion::UIView_ApplicationVersion(Facade& facade, const IClock& clock,
                                                     UIStateBase& testToolsState, std::string version,
                                                     bool openDebug)
    : _facade(facade),
      _clock(clock),
      _testToolsState(testToolsState),
      _version(std::move(version)),
      _openDebug(openDebug) {}

void UIView_ApplicationVersion::Activated() {
    if (_asked) return;
    _asked = true;
    _testDeviceAnswer = _facade.ExecuteLazy<bool>(
        GamesManagerCommands::IsQADevice, {}, [this](bool isTestDevice) { _isTestDevice = isTestDevice; });
}

void UIView_ApplicationVersion::OnClick() {
    if (!_isTestDevice || !_openDebug) return;
    const double now = _clock.RealtimeSeconds();
    // Clicks at 0.0, 0.8 and 1.7 seconds count 1, 2, 3; a next one at 3.0 is 1.3 seconds late and
    // restarts at 1.
    _clickCount = (_clickCount > 0 && now - _lastClick <= QuickClickSeconds) ? _clickCount + 1 : 1;
    _lastClick = now;
    if (_clickCount < ClicksToOpen) return;
    _clickCount = 0;
    Log::Info("Opening the test tools");
    _testToolsState.Activate();
}

}  // namespace mahjong
