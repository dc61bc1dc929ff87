/*
 * Turns configuration text from disk into a map of keys to text values. ReadRemoteConfigValues
 * chooses the route: a folder gives one entry per ".json" file, keyed by the file's name, while
 * any other path is read as one JSON object that ParseRemoteConfigValues splits into entries. Both
 * routes read through ReadTextFile, which bounds the size, and turn parsed JSON into text with
 * TextOf, so a value comes out the same in either layout.
 */
#include "services/remoteconfig/RemoteConfigValues.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/BoundedJson.h"
#include "base/Log.h"

namespace mahjong {
namespace fs = std::filesystem;
namespace {

// A JSON string gives its content without the quotes; anything else is written as compact JSON on
// one line, so 5 gives 5 and an object keeps its key order because the type is ordered_json. The
// replace handler is passed because dump's default one throws on invalid UTF-8.
std::string TextOf(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<RemoteConfigValues> ParseRemoteConfigValues(const std::string& text, std::string* error) {
    const auto json = ParseBoundedJson<nlohmann::ordered_json>(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error != nullptr) *error = "not a JSON object";
        return std::nullopt;
    }
    // An empty object ends as an empty map, not as null, so a caller can tell "no values" from a
    // failed parse.
    RemoteConfigValues values;
    for (auto it = json->begin(); it != json->end(); ++it)
        values[it.key()] = TextOf(it.value());
    return values;
}

std::string RemoteConfigValueText(const std::string& fileText) {
    const auto json = ParseBoundedJson<nlohmann::ordered_json>(fileText);
    if (!json) return fileText;  // let the record report it as malformed
    return TextOf(*json);
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string* error, std::size_t maxBytes) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (error != nullptr) *error = std::move(reason);
        return std::nullopt;
    };
    // A FIFO would block the start and a device such as /dev/zero never ends; links are
    // followed to what they name.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return fail(ec.message());
    if (!fs::is_regular_file(status)) return fail("not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return fail(ec.message());
    if (size > maxBytes) {
        return fail(fmt::format("{} bytes, more than the {} allowed", size, maxBytes));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    // The file may have grown since it was measured: read one byte past the bound at most.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    // A file measured at 10 bytes gets an 11 byte buffer, so a normal read stops early and sets
    // both eofbit and failbit. That is why gcount() gives the length and only bad() counts as an
    // error below.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) return fail(fmt::format("more than the {} bytes allowed", maxBytes));
    if (in.bad()) return fail("read error");
    return text;
}

std::optional<RemoteConfigValues> ReadRemoteConfigValues(const std::string& path, bool optional) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        RemoteConfigValues values;
        for (const auto& entry : fs::directory_iterator(path, ec)) {
            // The extension is compared with its case, so "a.JSON" is passed over, as are
            // subfolders.
            if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
            std::string error;
            // A file that fails costs only its own key; the loop goes on with the rest.
            if (auto text = ReadTextFile(entry.path().string(), &error)) {
                // stem() drops just the last extension: "shop.prices.json" gives the key
                // "shop.prices".
                values[entry.path().stem().string()] = RemoteConfigValueText(*text);
            } else {
                Log::Error("Could not read remote configuration file {}: {}", entry.path().string(), error);
            }
        }
        if (ec) Log::Error("Could not list remote configuration folder {}: {}", path, ec.message());
        return values;
    }
    std::string error;
    auto text = ReadTextFile(path, &error);
    if (!text) {
        // symlink_status looks at the link itself, so a link to a missing target still counts as
        // present and is logged even when the path is optional.
        if (!optional || fs::exists(fs::symlink_status(path, ec)))
            Log::Error("Could not read remote configuration {}: {}", path, error);
        return std::nullopt;
    }
    auto values = ParseRemoteConfigValues(*text, &error);
    if (!values) Log::Error("Remote configuration {} is not a JSON object of key to value: {}", path, error);
    return values;
}

}  // namespace mahjong
