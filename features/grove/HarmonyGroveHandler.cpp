/*
 * Keeps a player's tile balance and spends it on a list of expansions, one after another. Won
 * tiles enter through AddTiles, and SpendTiles moves them into the current expansion, which is
 * worked out afresh from the config order, the area map and the completed ids rather than stored.
 * Completing one expansion therefore makes the next the current one without further bookkeeping.
 * Changes to the balance go through AddPlayerTiles, which limits, announces and saves them.
 * Pictures come through a separate queue, where LoadExpansion adds requests and LoadNext works
 * them off into a cache.
 */
#include "features/grove/HarmonyGroveHandler.h"

#include <algorithm>
#include <cstdint>

namespace mahjong {

// The two configs and the level variable are held by reference and must outlive the handler. The
// links stay empty until Connect, which is why each one is tested before use.
HarmonyGroveHandler::HarmonyGroveHandler(Dispatcher& dispatcher,
                                         const HarmonyGroveConfigVariable_Configurable& config,
                                         const HarmonyGroveFlowConfigVariable_Configurable& flowConfig,
                                         IntVariable& playerLevelVariable,
                                         std::map<int, std::vector<std::string>> areas)
    : _config(config),
      _flowConfig(flowConfig),
      _playerLevelVariable(playerLevelVariable),
      _areas(std::move(areas)),
      _data(dispatcher, HarmonyGroveKeys::Data, HarmonyGroveData{}) {}

// Falls back to the first available expansion when nothing can be played, such as below the unlock
// level. The picture only needs to reach the cache, so no callback is passed.
void HarmonyGroveHandler::OnSystemsInitialized() {
    const HarmonyGroveExpansion* first = CanPlay() ? CurrentExpansion() : nullptr;
    if (!first) {
        std::vector<const HarmonyGroveExpansion*> available = AvailableExpansions();
        if (!available.empty()) first = available.front();
    }
    if (first) LoadExpansion(first->id, {});
}

bool HarmonyGroveHandler::IsLevelUnlocked() const {
    // The stored level counts from 0 and the configured one from 1: an unlock_level of 10 is met
    // once the variable holds 9.
    return _playerLevelVariable.Value() >= GlobalConfig().unlock_level - 1;
}

bool HarmonyGroveHandler::IsLevelIconUnlocked() const {
    return _playerLevelVariable.Value() >= GlobalConfig().unlock_level_icon - 1;
}

bool HarmonyGroveHandler::IsLevelRewardsUpgradeUnlocked() const {
    return _playerLevelVariable.Value() >= GlobalConfig().rewards_upgrade_unlock_level - 1;
}

bool HarmonyGroveHandler::IsUnlockedForAdventures() const {
    return GlobalConfig().enabled_adventures && IsLevelIconUnlocked();
}

bool HarmonyGroveHandler::IsListed(const std::string& id) const {
    for (const auto& [area, ids] : _areas)
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
    return false;
}

// The pointers lead into the config's own list, so they last only as long as that list does. A
// configured expansion that no area lists is left out.
std::vector<const HarmonyGroveExpansion*> HarmonyGroveHandler::AvailableExpansions() const {
    std::vector<const HarmonyGroveExpansion*> available;
    for (const HarmonyGroveExpansion& expansion : GlobalConfig().expansions)
        if (IsListed(expansion.id)) available.push_back(&expansion);
    return available;
}

// Searches the whole config without looking at the areas, so PreviousExpansion checks IsListed
// itself.
const HarmonyGroveExpansion* HarmonyGroveHandler::Find(const std::string& id) const {
    for (const HarmonyGroveExpansion& expansion : GlobalConfig().expansions)
        if (expansion.id == id) return &expansion;
    return nullptr;
}

bool HarmonyGroveHandler::IsExpansionCompleted(const std::string& id) const {
    const std::vector<std::string>& completed = Data().CompletedExpansions;
    return std::find(completed.begin(), completed.end(), id) != completed.end();
}

// Must not be written with CurrentExpansion: that calls CanPlay, which calls this, and the calls
// would never end.
bool HarmonyGroveHandler::HasUncompletedExpansion() const {
    for (const HarmonyGroveExpansion* expansion : AvailableExpansions())
        if (!IsExpansionCompleted(expansion->id)) return true;
    return false;
}

const HarmonyGroveExpansion* HarmonyGroveHandler::CurrentExpansion() const {
    if (!CanPlay()) return nullptr;
    for (const HarmonyGroveExpansion* expansion : AvailableExpansions())
        if (!IsExpansionCompleted(expansion->id)) return expansion;
    return nullptr;
}

// Walks the completed ids from the newest back, passing over those since dropped from the areas or
// the config.
const HarmonyGroveExpansion* HarmonyGroveHandler::PreviousExpansion() const {
    const std::vector<std::string>& completed = Data().CompletedExpansions;
    for (auto it = completed.rbegin(); it != completed.rend(); ++it)
        if (IsListed(*it))
            if (const HarmonyGroveExpansion* expansion = Find(*it)) return expansion;
    return nullptr;
}

// The previous expansion is also the answer when play is off or locked; with nothing completed
// either, the result is null.
const HarmonyGroveExpansion* HarmonyGroveHandler::ActiveExpansion() const {
    if (const HarmonyGroveExpansion* current = CurrentExpansion()) return current;
    return PreviousExpansion();
}

// 0 means either no current expansion or a requirement exactly met, and the result can be
// negative.
int HarmonyGroveHandler::TilesToCompleteCurrentExpansion() const {
    const HarmonyGroveExpansion* current = CurrentExpansion();
    if (!current) return 0;
    return current->tiles_required - Data().ActiveExpansionTiles;
}

int HarmonyGroveHandler::TilesRequiredForUpgrade() const {
    const std::vector<int>& thresholds = GlobalConfig().tiles_required_for_upgrade;
    // A record without thresholds opens an upgrade as soon as there is a tile to spend.
    if (thresholds.empty()) return 1;
    const int last = static_cast<int>(thresholds.size()) - 1;
    // With thresholds 10, 20, 30, the count 0 gives 10, 1 gives 20, and 2 or more gives 30.
    return thresholds[static_cast<size_t>(std::clamp(Data().RequiredUpgradesReachedCount, 0, last))];
}

void HarmonyGroveHandler::AddTiles(int count) {
    if (!CanPlay()) return;
    count = std::max(0, count);
    AddPlayerTiles(count);
    if (_links.sendTilesCollected) _links.sendTilesCollected(count);
    // Set after AddPlayerTiles has raised tilesChanged, so listeners to that event still read the
    // previous amount.
    _addedTilesCount = count;
    Save();
}

void HarmonyGroveHandler::AddPlayerTiles(int amount) {
    HarmonyGroveData& data = _data.ValueRef();
    // Summed in 64 bits so that a large gain stops at the int maximum instead of overflowing; a
    // loss stops at 0.
    const int64_t sum = static_cast<int64_t>(data.PlayerTiles) + amount;
    data.PlayerTiles = static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    tilesChanged.Invoke();
    Save();
}

void HarmonyGroveHandler::SetPlayerTiles(int amount) {
    _data.ValueRef().PlayerTiles = 0;
    AddPlayerTiles(amount);
}

// count is cut to what the current expansion still needs (a negative rest, after the
// requirement was lowered remotely, gives the surplus back) and to the tiles owned.
void HarmonyGroveHandler::SpendTiles(int count) {
    const HarmonyGroveExpansion* current = CurrentExpansion();
    if (!current) return;
    // With 50 required, 30 already spent and 35 owned, a call for 100 gives 20 and leaves 15. If
    // the requirement drops to 20, the rest is -10: ten tiles return to the player and the
    // expansion completes.
    count = std::min({count, TilesToCompleteCurrentExpansion(), Data().PlayerTiles});
    // A count of 0 goes on when the rest is 0 too, so an expansion whose requirement is already
    // met can still complete.
    if (count == 0 && TilesToCompleteCurrentExpansion() > 0) return;  // nothing to give
    {
        HarmonyGroveData& data = _data.ValueRef();
        data.ActiveExpansionTiles += count;
        data.TotalTilesSpent += count;
    }
    AddPlayerTiles(-count);
    HarmonyGroveData& data = _data.ValueRef();
    // Only the first spend of an upgrade raises the count, which moves TilesRequiredForUpgrade on
    // to its next threshold.
    if (!data.UpgradeInProgress) {
        data.UpgradeInProgress = true;
        ++data.RequiredUpgradesReachedCount;
    }
    if (_links.sendTilesSpent) _links.sendTilesSpent(count);
    const std::string id = current->id;
    if (current->tiles_required - data.ActiveExpansionTiles <= 0) {
        // The id and the reset counter are recorded before the event, so listeners already find
        // the next expansion current, with nothing spent on it.
        data.CompletedExpansions.push_back(id);
        data.ActiveExpansionTiles = 0;
        expansionCompleted.Invoke();
        if (_links.sendExpansionComplete) _links.sendExpansionComplete(id);
        SendMilestone("harmony_complete_building");
    } else {
        expansionUpgraded.Invoke(id);
    }
    if (Data().PlayerTiles == 0) {
        SendFtue("all_tiles_used");
        SendGroveAction("all_tiles_consumed");
    }
    // An upgrade carries over from one expansion to the next while tiles remain, without counting
    // as a new one.
    if (Data().PlayerTiles == 0 || !HasUncompletedExpansion()) _data.ValueRef().UpgradeInProgress = false;
    Save();
}

float HarmonyGroveHandler::UnlockValue(const std::string& id) const {
    if (IsExpansionCompleted(id) && IsListed(id)) return 1;
    const HarmonyGroveExpansion* current = CurrentExpansion();
    if (!current || current->id != id) return 0;
    // Avoids dividing by zero; only a completed expansion may show as full.
    if (current->tiles_required <= 0) return 0.99f;
    const float share =
        static_cast<float>(Data().ActiveExpansionTiles) / static_cast<float>(current->tiles_required);
    return std::clamp(share, 0.0f, 0.99f);
}

int HarmonyGroveHandler::UnlockPercent(const std::string& id) const {
    if (IsExpansionCompleted(id) && IsListed(id)) return 100;
    const HarmonyGroveExpansion* current = CurrentExpansion();
    if (!current || current->id != id) return 0;
    if (current->tiles_required <= 0) return 99;
    // Whole numbers: 0.99f × 100 rounds up to 100 in floats.
    const int64_t spent = std::max(0, Data().ActiveExpansionTiles);
    // Rounds up so that any progress shows: 1 of 300 gives 399 / 300 = 1 percent. 199 of 200 would
    // round to 100 and is held at 99.
    const int64_t percent = (spent * 100 + current->tiles_required - 1) / current->tiles_required;
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 99));
}

// An id listed twice belongs to the lowest area number, as the map is walked in key order.
int HarmonyGroveHandler::GetExpansionArea(const std::string& id) const {
    for (const auto& [area, ids] : _areas)
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return area;
    return 0;
}

// Area 3 opens once all available expansions of the areas below it are completed, not just those
// of area 2.
bool HarmonyGroveHandler::IsAreaUnlocked(int area) const {
    if (area < 2) return true;
    for (const HarmonyGroveExpansion* expansion : AvailableExpansions()) {
        const int at = GetExpansionArea(expansion->id);
        if (at < area && !IsExpansionCompleted(expansion->id)) return false;
    }
    return true;
}

// First by config order, not by the order within the area's own list.
bool HarmonyGroveHandler::IsFirstExpansionInArea(const std::string& id) const {
    const int area = GetExpansionArea(id);
    for (const HarmonyGroveExpansion* expansion : AvailableExpansions())
        if (GetExpansionArea(expansion->id) == area) return expansion->id == id;
    return false;
}

std::optional<ItemEntryArray> HarmonyGroveHandler::GetUpgradeRewards() const {
    if (!GlobalConfig().rewards_upgrade_enabled || !IsLevelRewardsUpgradeUnlocked()) return std::nullopt;
    return GlobalConfig().rewards_upgrade;
}

// Relies on the completed expansion being the newest in the record, so read it before another one
// completes.
std::optional<ItemEntryArray> HarmonyGroveHandler::GetCompletedExpansionRewards() const {
    const HarmonyGroveExpansion* previous = PreviousExpansion();
    if (!previous || !previous->rewards_enabled) return std::nullopt;
    return previous->rewards;
}

void HarmonyGroveHandler::ShowHarmonyGrove(bool allowBackButton, bool backToAdventureMode) {
    // Both flags are set before Activate, so whatever runs on activation reads the values of this
    // opening; SendGroveAction also reports the first.
    _allowBackButton = allowBackButton;
    _backToAdventureMode = backToAdventureMode;
    if (_links.groveState) _links.groveState->Activate();
    SendGroveAction("accessed");
    SendFtue("harmony_shown");
}

void HarmonyGroveHandler::ShowHarmonyGrove(bool allowBackButton) {
    ShowHarmonyGrove(allowBackButton, _links.currentBoardIsAdventure && _links.currentBoardIsAdventure());
}

void HarmonyGroveHandler::OnRewardsClaimed() {
    SendGroveAction("reward_claimed");
    ++_data.ValueRef().TotalRewardsClaimed;
    Save();
}

void HarmonyGroveHandler::SendGroveAction(const std::string& action) const {
    if (_links.sendGroveAction) _links.sendGroveAction(action, _allowBackButton);
}

void HarmonyGroveHandler::SendFtue(const std::string& step) const {
    if (_links.sendFtue) _links.sendFtue(step);
}

void HarmonyGroveHandler::SendMilestone(const std::string& id) const {
    if (_links.sendMilestone) _links.sendMilestone(id);
}

ExpansionPicturePtr HarmonyGroveHandler::CachedExpansion(const std::string& id) const {
    auto it = _pictures.find(id);
    return it == _pictures.end() ? nullptr : it->second;
}

void HarmonyGroveHandler::LoadExpansion(const std::string& id,
                                        std::function<void(ExpansionPicturePtr)> done) {
    if (ExpansionPicturePtr cached = CachedExpansion(id)) {
        if (done) done(cached);
        return;
    }
    _loads.push_back({id, std::move(done)});
    if (!_loading) LoadNext();
}

// One fetch at a time; a queued request finds the picture an earlier one brought.
void HarmonyGroveHandler::LoadNext() {
    while (!_loads.empty()) {
        // Taken off the queue before its callback runs, since the callback may call LoadExpansion
        // and add to the same vector.
        Load load = std::move(_loads.front());
        _loads.erase(_loads.begin());
        if (ExpansionPicturePtr cached = CachedExpansion(load.id)) {
            if (load.done) load.done(cached);
            continue;
        }
        // Without a delivery each waiting request is answered with null, so no caller is left
        // waiting.
        if (!_links.delivery) {
            if (load.done) load.done(nullptr);
            continue;
        }
        _loading = true;
        _fetch = _links.delivery->Fetch("textures/" + load.id, [this, load](ExpansionPicturePtr texture) {
            // A failed fetch is not cached, so a later request for the same id tries again.
            if (texture) _pictures[load.id] = texture;
            _loading = false;
            if (load.done) load.done(texture);
            // The callback may have requested another picture and so started a fetch; going on
            // regardless would run two at once.
            if (!_loading) LoadNext();
        });
        return;
    }
}

}  // namespace mahjong
