/*
 * Builds an ordered list of folders and returns the first one's copy of a requested font file.
 * Files are looked up on disk at each Find, so fonts installed later can be found.
 */
#include "engine/FontLocator.h"

#include <cstdlib>
#include <system_error>

#include "base/Log.h"

namespace fs = std::filesystem;

namespace mahjong {

FontLocator::FontLocator(fs::path directory) {
    SetDirectory(std::move(directory));
}

void FontLocator::SetDirectory(fs::path directory) {
    _search.clear();
    if (!directory.empty()) _search.push_back(std::move(directory));
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env) _search.emplace_back(env);
    // DejaVu for Latin, Greek and Cyrillic; CJK fonts of Debian (fonts-noto-cjk,
    // fonts-wqy-*, fonts-droid-fallback), Fedora, Arch and Android.
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/wqy",
          "/usr/share/fonts/truetype/droid", "/usr/share/fonts/google-noto-cjk", "/usr/share/fonts/noto-cjk",
          "/usr/share/fonts/wenquanyi/wqy-microhei", "/usr/local/share/fonts", "/system/fonts"})
        _search.emplace_back(dir);
}

std::optional<fs::path> FontLocator::Find(std::string_view fileName) const {
    // Separators are refused because a name like "../a.ttf" would leave the folder, and an
    // absolute path would replace it when joined.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos ||
        fileName.find('\\') != std::string_view::npos || fileName == "." || fileName == "..") {
        Log::Warning("Refused font name \"{}\"", fileName);
        return std::nullopt;
    }
    for (const auto& dir : _search) {
        std::error_code ec;
        fs::path candidate = dir / std::string(fileName);
        // With the error code, a missing or unreadable folder yields false instead of throwing,
        // and the search goes on.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace mahjong
