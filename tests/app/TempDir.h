/*
 * Gives a test its own scratch folder, named by process id and a counter so that parallel runs and
 * several folders in one process don't collide.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed with its content.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace mahjong::testing {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("mahjong-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left behind by an earlier run could carry this name.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace mahjong::testing
