#include "services/remoteconfig/RemoteConfigValues.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace mahjong {
namespace fs = std::filesystem;
namespace {

std::string TextOf(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<RemoteConfigValues> ParseRemoteConfigValues(const std::string& text) {
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    RemoteConfigValues values;
    for (auto it = json.begin(); it != json.end(); ++it)
        values[it.key()] = TextOf(it.value());
    return values;
}

std::string RemoteConfigValueText(const std::string& fileText) {
    const auto json = nlohmann::ordered_json::parse(fileText, nullptr, false);
    if (json.is_discarded()) return fileText;  // let the record report it as malformed
    return TextOf(json);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<RemoteConfigValues> ReadRemoteConfigValues(const std::string& path, bool optional) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        RemoteConfigValues values;
        for (const auto& entry : fs::directory_iterator(path, ec)) {
            if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
            if (auto text = ReadTextFile(entry.path().string())) {
                values[entry.path().stem().string()] = RemoteConfigValueText(*text);
            } else {
                Log::Error("Could not read remote configuration file {}", entry.path().string());
            }
        }
        if (ec) Log::Error("Could not list remote configuration folder {}: {}", path, ec.message());
        return values;
    }
    auto text = ReadTextFile(path);
    if (!text) {
        if (!optional || fs::exists(path, ec)) Log::Error("Could not read remote configuration {}", path);
        return std::nullopt;
    }
    auto values = ParseRemoteConfigValues(*text);
    if (!values) Log::Error("Remote configuration {} is not a JSON object of key to value", path);
    return values;
}

}  // namespace mahjong
