#pragma once
// Answers the framework's "is this a test device" question. A device is a test device when
// the game was started with --debug or when the remote flag "qa_device" is on (testers set
// it in their local override file). Becoming one during the run raises OnSetQADevice.
#include "app/facade/Facade.h"
#include "app/remote/RecordVariable_Configurable.h"

namespace mahjong {

class TestDeviceService {
public:
    TestDeviceService(Facade& facade, BoolVariable& remoteFlag, bool commandLineFlag)
        : _facade(facade), _remoteFlag(remoteFlag), _commandLineFlag(commandLineFlag) {}
    ~TestDeviceService();
    TestDeviceService(const TestDeviceService&) = delete;
    TestDeviceService& operator=(const TestDeviceService&) = delete;

    void Enable();
    void Disable();
    bool IsTestDevice() const { return _commandLineFlag || _remoteFlag.Value(); }

private:
    void OnRemoteFlagChanged();

    Facade& _facade;
    BoolVariable& _remoteFlag;
    bool _commandLineFlag;
    bool _was = false;
    bool _enabled = false;
    Subscription _flag;
};

}  // namespace mahjong
