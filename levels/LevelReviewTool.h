#pragma once
// The level review tool as the simulator uses it: which level is on the board, loading a
// level by id and stepping to the next one. By default it steps through the catalogue as
// LevelsReader::GetLevelId does; with a route it steps through that list of ids only
// and ends after its last one (a shard of a catalogue run).
#include <optional>
#include <string>
#include <vector>

namespace mahjong {

class LevelsReader;

class LevelReviewTool {
public:
    explicit LevelReviewTool(const LevelsReader& levels) : _levels(levels) {}

    // Makes the level current; false, leaving the current level as it was, when the
    // catalogue has no level with that id.
    bool LoadLevel(const std::string& id);
    // Empty before the first level is loaded.
    const std::string& CurrentLevelId() const { return _currentId; }
    // The level string of the current level; none when there is no current level.
    std::optional<std::string> CurrentLevelString() const;
    // Makes the following level current; false at the end of the route, or when the
    // catalogue has no level after this one.
    bool NextLevel();

    void SetRoute(std::vector<std::string> ids);
    void ClearRoute() { _route.reset(); }

    // The levels of every bucket of the table, buckets ascending and each bucket's levels
    // in file order: the generated levels in the order NextLevel walks them.
    static std::vector<std::string> CatalogueIds(const LevelsReader& levels);

private:
    const LevelsReader& _levels;
    std::string _currentId;
    std::optional<std::vector<std::string>> _route;
    std::size_t _routeIndex = 0;
};

}  // namespace mahjong
