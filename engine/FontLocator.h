#pragma once
// Finds font files. Fonts are not shipped with the game on desktop: the system's DejaVu
// fonts are used, and its CJK fonts for Chinese and Japanese. The directory can be set (a
// setting) or given in MAHJONG_FONT_DIR; the usual system folders are searched after it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mahjong {

class FontLocator {
public:
    static constexpr const char* kEnvironmentVariable = "MAHJONG_FONT_DIR";

    // An empty directory means: the environment variable, then the system folders.
    explicit FontLocator(std::filesystem::path directory = {});

    void SetDirectory(std::filesystem::path directory);
    // Where fonts are looked for, in order.
    const std::vector<std::filesystem::path>& SearchPath() const { return _search; }
    // A font by file name ("DejaVuSans.ttf"); names with directories are refused.
    std::optional<std::filesystem::path> Find(std::string_view fileName) const;

private:
    std::vector<std::filesystem::path> _search;
};

}  // namespace mahjong
