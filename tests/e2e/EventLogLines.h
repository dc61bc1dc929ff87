#pragma once
// Reading the event log a run of the game wrote (--events-log): one JSON object a line, with
// its parameters as [name, value] pairs.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mahjong::testing {

// Every whole line of the file that reads as JSON, in order.
inline std::vector<nlohmann::json> ReadEventLog(const std::string& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> found;
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded()) found.push_back(event);
    }
    return found;
}

// The value of an event's parameter; null when the event has none of that name.
inline nlohmann::json Param(const nlohmann::json& event, const std::string& name) {
    for (const nlohmann::json& pair : event["params"])
        if (pair[0] == name) return pair[1];
    return nullptr;
}

}  // namespace mahjong::testing
