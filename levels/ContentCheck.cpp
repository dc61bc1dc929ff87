/*
 * Checks the game's level content offline of play and gathers the findings as a list of path, line
 * and message instead of stopping at the first. CheckContent builds one Checker, which loads the
 * content once and then goes through level files, bucket table, record defaults and item names,
 * adding to a shared result. CheckLevelString judges a single level line by itself and returns
 * bare messages; Checker adds the place and the checks that need other lines or the bucket table.
 * JSON findings are tied to a line by building a JSON pointer on the way down and asking JsonLines
 * for it.
 */
#include "levels/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/Random.h"
#include "board/GameData.h"
#include "board/LevelData.h"
#include "board/PowerUps.h"
#include "board/Text.h"
#include "levels/JsonLines.h"
#include "levels/LevelsContent.h"
#include "levels/LevelsRecords.h"

namespace mahjong {

namespace {

// Splits a level id into bucket and number: 960012 / 10000 gives bucket 96. CheckEntries also uses
// it to reach the 10^4 digit of a position code, so both formats depend on this value.
constexpr int32_t kLevelMask = 10000;
constexpr int32_t kFallbackBucket = 96;
// Position codes keep their effect digit above the lowest five digits.
constexpr int32_t kEffectUnit = 100000;

// Compares without regard to case or blanks, inner ones included, so "Me dium" and "medium" give
// the same key. Text made only of blanks is not empty here and is then compared as an empty key.
bool IsDifficultyName(const std::string& text) {
    if (text.empty()) return true;  // Medium
    std::string key = ToLowerAscii(TrimWhite(text));
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    for (LevelDifficulty difficulty : GameData::AllDifficulties()) {
        if (key == ToLowerAscii(ToString(difficulty))) return true;
    }
    return false;
}

bool IsObjectiveName(const std::string& text) {
    // The parser answers unknown for text it can't read, so the literal word "unknown" has to be
    // accepted by its own comparison.
    return text.empty() || GameData::ParseLevelObjective(text) != LevelObjective::unknown ||
           text == "unknown";
}

// Checks one field of a level string, a list split at semicolons. With faces set the entries are
// catalogue numbers, otherwise position codes. Problems are appended and the loop goes on, so one
// field can yield several.
void CheckEntries(std::vector<std::string>& problems, std::string_view field, std::size_t fieldIndex,
                  bool faces) {
    const std::vector<std::string_view> entries = SplitText(field, ';');
    for (std::string_view entry : entries) {
        // Blank entries are skipped, so "3;;5" or a trailing semicolon is no problem.
        if (TrimWhite(entry).empty()) continue;
        const std::optional<int32_t> number = ParseInt32(entry);
        if (!number) {
            problems.push_back(fmt::format("entry \"{}\" of field {} is not an integer", entry, fieldIndex));
        } else if (faces && (*number < 1 || *number > GameData::CatalogueSize)) {
            problems.push_back(fmt::format("face {} of field 2 is not a face number 1 to 42", *number));
        } else if (!faces && *number < 0) {
            // Negative codes stop here, so the digit arithmetic below works only on values from
            // zero up.
            problems.push_back(fmt::format("position code {} in field {} is negative", *number, fieldIndex));
        } else if (!faces) {
            // For 312045 the effect digit is 312045 / 100000 = 3. A code below 100000 gives 0 and
            // passes.
            const int32_t effectDigit = *number / kEffectUnit;
            if (effectDigit > 5) {
                problems.push_back(fmt::format("position code {} in field {} has no effect digit 1 to 5",
                                               *number, fieldIndex));
            }
            // The remainder drops the effect digit first: 312045 leaves 12045, and 12045 / 10000 =
            // 1 is reported, while 302045 leaves 2045 and gives 0. This test is separate from the
            // one above, so 712045 is reported twice.
            if ((*number % kEffectUnit) / kLevelMask != 0) {
                problems.push_back(fmt::format("position code {} in field {} has a digit in the 10^4 place",
                                               *number, fieldIndex));
            }
        }
    }
}

// The check of the whole content, with its running state.
class Checker {
public:
    // Keeps a reference to files, which must outlive the checker, and loads the whole content
    // before a check runs.
    explicit Checker(const ContentFiles& files) : _files(files), _content(LevelsContent::Load(files)) {}

    // Starts from the problems found while loading, then adds those of each pass. The result is
    // moved out at the end, so a Checker is good for one run.
    ContentCheckResult Run() {
        _result.problems = _content.problems;
        CheckLevelFiles();
        CheckBuckets();
        CheckRecords();
        CheckItemNames();
        return std::move(_result);
    }

private:
    // Adds a finding under the path's display form. Callers pass the relative path and a line
    // counted from 1.
    void Problem(const std::string& relativePath, int32_t line, std::string message) {
        _result.problems.push_back({_files.DisplayPath(relativePath), line, std::move(message)});
    }

    // Checks each line of a level file and records its id in _ids. Without a family the file holds
    // hand-made levels, which have no bucket rules. The file must be the object held by _content,
    // not a copy, because its address is compared below.
    void CheckLines(const LevelTextFile& file, const std::optional<LevelFamily>& family) {
        ++_result.levelFiles;
        for (std::size_t i = 0; i < file.lines.size(); ++i) {
            const auto line = static_cast<int32_t>(i + 1);
            ++_result.levelLines;
            const std::string& text = file.lines[i];
            for (std::string& problem : CheckLevelString(text))
                Problem(file.path, line, std::move(problem));
            const std::optional<int32_t> id = ParseInt32(LevelIdOf(text));
            // CheckLevelString has already reported a line without a separator or a readable id,
            // and nothing below can work without the id.
            if (text.find('|') == std::string::npos || !id) continue;

            const std::string place = fmt::format("{}:{}", _files.DisplayPath(file.path), line);
            // emplace leaves an existing entry alone, so a third use of an id still points to the
            // first place, not the second.
            auto [seen, added] = _ids.emplace(*id, place);
            if (!added)
                Problem(file.path, line,
                        fmt::format("level id {} is used again (first at {})", *id, seen->second));
            if (!family) continue;
            const int32_t bucket = *id / kLevelMask;
            // The tests below form a chain in which the first mismatch ends the checks for this
            // line. The null test has to come first because FileOf needs the bucket's data.
            const BucketData* data = _content.Bucket(bucket);
            if (!data) {
                Problem(file.path, line,
                        fmt::format("level {} belongs to bucket {}, which is not in the bucket table", *id,
                                    bucket));
            } else if (GetBucketFamily(bucket) != *family) {
                Problem(file.path, line,
                        fmt::format("bucket {} belongs to the {} levels, not the {} levels", bucket,
                                    LevelFamilyFolder(GetBucketFamily(bucket)), LevelFamilyFolder(*family)));
            } else if (_content.FileOf(*data) != &file) {
                Problem(file.path, line,
                        fmt::format("bucket {} has the grid {}x{}, so its levels belong in {}x{}.txt", bucket,
                                    data->GridSize.x, data->GridSize.y, data->GridSize.x, data->GridSize.y));
            }
        }
    }

    void CheckLevelFiles() {
        // Hand-made levels are searched first, so their ids take precedence.
        if (!_content.specific.lines.empty()) CheckLines(_content.specific, std::nullopt);
        for (LevelFamily family : AllLevelFamilies) {
            for (const LevelTextFile& file : _content.FilesOf(family)) {
                int x = 0;
                int y = 0;
                char rest = 0;
                // The extra %c catches anything after the second number, so exactly 2 conversions
                // means a clean match: "9x12" gives 2, "9x" gives 1 and "9x12b" gives 3. The name
                // has to come without its extension, which would count as a third conversion.
                if (std::sscanf(file.name.c_str(), "%dx%d%c", &x, &y, &rest) != 2) {
                    Problem(file.path, 1, "the file name is not <x>x<y>.txt, so no bucket reads this file");
                }
                // Runs for a badly named file too, so its lines are still judged and its ids still
                // count towards duplicates.
                CheckLines(file, family);
            }
        }
    }

    // Checks the loaded bucket table against the level files. The table's text is read a second
    // time only to find line numbers; if it can't be read, empty text is used.
    void CheckBuckets() {
        const std::string text = _files.ReadText(LevelsContent::BucketsPath).value_or("");
        const JsonLines lines(text);
        std::set<int32_t> seen;
        for (std::size_t k = 0; k < _content.buckets.size(); ++k) {
            const BucketData& bucket = _content.buckets[k];
            // Entry k of the loaded table is looked up as element k of the JSON array, so loading
            // must keep the array's order and leave out no element, or findings would point to the
            // wrong lines.
            const int32_t line = lines.LineOf(fmt::format("/{}", k));
            ++_result.buckets;
            if (!seen.insert(bucket.Id).second) {
                Problem(LevelsContent::BucketsPath, line,
                        fmt::format("bucket {} is listed twice", bucket.Id));
                // A repeated bucket gets no further checks, since its first entry has already had
                // them.
                continue;
            }
            // A bucket without a file is not also reported as having no levels.
            if (!_content.FileOf(bucket)) {
                Problem(LevelsContent::BucketsPath, line,
                        fmt::format("bucket {} has no level file levels/{}/{}x{}.txt", bucket.Id,
                                    LevelFamilyFolder(GetBucketFamily(bucket.Id)), bucket.GridSize.x,
                                    bucket.GridSize.y));
            } else if (_content.LevelsInBucket(bucket.Id).empty()) {
                Problem(LevelsContent::BucketsPath, line, fmt::format("bucket {} has no levels", bucket.Id));
            }
        }
        // Asked only when loading itself had no problems, because a table that did not load
        // properly could lack this bucket for that reason alone. It looks at the loader's list,
        // not at the findings collected since.
        if (_content.problems.empty() && !_content.Bucket(kFallbackBucket)) {
            Problem(LevelsContent::BucketsPath, 1,
                    fmt::format("the fallback bucket {} is not in the bucket table", kFallbackBucket));
        }
    }

    // Reads a record default strictly; none (reported) when it does not read.
    template <class R>
    std::optional<R> ReadRecord(const char* key, std::string& text) {
        // Counts the attempt, so a record that is absent or doesn't read is still in the total.
        ++_result.records;
        const std::string path = ContentDefaultPath(key);
        std::string error;
        std::optional<std::string> read = _files.ReadText(path, &error);
        if (!read) {
            Problem(path, 1, fmt::format("no content default for the record \"{}\": {}", key, error));
            return std::nullopt;
        }
        // Handed to the caller before parsing, because the caller needs the same text to turn JSON
        // pointers into lines, and the handler below needs it when parsing fails.
        text = *read;
        try {
            // A parse_error is also a std::exception, so its handler must stay first to keep the
            // exact position.
            return FromJsonText<R>(text);
        } catch (const nlohmann::json::parse_error& e) {
            // The library counts bytes from 1 and uses 0 for an unknown position, while the line
            // lookup takes an offset from 0. Byte 1 becomes offset 0, and the guard keeps 0 from
            // wrapping round to a huge unsigned value.
            Problem(path, JsonLines::LineAt(text, e.byte == 0 ? 0 : e.byte - 1),
                    fmt::format("not JSON: {}", e.what()));
        } catch (const std::exception& e) {
            Problem(path, 1, fmt::format("does not read as the record \"{}\": {}", key, e.what()));
        }
        return std::nullopt;
    }

    // Reads each record first and then compares those that refer to one another. A record that did
    // not read is left out of the later steps, as its failure is already reported.
    void CheckRecords() {
        std::string progressionText, variationsText, parametersText, schemesText, definitionsText,
            bracketsText;
        const auto progression =
            ReadRecord<LevelsProgressionData>(LevelsConfigKeys::LevelsProgression, progressionText);
        const auto variations = ReadRecord<LevelsProgressionVariationsData>(
            LevelsConfigKeys::LevelsProgressionVariations, variationsText);
        // The values of this record and the next are dropped; reading them is the whole check.
        ReadRecord<EffectTilesParameters>(LevelsConfigKeys::EffectTilesParameters, parametersText);
        ReadRecord<TilesSchemes>(LevelsConfigKeys::TilesSchemes, schemesText);
        const auto definitions = ReadRecord<TilesCollectionsDefinition>(
            LevelsConfigKeys::TilesCollectionsDefinition, definitionsText);
        const auto brackets = ReadRecord<TilesCollectionsProgression>(
            LevelsConfigKeys::TilesCollectionsProgression, bracketsText);

        // Takes the place of definitions that did not read, so that the progressions can still be
        // checked. It is a named local because collections may refer to it until the end of the
        // method.
        const TilesCollectionsDefinition noDefinitions;
        const TilesCollectionsDefinition& collections = definitions ? *definitions : noDefinitions;
        if (progression) {
            CheckProgression(*progression, ContentDefaultPath(LevelsConfigKeys::LevelsProgression),
                             JsonLines(progressionText), "", collections);
        }
        if (variations) {
            // One line index serves all variations; each call gets its own "/data/k" prefix to
            // find its entries in the shared text.
            const JsonLines lines(variationsText);
            for (std::size_t k = 0; k < variations->data.size(); ++k) {
                CheckProgression(variations->data[k],
                                 ContentDefaultPath(LevelsConfigKeys::LevelsProgressionVariations), lines,
                                 fmt::format("/data/{}", k), collections);
            }
        }
        // Bracket names are compared only when the definitions were read, unlike the progressions
        // above. An empty name passes.
        if (brackets && definitions) {
            const JsonLines lines(bracketsText);
            for (std::size_t k = 0; k < brackets->progression.size(); ++k) {
                const std::string& name = brackets->progression[k].tiles_collection_name;
                if (!name.empty() && !collections.GetCollectionDefinition(name)) {
                    Problem(ContentDefaultPath(LevelsConfigKeys::TilesCollectionsProgression),
                            lines.LineOf(fmt::format("/progression/{}/tiles_collection_name", k)),
                            fmt::format("collection \"{}\" is not defined", name));
                }
            }
        }
    }

    // Rewards and packs name inventory resources in item entries ({"item", "amount", ...});
    // a name that is no resource would fill a counter that nothing shows or saves.
    void CheckItemNames() {
        // Looks through all JSON files listed in the config folder, not only the records read
        // above, since item entries may stand in any of them.
        for (const std::string& name : _files.ListFiles("config", ".json")) {
            const std::string path = "config/" + name;
            const std::optional<std::string> text = _files.ReadText(path);
            if (!text) continue;
            // With exceptions turned off, broken JSON comes back as a discarded value that can be
            // skipped.
            const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
            if (root.is_discarded()) continue;  // reported with its record when it is one
            const JsonLines lines(*text);
            CheckItemNames(root, "", path, lines);
        }
    }

    // Walks the JSON tree depth first, extending the pointer at each step, so an entry nested in a
    // list gets a pointer such as "/packs/2/item". Plain values end the walk.
    void CheckItemNames(const nlohmann::json& value, const std::string& pointer, const std::string& path,
                        const JsonLines& lines) {
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                CheckItemNames(value[i], fmt::format("{}/{}", pointer, i), path, lines);
            return;
        }
        if (!value.is_object()) return;
        const auto item = value.find("item");
        // An object counts as an item entry only if it has a text "item" and also an "amount";
        // other uses of the word "item" are left alone. The test against end() must come first, as
        // the later ones follow the iterator.
        if (item != value.end() && item->is_string() && value.contains("amount") &&
            !IsResourceName(item->get<std::string>())) {
            Problem(path, lines.LineOf(pointer + "/item"),
                    fmt::format("item \"{}\" is no inventory resource (one of {})", item->get<std::string>(),
                                ResourceNames()));
        }
        // The members are visited even when the object was itself an item entry, so entries nested
        // inside it are found too.
        for (const auto& [key, member] : value.items())
            CheckItemNames(member, pointer + "/" + key, path, lines);
    }

    // The comparison is exact, including case, so a name that differs only in capitals is
    // reported.
    static bool IsResourceName(const std::string& name) {
        for (PowerUps powerUp : AllPowerUps)
            if (name == PowerUpName(powerUp)) return true;
        return false;
    }

    static std::string ResourceNames() {
        std::vector<std::string> names;
        for (PowerUps powerUp : AllPowerUps)
            names.emplace_back(PowerUpName(powerUp));
        return fmt::format("{}", fmt::join(names, ", "));
    }

    // Checks one progression. The pointer is empty when the progression is the whole file and
    // "/data/3" for the fourth variation, whose first entry after onboarding then becomes
    // "/data/3/after_onboarding/0".
    void CheckProgression(const LevelsProgressionData& progression, const std::string& path,
                          const JsonLines& lines, const std::string& pointer,
                          const TilesCollectionsDefinition& collections) {
        if (progression.after_onboarding.empty()) {
            Problem(path, lines.LineOf(pointer + "/after_onboarding"),
                    fmt::format("progression \"{}\" has no after-onboarding entries, so no player level past "
                                "its onboarding has a level",
                                progression.variation_id));
        }
        // The names serve as JSON member names in the pointers, so they must match the spelling in
        // the file. The lists are referred to, not copied.
        const std::pair<const char*, const std::vector<ProgressionData>*> lists[] = {
            {"onboarding", &progression.onboarding}, {"after_onboarding", &progression.after_onboarding}};
        for (const auto& [name, entries] : lists) {
            for (std::size_t k = 0; k < entries->size(); ++k)
                CheckEntry((*entries)[k], path, lines, fmt::format("{}/{}/{}", pointer, name, k),
                           collections);
        }
    }

    // Checks one progression entry. The tests don't depend on one another, so an entry with
    // several mistakes gets a finding for each.
    void CheckEntry(const ProgressionData& entry, const std::string& path, const JsonLines& lines,
                    const std::string& pointer, const TilesCollectionsDefinition& collections) {
        // Takes a member path below the entry, such as "levels/0", so that the finding lands on
        // that value's own line.
        auto problem = [&](const std::string& member, std::string message) {
            Problem(path, lines.LineOf(pointer + "/" + member), std::move(message));
        };
        for (std::size_t j = 0; j < entry.levels.size(); ++j) {
            const int32_t id = entry.levels[j];
            // The bucket comes from the id itself: 960012 is looked up as level 960012 of bucket
            // 96.
            if (!_content.FindLevel(id / kLevelMask, id)) {
                problem(fmt::format("levels/{}", j), fmt::format("level {} does not exist", id));
            }
        }
        for (std::size_t j = 0; j < entry.buckets.size(); ++j) {
            const int32_t bucket = entry.buckets[j];
            if (!_content.Bucket(bucket)) {
                problem(fmt::format("buckets/{}", j),
                        fmt::format("bucket {} is not in the bucket table", bucket));
            }
        }
        if (entry.type != "specific" && entry.type != "generated") {
            problem("type", fmt::format("type \"{}\" is neither \"specific\" nor \"generated\"", entry.type));
        }
        if (!IsDifficultyName(entry.difficulty)) {
            problem("difficulty", fmt::format("\"{}\" is not a difficulty", entry.difficulty));
        }
        if (!entry.force_difficulty_label.empty() && !IsDifficultyName(entry.force_difficulty_label)) {
            problem("force_difficulty_label",
                    fmt::format("\"{}\" is not a difficulty", entry.force_difficulty_label));
        }
        if (!IsObjectiveName(entry.objective)) {
            problem("objective", fmt::format("\"{}\" is not an objective", entry.objective));
        }
        const std::pair<const char*, const std::vector<int32_t>*> ranges[] = {
            {"memory", &entry.effect_tiles.memory},
            {"firework", &entry.effect_tiles.firework},
            {"target_tiles_pairs", &entry.effect_tiles.target_tiles_pairs},
            {"floating_items", &entry.effect_tiles.floating_items}};
        for (const auto& [name, range] : ranges) {
            // An empty range is allowed and has no bounds to compare.
            if (range->empty()) continue;
            // The size test comes first so that both elements exist when they are read. [2, 5] and
            // [3, 3] pass; [4], [5, 2] and [-1, 2] are reported. Testing only the minimum against
            // zero is enough, because the maximum can't be below it.
            if (range->size() != 2 || (*range)[0] > (*range)[1] || (*range)[0] < 0) {
                problem(
                    std::string("effect_tiles/") + name,
                    fmt::format("effect range {} is not [] or [minimum, maximum]", fmt::join(*range, ", ")));
            }
        }
        if (!entry.collection_name.empty() && !collections.GetCollectionDefinition(entry.collection_name)) {
            problem("collection_name",
                    fmt::format("collection \"{}\" is not defined", entry.collection_name));
        }
    }

    const ContentFiles& _files;
    // Level files are compared by address with the ones held here, so this content must not be
    // reloaded or changed during a run.
    LevelsContent _content;
    ContentCheckResult _result;
    std::map<int32_t, std::string> _ids;  // level id to its first place
};

}  // namespace

// The plural ending depends on the count: "1 problem", but "0 problems" and "2 problems".
std::string ContentCheckResult::Summary() const {
    return fmt::format("{} level files with {} lines, {} buckets and {} records checked: {} problem{}",
                       levelFiles, levelLines, buckets, records, problems.size(),
                       problems.size() == 1 ? "" : "s");
}

// Checks one level line without knowing its file. Faults in the basic form return at once, because
// the later steps could not read the line; once it parses, the remaining findings are collected
// together.
std::vector<std::string> CheckLevelString(std::string_view line) {
    std::vector<std::string> problems;
    if (TrimWhite(line).empty()) {
        problems.push_back("empty line; every line of a level file must be a level string");
        return problems;
    }
    const std::size_t separator = line.find('|');
    if (separator == std::string_view::npos) {
        problems.push_back("no \"|\": not a level string");
        return problems;
    }
    const std::string_view idText = line.substr(0, separator);
    const std::optional<int32_t> id = ParseInt32(idText);
    // The lower limit means a bucket of at least 1: 10000 is the smallest id accepted. Comparing
    // the trimmed length turns away an id with blanks around it, such as " 960012".
    if (!id || *id < kLevelMask || TrimWhite(idText).size() != idText.size()) {
        problems.push_back(fmt::format("level id \"{}\" is not bucket * 10000 + n", idText));
        return problems;
    }

    // Each difficulty reads its own seed entry.
    DefaultRandom random(0);
    std::optional<LevelData> level;
    // The line must parse for every difficulty except Unknown. Only the first result is kept for
    // the checks below; the others are parsed just to see whether they fail. The first failure
    // ends the check, so one fault isn't repeated for each difficulty.
    for (LevelDifficulty difficulty : GameData::AllDifficulties()) {
        if (difficulty == LevelDifficulty::Unknown) continue;
        std::string error;
        std::optional<LevelData> parsed = LevelData::TryParse(line, difficulty, random, &error);
        if (!parsed) {
            problems.push_back(error);
            return problems;
        }
        if (!level) level = std::move(parsed);
    }

    const std::vector<std::string_view> fields = SplitText(line, '|');
    const std::size_t faces = level->Tiles.size();
    CheckEntries(problems, fields[2], 2, true);
    // Three leading fields are followed by one field per face, and then the layers begin. With 4
    // faces, fields 3 to 6 belong to the faces and field 7 is layer 0.
    const std::size_t layerZero = 3 + faces;
    // Must come before the next access, because a line may end right after its face fields.
    if (layerZero >= fields.size()) {
        problems.push_back("no layer fields: the level has no tiles");
        return problems;
    }
    if (!TrimWhite(fields[layerZero]).empty()) {
        problems.push_back(
            fmt::format("layer 0 (field {}) holds tiles; the lowest tiles belong in layer 1 and the layer-0 "
                        "field stays empty",
                        layerZero));
    }
    // Starts at layer 0 although that field should be empty, so codes wrongly placed there are
    // checked for their form as well.
    for (std::size_t f = layerZero; f < fields.size(); ++f)
        CheckEntries(problems, fields[f], f, false);

    const std::size_t tiles = level->TilePositions.size();
    if (tiles == 0) {
        problems.push_back("the level has no tiles");
    } else if (tiles % 2 != 0) {
        problems.push_back(fmt::format(
            "the level has {} tiles; tiles are taken in pairs, so it needs an even number", tiles));
    }
    // Counts how often each position appears across the match lists; a level without lists skips
    // this. With 4 tiles and the lists {0, 1} and {1, 3} the counts are 1, 2, 0, 1, so position 1
    // is reported as used twice and position 2 as not used.
    if (!level->MatchIndexes.empty()) {
        std::vector<int32_t> uses(tiles, 0);
        for (const std::vector<int32_t>& list : level->MatchIndexes) {
            for (int32_t index : list)
                ++uses[static_cast<std::size_t>(index)];
        }
        for (std::size_t i = 0; i < tiles; ++i) {
            if (uses[i] != 1) {
                problems.push_back(fmt::format(
                    "position {} is in {} match lists; each position needs exactly one", i, uses[i]));
            }
        }
    }
    return problems;
}

ContentCheckResult CheckContent(const ContentFiles& files) {
    // A fresh Checker for each call keeps counts and seen ids from carrying over between runs.
    return Checker(files).Run();
}

}  // namespace mahjong
