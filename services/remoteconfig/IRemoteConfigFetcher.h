#pragma once
// Gets the newest remote values from wherever they live. Fetch runs on a worker thread
// and may block; it must not touch game state.
#include <string>

#include "services/remoteconfig/RemoteConfigValues.h"

namespace mahjong {

struct RemoteConfigFetchResult {
    bool ok = false;
    RemoteConfigValues values;
    std::string error;
};

class IRemoteConfigFetcher {
public:
    virtual ~IRemoteConfigFetcher() = default;
    virtual RemoteConfigFetchResult Fetch() = 0;
    // Asks a running Fetch to give up soon (any thread); the service calls it when it goes.
    virtual void Cancel() {}
};

// Reads a values file (or folder) as if it came from the network.
class FileRemoteConfigFetcher final : public IRemoteConfigFetcher {
public:
    explicit FileRemoteConfigFetcher(std::string path) : _path(std::move(path)) {}
    RemoteConfigFetchResult Fetch() override;

private:
    std::string _path;
};

}  // namespace mahjong
