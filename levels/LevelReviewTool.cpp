/*
 * Keeps one current level id and moves it through the catalogue or along a route. NextLevel picks
 * a candidate id and LoadLevel decides: it changes the current id only after the level string was
 * found.
 */
#include "levels/LevelReviewTool.h"

#include <algorithm>

#include "board/Text.h"
#include "levels/LevelsReader.h"

namespace mahjong {

namespace {

std::optional<std::string> LevelString(const LevelsReader& levels, const std::string& id) {
    const std::optional<int32_t> value = ParseInt32(id);
    if (!value) return std::nullopt;
    return levels.GetLevel(*value / LevelsReader::LevelMaskId, *value);
}

}  // namespace

bool LevelReviewTool::LoadLevel(const std::string& id) {
    if (!LevelString(_levels, id)) return false;
    _currentId = id;
    // Loading an id that is on the route moves the route position there, so NextLevel goes on from
    // it.
    if (_route) {
        const auto at = std::find(_route->begin(), _route->end(), id);
        if (at != _route->end()) _routeIndex = static_cast<std::size_t>(at - _route->begin());
    }
    return true;
}

std::optional<std::string> LevelReviewTool::CurrentLevelString() const {
    if (_currentId.empty()) return std::nullopt;
    return LevelString(_levels, _currentId);
}

bool LevelReviewTool::NextLevel() {
    if (_route) {
        // Route ids that do not load are passed over. Adding 1 on the left, not subtracting from
        // size(), keeps an empty route from wrapping around.
        while (_routeIndex + 1 < _route->size()) {
            ++_routeIndex;
            if (LoadLevel((*_route)[_routeIndex])) return true;
        }
        return false;
    }
    const std::optional<int32_t> current = ParseInt32(_currentId);
    if (!current) return false;
    const std::string next = _levels.GetLevelId(*current, true);
    return !next.empty() && LoadLevel(next);
}

void LevelReviewTool::SetRoute(std::vector<std::string> ids) {
    _route = std::move(ids);
    _routeIndex = 0;
    // If the first id does not load, the current level stays and NextLevel tries the second.
    if (!_route->empty()) LoadLevel(_route->front());
}

std::vector<std::string> LevelReviewTool::CatalogueIds(const LevelsReader& levels) {
    std::vector<std::string> ids;
    for (int32_t bucket : levels.Content().BucketIds()) {
        for (const std::string& line : levels.GetLevelsInBucket(bucket))
            ids.push_back(LevelsReader::GetId(line));
    }
    return ids;
}

}  // namespace mahjong
