/*
 * Moves the player through the event cycle and credits pieces, working on one saved record that is
 * read through Data() and edited through Current() or ValueRef(). CheckState decides whether a
 * change of state is due, and SetState carries it out: it picks the event, creates its record,
 * sets the timer and saves. On the board side, GetNextTile draws a piece and notes which event it
 * was dealt for, and OnGameCompleted compares that note with the running event before CollectTile
 * changes anything. Pointers into the list of played events go stale when StartChallenge appends
 * to it.
 */
#include "features/wisdom/WisdomChallengeHandler.h"

#include <algorithm>

#include "app/ui/UISystem.h"
#include "base/Log.h"
#include "engine/Localization.h"

namespace mahjong {

namespace {
constexpr int64_t kHour = 3600;
}  // namespace

WisdomChallengeHandler::WisdomChallengeHandler(const IClock& clock, Dispatcher& dispatcher,
                                               TimeUpdater& timeUpdater, UISystem& uiSystem,
                                               const RecordVariable<WisdomChallengeConfig>& config,
                                               IRandom& random, std::vector<WisdomChallengeAssets> assets)
    : _clock(clock),
      _config(config),
      _random(random),
      _assets(std::move(assets)),
      _data(dispatcher, WisdomChallengeKeys::Data),
      _timer(dispatcher, timeUpdater, clock, WisdomChallengeKeys::Timer),
      _infoId(dispatcher, WisdomChallengeKeys::CollectionInfoId, ""),
      _mainState(uiSystem, WisdomChallengeStates::Main),
      _collectionState(uiSystem, WisdomChallengeStates::Collection),
      _startState(uiSystem, WisdomChallengeStates::Start),
      _endState(uiSystem, WisdomChallengeStates::End),
      _infoState(uiSystem, WisdomChallengeStates::Info) {}

void WisdomChallengeHandler::Enable() {
    // Dropping the old subscriptions first keeps a second Enable from running CheckState twice per
    // signal.
    Disable();
    // CheckState itself waits while the feature is off, so a remote switch takes effect.
    _subscriptions.push_back(_timer.OnExpired.SubscribeScoped([this] { CheckState(); }));
    if (_links.playerLevel)
        _subscriptions.push_back(_links.playerLevel->SubscribeScoped([this] { CheckState(); }));
}

void WisdomChallengeHandler::Disable() {
    _subscriptions.clear();
}

void WisdomChallengeHandler::Initialize() {
    _timer.Stop();
    _timer.Initialize();
    const FeatureState state = State();
    const bool timed = state == FeatureState::InProgress || state == FeatureState::Cooldown;
    // A timer with time left has to run before CheckState, because TimerExpired treats a stopped
    // timer as expired and would end the event early. One whose end has passed stays stopped here,
    // so CheckState moves on at once.
    if (timed && _timer.GetRemainingTime() > 0) _timer.Start();
    CheckState();
    RefreshAssets();
    const FeatureState now = State();
    // An end already passed fires the expiry at once.
    if ((now == FeatureState::InProgress || now == FeatureState::Cooldown) && !_timer.IsRunning())
        _timer.Start();
}

// --- look-ups ---

const WisdomChallengeEventData* WisdomChallengeHandler::EventConfig() const {
    return _config.Value().FindEvent(Data().EventId);
}

bool WisdomChallengeHandler::IsLevelUnlocked() const {
    const int level = _links.playerLevel ? _links.playerLevel->Value() : 0;
    // The player qualifies one level below the configured number: with unlock_level 10, a value of
    // 9 is enough. Without a linked player level the value is 0, which passes only for an
    // unlock_level of 1 or less.
    return level >= _config.Value().unlock_level - 1;
}

bool WisdomChallengeHandler::CanBePlayed() const {
    if (!IsActive() || !IsLevelUnlocked() || !HasEvent() || State() != FeatureState::InProgress) return false;
    const WisdomPlayedChallenge* current = GetPlayedChallengeData();
    return current && current->HasAnyTileToCollect();
}

int WisdomChallengeHandler::TotalTilesCollected() const {
    int total = 0;
    for (const WisdomPlayedChallenge& played : Data().PlayedChallenges)
        total += played.TotalFound();
    return total;
}

int WisdomChallengeHandler::Duration() const {
    const WisdomChallengeEventData* event = EventConfig();
    return event ? event->duration_hours : 0;
}

bool WisdomChallengeHandler::TimerExpired() const {
    // A stopped timer counts as expired. The cooldown of 0 in SetState relies on this to go
    // straight on to the next event.
    return !_timer.IsRunning() || _timer.GetRemainingTime() <= 0;
}

const WisdomChallengeAssets* WisdomChallengeHandler::GetAssets(const std::string& id) const {
    for (const WisdomChallengeAssets& assets : _assets)
        if (assets.Id == id) return &assets;
    return nullptr;
}

std::string WisdomChallengeHandler::Localized(const std::string& key) const {
    return _links.localize ? _links.localize(key) : key;
}

std::string WisdomChallengeHandler::GetLocalizedTitle(const std::string& id) const {
    return id.empty() ? std::string() : Localized("wisdom_challenge_name_" + id);
}

std::string WisdomChallengeHandler::GetLocalizedDescription(const std::string& id) const {
    return id.empty() ? std::string() : Localized("wisdom_challenge_long_description_" + id);
}

std::string WisdomChallengeHandler::GetLocalizedShortDescription(const std::string& id) const {
    return id.empty() ? std::string() : Localized("wisdom_challenge_short_description_" + id);
}

const WisdomTile* WisdomChallengeHandler::GetTile(int id) const {
    const WisdomPlayedChallenge* current = GetPlayedChallengeData();
    if (!current || id < 0 || id >= static_cast<int>(current->tiles.size())) return nullptr;
    return &current->tiles[static_cast<size_t>(id)];
}

std::string WisdomChallengeHandler::GetNextEventId() const {
    for (const WisdomChallengeEventData& event : _config.Value().events) {
        // Events are taken in config order. One that already has a played record is passed over,
        // and StartChallenge creates that record, so an event that has been started is not picked
        // again. An event without pictures is passed over too.
        if (event.id.empty() || !HasAssets(event.id) || Data().Find(event.id)) continue;
        return event.id;
    }
    return {};
}

// --- boards ---

void WisdomChallengeHandler::OnGameStarted() {
    if (State() == FeatureState::Ended) SetState(FeatureState::Cooldown);
    BoardData* board = _links.activeBoard ? _links.activeBoard() : nullptr;
    if (!board) return;
    // A tile dealt for another event (the next one started at once after a cooldown of 0)
    // is no piece of the running one.
    const bool keep = State() == FeatureState::InProgress && Data().BoardEventId == Data().EventId;
    // The tile stays only if the running event dealt it. In any other case, such as during a
    // cooldown, the loop below turns it into an ordinary Dot 1.
    if (keep) return;
    for (TileData& tile : board->Tiles)
        if (tile.IsWisdomChallenge()) tile.Initialize(TileType::Dot, 1);
}

std::optional<TileDataSimplified> WisdomChallengeHandler::GetNextTile() {
    if (!CanBePlayed()) return std::nullopt;
    const WisdomPlayedChallenge* current = GetPlayedChallengeData();
    // Summed in 64 bits, with negative weights counted as 0, so that large configured weights
    // cannot overflow the total.
    int64_t total = 0;
    for (const WisdomTile& tile : current->tiles)
        total += std::max(0, tile.Weight);
    if (total <= 0) return std::nullopt;
    // The draw walks the weights, subtracting each until r reaches 0 or less. With weights 10, 10,
    // 1 and r = 12, r becomes 2, then -8, so piece 1 is chosen; r = 21 goes 11, 1, 0 and gives
    // piece 2. A piece of weight 0 cannot be chosen, since r is still above 0 when it is reached.
    // The cap keeps the cast to int and the + 1 in range.
    int64_t r = _random.Range(1, static_cast<int>(std::min<int64_t>(total, 1 << 30)) + 1);
    for (size_t i = 0; i < current->tiles.size(); ++i) {
        r -= std::max(0, current->tiles[i].Weight);
        if (r <= 0) {
            // Stored and saved with the draw, so that a board won later, even after a restart, can
            // still be matched to the event it was dealt for.
            _data.ValueRef().BoardEventId = Data().EventId;
            Save();
            return TileDataSimplified(TileType::WisdomChallenge, static_cast<int32_t>(i));
        }
    }
    return std::nullopt;
}

std::optional<int> WisdomChallengeHandler::OnGameCompleted(const BoardData& board) {
    if (!board.IsProgressionGame()) return std::nullopt;
    const TileData* tile = board.WisdomChallengeTile();
    if (!tile) return std::nullopt;
    // A board dealt during an earlier event, or with a value that names no piece, pays nothing.
    if (Data().BoardEventId != Data().EventId || !GetTile(tile->Value())) {
        Log::Info("Wisdom tile {} of event '{}' not collected in event '{}'", tile->Value(),
                  Data().BoardEventId, Data().EventId);
        return std::nullopt;
    }
    CollectTile(tile->Value());
    return tile->Value();
}

void WisdomChallengeHandler::CollectTile(int id) {
    WisdomPlayedChallenge* current = Current();
    if (!current || id < 0 || id >= static_cast<int>(current->tiles.size())) return;
    WisdomTile& tile = current->tiles[static_cast<size_t>(id)];
    // The type is decided and reported before the record changes, so the numbers sent describe the
    // state before this piece: the very first piece of an event goes out as "new" or "new_rare"
    // with a total of 0.
    const char* type = tile.IsCollected ? "duplicate" : tile.IsRare ? "new_rare" : "new";
    if (_links.sendPieceFound)
        _links.sendPieceFound(id, type, current->TotalFound(), current->WeightsPool(),
                              current->TotalLevelsPlayed());
    if (_links.analytics) _links.analytics->SendWayfarerMilestone("collect_ancestor_tiles");
    if (tile.IsCollected)
        ++current->duplicates;
    else
        tile.IsCollected = true;
    ++tile.Count;
    // Each find makes the same piece less likely. A piece that starts at weight 10 drops to 9,
    // while one that starts at 1 drops to 0 and is not drawn again. When all weights are 0,
    // CanBePlayed turns false and no more tiles are dealt.
    tile.Weight = std::max(0, tile.Weight - 1);
    // Runs before Save, so the last piece and the RewardsClaimed flag reach storage together.
    TryClaimRewards();
    Save();
    if (_links.analytics) _links.analytics->SendFtueEvent("collect_ancestors_tiles");
}

void WisdomChallengeHandler::TryClaimRewards() {
    WisdomPlayedChallenge* current = Current();
    if (!current || !current->IsCompleted() || current->RewardsClaimed) return;
    // This flag is what stops a second payout. The method does not save it, so a caller other than
    // CollectTile has to call Save afterwards.
    current->RewardsClaimed = true;
    if (_links.rewards)
        _links.rewards->SetRewards(RewardViewType::GiftBox, _config.Value().event_rewards, 2,
                                   WisdomChallengePlacements::Completed, "");
    if (_links.analytics) _links.analytics->SendWayfarerMilestone("ancestor_complete_scroll");
}

bool WisdomChallengeHandler::TryClaimDuplicateRewards() {
    WisdomPlayedChallenge* current = Current();
    const WisdomChallengeEventData* event = EventConfig();
    // Without a positive threshold there is no chest: not one on every duplicate.
    if (!current || !event || event->duplicates_for_reward <= 0) return false;
    if (current->duplicates < event->duplicates_for_reward) return false;
    // The count restarts at 0 and is saved before the chest opens, so one run of duplicates pays
    // once. Nothing is carried over: 6 duplicates against a threshold of 5 also leave 0.
    current->duplicates = 0;
    Save();
    if (_links.rewards)
        _links.rewards->ShowRewards(RewardViewType::Chest, _config.Value().duplicates_chest_rewards, 2,
                                    WisdomChallengePlacements::Duplicates, "");
    return true;
}

// --- state ---

void WisdomChallengeHandler::CheckState() {
    if (!IsActive()) return;
    if (_links.mainSystemsInitialized && !_links.mainSystemsInitialized()) return;
    const FeatureState state = State();
    const WisdomPlayedChallenge* current = GetPlayedChallengeData();
    if ((state == FeatureState::Locked && IsLevelUnlocked()) ||
        (state == FeatureState::InProgress && !HasAssets(Data().EventId))) {
        // Reached from InProgress as well, when the running event's pictures are gone. Asking for
        // the same state is deliberate: SetState notices the missing pictures and switches to the
        // next event.
        SetState(FeatureState::InProgress);
    } else if (TimerExpired() && state == FeatureState::InProgress) {
        SetState(FeatureState::Ended);
    } else if (TimerExpired() && state == FeatureState::Cooldown) {
        SetState(FeatureState::InProgress);
    } else if (state == FeatureState::InProgress && current && current->IsCompleted()) {
        // CollectTile does not call CheckState, so a completed event stays InProgress until the
        // next check, from the timer, the player level or a screen.
        SetState(FeatureState::Ended);
    }
}

void WisdomChallengeHandler::MoveToNextEvent() {
    WisdomChallengeData& data = _data.ValueRef();
    data.PreviousEventId = data.EventId;
    // Becomes empty when no event is left, which SetState then turns into Locked.
    data.EventId = GetNextEventId();
    RefreshAssets();
}

void WisdomChallengeHandler::RefreshAssets() {
    WisdomChallengeData& data = _data.ValueRef();
    // The trophy test matters for a save that holds only the id: the ids match, but the pictures
    // still have to be looked up. An unknown id ends up with a blank set.
    if (data.Assets.Id == data.EventId && (data.EventId.empty() || !data.Assets.Trophy.empty())) return;
    const WisdomChallengeAssets* assets = GetAssets(data.EventId);
    data.Assets = assets ? *assets : WisdomChallengeAssets{};
}

void WisdomChallengeHandler::StartChallenge(const WisdomChallengeEventData* event) {
    WisdomPlayedChallenge played;
    played.id = Data().EventId;
    const int rare = event ? event->rare_tiles_count : 0;
    const int weightRare = event ? event->weight_rare : 1;
    const int weightRegular = event ? event->weight_regular : 10;
    int owed = rare;
    for (int k = 0; k < WisdomPlayedChallenge::TilesCount; ++k) {
        const int left = WisdomPlayedChallenge::TilesCount - k;
        // Pieces turn rare by chance until the rare ones still owed fill all the places left; from
        // then on they are forced. With 3 owed and none given by piece 9, left is 3, so pieces 9,
        // 10 and 11 all become rare. The configured number is therefore a minimum.
        const bool isRare = owed >= left || _random.Value() > 0.5f;
        if (isRare) --owed;
        played.tiles.push_back({k, isRare ? weightRare : weightRegular, isRare, false, 0});
    }
    // Appending may move the whole list, so a pointer taken from Current() before this call must
    // be fetched again.
    _data.ValueRef().PlayedChallenges.push_back(std::move(played));
}

void WisdomChallengeHandler::SetState(FeatureState state) {
    const FeatureState was = State();
    // Worked out before the event changes, because MoveToNextEvent replaces the id it depends on.
    const bool assetsGone = was == FeatureState::InProgress && !HasAssets(Data().EventId);
    if ((state != FeatureState::Locked && was == FeatureState::Locked) ||
        (state == FeatureState::Cooldown && was == FeatureState::Ended) || assetsGone)
        MoveToNextEvent();
    // Without an event every requested state becomes Locked. A later CheckState tries again from
    // there, so events added to the config are picked up.
    if (Data().EventId.empty()) state = FeatureState::Locked;

    _data.ValueRef().State = static_cast<int>(state);
    switch (state) {
        case FeatureState::InProgress: {
            const WisdomChallengeEventData* event = EventConfig();
            if (!Current()) StartChallenge(event);
            // Current() cannot be null here: the event id is not empty, and StartChallenge has
            // just added a record if there was none.
            Current()->StartTime = LocalNow();
            if (_links.sendStarted) _links.sendStarted();
            const int64_t now = _timer.Now();
            // An event that is missing from the config gets a duration of 0, so its end equals its
            // start.
            _timer.SetStartAndEndTime(now, now + (event ? event->duration_hours : 0) * kHour);
            break;
        }
        case FeatureState::Ended: {
            if (WisdomPlayedChallenge* current = Current()) {
                // Set before sendEnded, because DurationHours subtracts StartTime from it and
                // drops the remainder: 7100 seconds count as 1 hour.
                current->EndTime = LocalNow();
                if (_links.sendEnded)
                    _links.sendEnded(current->IsCompleted() ? "completed" : "timeout", current->TotalFound(),
                                     current->DurationHours());
            }
            _timer.Stop();
            break;
        }
        case FeatureState::Locked:
            _timer.Stop();
            break;
        case FeatureState::Cooldown: {
            const int hours = _config.Value().cooldown_hours;
            if (hours != 0) {
                const int64_t now = _timer.Now();
                _timer.SetStartAndEndTime(now, now + static_cast<int64_t>(hours) * kHour);
            } else {
                // Saved first, since CheckState may return without a change, for example while the
                // feature is off. The stopped timer then counts as expired, CheckState starts the
                // event chosen above, and that nested SetState does its own save, hence the
                // return.
                Save();
                _timer.Stop();
                CheckState();
                return;
            }
            break;
        }
    }
    Save();
}

bool WisdomChallengeHandler::TryShowStartedPopup() {
    WisdomPlayedChallenge* current = Current();
    if (State() != FeatureState::InProgress || !current || current->StartPopupShown) return false;
    current->StartPopupShown = true;
    Save();
    _startState.Activate();
    return true;
}

bool WisdomChallengeHandler::TryShowEndedPopup() {
    for (WisdomPlayedChallenge& played : _data.ValueRef().PlayedChallenges) {
        // One call opens at most one popup, and further ended events wait for later calls. A
        // completed event is only marked as shown and passed over, so this popup announces just
        // those that ran out of time.
        if (!played.IsEnded() || played.EndPopupShown) continue;
        played.EndPopupShown = true;
        Save();
        if (played.IsCompleted()) continue;
        _endedPopupId = played.id;
        _endState.Activate();
        return true;
    }
    return false;
}

std::string WisdomChallengeHandler::EndedPopupEventId() const {
    // Opened from the home button while the event has ended: that event.
    if (State() == FeatureState::Ended) return Data().EventId;
    // _endedPopupId is not part of the saved record, so until a popup has been opened in this
    // session the previous event stands in.
    return _endedPopupId.empty() ? Data().PreviousEventId : _endedPopupId;
}

void WisdomChallengeHandler::OpenPendingRewards() {
    if (_links.rewards) _links.rewards->OnPopupClosed();
}

std::optional<ManagedLocalNotification> WisdomChallengeHandler::NextEventNotification() const {
    if (!IsActive() || !HasEvent()) return std::nullopt;
    const bool cooldown = State() == FeatureState::Cooldown;
    // In a cooldown EventId already names the coming event, since SetState moved on when the
    // cooldown began. While an event runs, the next one has to be looked up, and the full cooldown
    // is added to the time left: 7200 seconds plus 24 hours gives a delay of 93600.
    const std::string next = cooldown ? Data().EventId : GetNextEventId();
    if (next.empty()) return std::nullopt;
    const int64_t remaining = std::max<int64_t>(0, _timer.GetRemainingTime());
    ManagedLocalNotification notification;
    notification.delaySeconds =
        cooldown ? remaining : remaining + static_cast<int64_t>(_config.Value().cooldown_hours) * kHour;
    // Both texts name the event that is about to start.
    const std::string title = GetLocalizedTitle(next);
    notification.title =
        Localization::FormatIndexed(Localized("notification_wisdom_challenge_started_title"), {title});
    notification.message =
        Localization::FormatIndexed(Localized("notification_wisdom_challenge_started_message"), {title});
    return notification;
}

void WisdomChallengeHandler::Save() {
    _data.ForceSerialize();
    if (onDataSaved) onDataSaved();
}

}  // namespace mahjong
