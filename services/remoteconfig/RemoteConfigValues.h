#pragma once
// Sets of remote configuration values: key to text. On disk either one JSON object of key
// to value (a string value is the text itself; any other value is its JSON text), or a
// folder with one "<key>.json" file per key holding the value.
#include <map>
#include <optional>
#include <string>

namespace mahjong {

using RemoteConfigValues = std::map<std::string, std::string>;

// Null when the text is not a JSON object.
std::optional<RemoteConfigValues> ParseRemoteConfigValues(const std::string& text);
// The text a value stands for, as above. Text that is not JSON is taken as it is.
std::string RemoteConfigValueText(const std::string& fileText);
// A file or a folder; null (logged) when it cannot be read. A missing path is not an
// error when `optional` is set.
std::optional<RemoteConfigValues> ReadRemoteConfigValues(const std::string& path, bool optional = false);
// Reads a whole text file; null when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace mahjong
