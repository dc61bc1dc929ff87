/*
 * Registers the test-device command and watches the remote flag between Enable and Disable. Both
 * callbacks capture this, so Disable removes both, and the destructor calls it.
 */
#include "gameplay/shell/TestDeviceService.h"

#include "app/facade/Commands.h"

namespace mahjong {

TestDeviceService::~TestDeviceService() {
    Disable();
}

void TestDeviceService::Enable() {
    if (_enabled) return;
    _enabled = true;
    // Recorded before subscribing, so a device that already qualifies raises no event later.
    _was = IsTestDevice();
    _facade.RegisterCommand(
        GamesManagerCommands::IsQADevice, [this](const std::any&) -> CommandResult { return IsTestDevice(); },
        this);
    _flag = _remoteFlag.SubscribeScoped([this] { OnRemoteFlagChanged(); });
}

void TestDeviceService::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _facade.UnregisterCommands(this);
    _flag.Reset();
}

void TestDeviceService::OnRemoteFlagChanged() {
    const bool now = IsTestDevice();
    if (now && !_was) _facade.RaiseEvent(GamesManagerEvents::OnSetQADevice);
    _was = now;
}

}  // namespace mahjong
