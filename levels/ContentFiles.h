#pragma once
// Read access to the content the game ships (level files, the bucket table, record
// defaults), by paths relative to the content root. A path that would leave the root
// (absolute, with "..", or through a link that points outside) is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mahjong {

class ContentFiles {
public:
    explicit ContentFiles(std::string root);

    const std::string& Root() const { return _root; }
    // The path to show for a content file: root and relative path joined.
    std::string DisplayPath(std::string_view relativePath) const;

    // The whole text of a file; none (with the reason in *error) when the path is refused
    // or the file cannot be read.
    std::optional<std::string> ReadText(std::string_view relativePath, std::string* error = nullptr) const;
    // Whether a regular file is there (false for refused paths).
    bool Exists(std::string_view relativePath) const;
    // Names of the regular files directly in a folder whose names end with the suffix,
    // sorted; empty for a missing or refused folder.
    std::vector<std::string> ListFiles(std::string_view relativeFolder, std::string_view suffix) const;

    // A relative path without "..", empty or "." components, and not absolute.
    static bool IsPlainRelativePath(std::string_view path);

private:
    // The file system path for a relative path that stays inside the root.
    std::optional<std::string> Resolve(std::string_view relativePath, std::string* error) const;

    std::string _root;
};

}  // namespace mahjong
