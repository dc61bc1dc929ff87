/*
 * Turns relative content paths into file system paths and reads or lists what is there. Reading,
 * testing and listing start with Resolve, which checks the spelling of the path first and then
 * where it leads once links are followed; the rest of each call works on the path it returns. The
 * only state is the root, set at construction, so the calls can come in any order. Failures come
 * back as an empty optional, false or an empty list.
 */
#include "levels/ContentFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

namespace mahjong {

namespace fs = std::filesystem;

namespace {

// Whether the canonical form of path lies inside the canonical root.
bool Inside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // weakly_canonical follows links and accepts a path whose tail does not exist, so a missing
    // file passes here and is left to the caller. A failure to resolve counts as outside.
    const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = canonicalRoot.begin();
    auto p = canonical.begin();
    // Compared element by element, not as text: /data/content2/a starts with the string
    // /data/content but differs from that root at the element content2.
    for (; r != canonicalRoot.end(); ++r, ++p) {
        // A trailing separator of the root shows up as an empty last element.
        if (r->empty() && std::next(r) == canonicalRoot.end()) break;
        if (p == canonical.end() || *r != *p) return false;
    }
    return true;
}

}  // namespace

ContentFiles::ContentFiles(std::string root) : _root(std::move(root)) {}

std::string ContentFiles::DisplayPath(std::string_view relativePath) const {
    if (_root.empty()) return std::string(relativePath);
    return (fs::path(_root) / fs::path(relativePath)).string();
}

bool ContentFiles::IsPlainRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Runs up to and including start == size, so a trailing slash yields one more, empty part: for
    // "a/" the second round starts at 2 and refuses it.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ContentFiles::Resolve(std::string_view relativePath, std::string* error) const {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!IsPlainRelativePath(relativePath)) {
        return refuse(fmt::format("refused content path \"{}\": not a plain path inside the content folder",
                                  relativePath));
    }
    const fs::path root = _root.empty() ? fs::path(".") : fs::path(_root);
    const fs::path full = root / fs::path(relativePath);
    if (!Inside(root, full)) {
        return refuse(
            fmt::format("refused content path \"{}\": it leads outside the content folder", relativePath));
    }
    return full.string();
}

std::optional<std::string> ContentFiles::ReadText(std::string_view relativePath, std::string* error) const {
    std::optional<std::string> path = Resolve(relativePath, error);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        if (error) *error = fmt::format("{}: no such file", DisplayPath(relativePath));
        return std::nullopt;
    }
    // One read of the whole file: a character iterator costs more than the parse that follows.
    std::ifstream in(*path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::string text;
    // A file that did not open gives -1 and an empty one 0; both skip the read, and the stream
    // state below tells them apart.
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(text.data(), size);
        // A file that shrank meanwhile keeps what was there.
        text.resize(static_cast<std::size_t>(in.gcount()));
        // A short read sets the fail bit along with the end bit, which would make the check below
        // reject the text that was read.
        if (in.eof()) in.clear();
    }
    if (!in) {
        if (error) *error = fmt::format("{}: cannot be read", DisplayPath(relativePath));
        return std::nullopt;
    }
    return text;
}

bool ContentFiles::Exists(std::string_view relativePath) const {
    std::optional<std::string> path = Resolve(relativePath, nullptr);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::vector<std::string> ContentFiles::ListFiles(std::string_view relativeFolder,
                                                 std::string_view suffix) const {
    std::vector<std::string> names;
    // Resolve refuses an empty or "." folder, so the root itself cannot be listed.
    std::optional<std::string> folder = Resolve(relativeFolder, nullptr);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) return names;
    // An error while stepping ends the walk and keeps the names found so far.
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        std::error_code fileError;
        if (it->is_regular_file(fileError)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace mahjong
