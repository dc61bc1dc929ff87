#pragma once
// Sets of remote configuration values: key to text. On disk either one JSON object of key
// to value (a string value is the text itself; any other value is its JSON text), or a
// folder with one "<key>.json" file per key holding the value.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace mahjong {

using RemoteConfigValues = std::map<std::string, std::string>;

// Outside text: files, the cache and fetched answers are read up to this size.
inline constexpr std::size_t kMaxRemoteConfigBytes = 4u << 20;

// Null (with the reason in *error) when the text is not a JSON object, is larger than
// kMaxRemoteConfigBytes or nests too deeply.
std::optional<RemoteConfigValues> ParseRemoteConfigValues(const std::string& text,
                                                          std::string* error = nullptr);
// The text a value stands for, as above. Text that is not JSON is taken as it is.
std::string RemoteConfigValueText(const std::string& fileText);
// A file or a folder; null (logged) when it cannot be read. A missing path is not an
// error when `optional` is set.
std::optional<RemoteConfigValues> ReadRemoteConfigValues(const std::string& path, bool optional = false);
// Reads a whole regular file of at most maxBytes; null (with the reason in *error) for
// anything else: a missing file, a FIFO, a device, a folder, a file too large.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error = nullptr,
                                        std::size_t maxBytes = kMaxRemoteConfigBytes);

}  // namespace mahjong
