#pragma once
// Shared pieces of the level catalogue tests: temporary content folders and a catalogue
// wired to plain record variables.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/variables/RecordVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Dispatcher.h"
#include "levels/LevelsReader.h"
#include "levels/LevelsRecords.h"
#include "tests/app/TempDir.h"
#include "tests/board/TestRandom.h"

namespace mahjong {

using testing::TempDir;

// Writes a file below the folder, making the folders on the way.
inline void WriteFile(const TempDir& folder, const std::string& relativePath, const std::string& text) {
    const std::filesystem::path file = folder.Path() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const TempDir& folder, const std::string& relativePath) {
    std::ifstream in(folder.Path() / relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

// The shipped content's levels and record defaults, copied into a temporary folder.
inline void CopyShippedContent(const TempDir& folder) {
    for (const char* part : {"levels", "config"}) {
        std::filesystem::copy(std::filesystem::path(MAHJONG_CONTENT_DIR) / part, folder.Path() / part,
                              std::filesystem::copy_options::recursive);
    }
}

// A catalogue over given content, with records the test sets directly.
struct TestCatalogue {
    Dispatcher dispatcher;
    IntVariable playerLevel{dispatcher, "player_level"};
    RecordVariable<LevelsProgressionData> progression{dispatcher, LevelsConfigKeys::LevelsProgression};
    RecordVariable<LevelsProgressionVariationsData> variations{dispatcher,
                                                               LevelsConfigKeys::LevelsProgressionVariations};
    RecordVariable<TilesSchemes> schemes{dispatcher, LevelsConfigKeys::TilesSchemes};
    RecordVariable<EffectTilesParameters> parameters{dispatcher, LevelsConfigKeys::EffectTilesParameters};
    ScriptedRandom random;
    std::unique_ptr<LevelsReader> reader;

    explicit TestCatalogue(LevelsContent content) {
        reader = std::make_unique<LevelsReader>(std::move(content), playerLevel, progression, variations,
                                                schemes, parameters, random);
    }

    // The shipped content with the shipped record defaults.
    static std::unique_ptr<TestCatalogue> Shipped() {
        const ContentFiles files(MAHJONG_CONTENT_DIR);
        auto catalogue = std::make_unique<TestCatalogue>(LevelsContent::Load(files));
        catalogue->progression.Value(
            ReadContentDefault<LevelsProgressionData>(files, LevelsConfigKeys::LevelsProgression));
        catalogue->variations.Value(ReadContentDefault<LevelsProgressionVariationsData>(
            files, LevelsConfigKeys::LevelsProgressionVariations));
        catalogue->schemes.Value(ReadContentDefault<TilesSchemes>(files, LevelsConfigKeys::TilesSchemes));
        catalogue->parameters.Value(
            ReadContentDefault<EffectTilesParameters>(files, LevelsConfigKeys::EffectTilesParameters));
        return catalogue;
    }
};

}  // namespace mahjong
