#pragma once
// The level catalogue as the tool uses it: the content of a content folder with the
// record defaults it ships (no remote values), at player level 0.
#include <cstdint>
#include <string>

#include "app/variables/RecordVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Dispatcher.h"
#include "base/Log.h"
#include "levels/ContentFiles.h"
#include "levels/LevelsReader.h"
#include "levels/LevelsRecords.h"

namespace CLI {
class App;
}

namespace mahjong {

// The content folder to use when --content is not given: the one the build knows, when it
// exists, else "content" next to the executable.
std::string DefaultContentDir();
// Adds "--content DIR" to a sub-command.
void AddContentOption(CLI::App& command, std::string& contentDir);

// Replaces the log sink for its lifetime.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink sink) : _previous(Log::SetSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::SetSink(std::move(_previous)); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink _previous;
};

class ToolCatalogue {
public:
    ToolCatalogue(const std::string& contentDir, IRandom& random);
    // Only what GetLevelData(id, ...) of one level reads: the bucket table, the hand-made
    // levels, the level file of the id's bucket and the effect tiles' record. The other
    // records hold their construction defaults, so nothing else of the reader is to be used.
    ToolCatalogue(const std::string& contentDir, IRandom& random, int32_t levelId);
    ToolCatalogue(const ToolCatalogue&) = delete;
    ToolCatalogue& operator=(const ToolCatalogue&) = delete;

    LevelsReader& Reader() { return _reader; }

private:
    // The record variables, each holding its content default, read once: a variable built
    // with a default writes it out and reads it back, which would double the start of every
    // tool run.
    struct Records {
        // With allRecords false only the effect tiles' record is read.
        Records(const ContentFiles& files, bool allRecords);

        Dispatcher dispatcher;
        IntVariable playerLevel;
        RecordVariable<LevelsProgressionData> levelsProgression;
        RecordVariable<LevelsProgressionVariationsData> variations;
        RecordVariable<TilesSchemes> tilesSchemes;
        RecordVariable<EffectTilesParameters> effectTilesParameters;
    };

    ContentFiles _files;
    Records _records;
    LevelsReader _reader;
};

}  // namespace mahjong
