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
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return (executable.parent_path() / "content").string();
    return "content";
}

void AddContentOption(CLI::App& command, std::string& contentDir) {
    contentDir = DefaultContentDir();
    command.add_option("--content", contentDir, "Content folder (default: the game's shipped content)");
}

ToolCatalogue::ToolCatalogue(const std::string& contentDir, IRandom& random)
    : _files(contentDir),
      _playerLevel(_dispatcher, "tool_player_level"),
      _levelsProgression(
          _dispatcher, LevelsConfigKeys::LevelsProgression,
          ReadContentDefault<LevelsProgressionData>(_files, LevelsConfigKeys::LevelsProgression)),
      _variations(_dispatcher, LevelsConfigKeys::LevelsProgressionVariations,
                  ReadContentDefault<LevelsProgressionVariationsData>(
                      _files, LevelsConfigKeys::LevelsProgressionVariations)),
      _tilesSchemes(_dispatcher, LevelsConfigKeys::TilesSchemes,
                    ReadContentDefault<TilesSchemes>(_files, LevelsConfigKeys::TilesSchemes)),
      _effectTilesParameters(
          _dispatcher, LevelsConfigKeys::EffectTilesParameters,
          ReadContentDefault<EffectTilesParameters>(_files, LevelsConfigKeys::EffectTilesParameters)),
      _reader(LevelsContent::Load(_files), _playerLevel, _levelsProgression, _variations, _tilesSchemes,
              _effectTilesParameters, random) {}

}  // namespace mahjong
