/*
 * Finds the content folder and builds a level reader from the files in it. Each constructor opens
 * the files, fills the record variables from their shipped defaults and then hands both to the
 * reader. One loads everything, the other just what a single level needs.
 */
#include "apps/tool/ToolCatalogue.h"

#include <filesystem>
#include <system_error>

#include <CLI/CLI.hpp>

namespace mahjong {

namespace fs = std::filesystem;

std::string DefaultContentDir() {
    std::error_code ec;
#ifdef MAHJONG_CONTENT_DIR
    if (fs::is_directory(MAHJONG_CONTENT_DIR, ec)) return MAHJONG_CONTENT_DIR;
#endif
    // This link names the running program on Linux. Where it cannot be read, the result is a path
    // relative to the working directory.
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return (executable.parent_path() / "content").string();
    return "content";
}

void AddContentOption(CLI::App& command, std::string& contentDir) {
    // Set first so that the folder stands when the option is not given.
    contentDir = DefaultContentDir();
    command.add_option("--content", contentDir, "Content folder (default: the game's shipped content)");
}

namespace {

template <class R>
void TakeContentDefault(RecordVariable<R>& variable, const ContentFiles& files, const std::string& key) {
    R record = ReadContentDefault<R>(files, key);
    // The record is still needed here, so it is moved only in the next line.
    variable.SetDefault(record);
    variable.Value(std::move(record));
}

}  // namespace

ToolCatalogue::Records::Records(const ContentFiles& files, bool allRecords)
    : playerLevel(dispatcher, "tool_player_level"),
      levelsProgression(dispatcher, LevelsConfigKeys::LevelsProgression),
      variations(dispatcher, LevelsConfigKeys::LevelsProgressionVariations),
      tilesSchemes(dispatcher, LevelsConfigKeys::TilesSchemes),
      effectTilesParameters(dispatcher, LevelsConfigKeys::EffectTilesParameters) {
    if (allRecords) {
        TakeContentDefault(levelsProgression, files, LevelsConfigKeys::LevelsProgression);
        TakeContentDefault(variations, files, LevelsConfigKeys::LevelsProgressionVariations);
        TakeContentDefault(tilesSchemes, files, LevelsConfigKeys::TilesSchemes);
    }
    TakeContentDefault(effectTilesParameters, files, LevelsConfigKeys::EffectTilesParameters);
}

ToolCatalogue::ToolCatalogue(const std::string& contentDir, IRandom& random)
    : _files(contentDir),
      _records(_files, true),
      _reader(LevelsContent::Load(_files), _records.playerLevel, _records.levelsProgression,
              _records.variations, _records.tilesSchemes, _records.effectTilesParameters, random) {}

// Dividing the id by LevelMaskId gives the bucket whose level file is loaded.
ToolCatalogue::ToolCatalogue(const std::string& contentDir, IRandom& random, int32_t levelId)
    : _files(contentDir),
      _records(_files, false),
      _reader(LevelsContent::LoadForBucket(_files, levelId / LevelsReader::LevelMaskId), _records.playerLevel,
              _records.levelsProgression, _records.variations, _records.tilesSchemes,
              _records.effectTilesParameters, random) {}

}  // namespace mahjong
