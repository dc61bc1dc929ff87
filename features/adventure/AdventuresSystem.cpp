/*
 * Turns the clock into the life of an event and the player's path through its map. The config and
 * the current time give a window, and the window's index picks the progression whose entries are
 * the steps. Tick brings the saved progress in line with that window, so PlayCurrentStep and
 * OnLevelWon call it before they judge a step. A win advances the saved count and may queue a
 * reward, which ClaimNextReward later hands to the gameplay given to SetGameplay.
 */
#include "features/adventure/AdventuresSystem.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

AdventureEventConfig AdventuresSystem::DefaultConfig() {
    AdventureEventConfig config;
    config.enabled = true;
    config.unlock_level = 1;
    config.first_start = 1767225600;  // 2026-01-01 00:00 UTC
    config.duration_seconds = 7 * 86400;
    config.pause_seconds = 86400;
    config.progressions = {"adventure_classic"};
    config.reward_every_steps = 3;
    return config;
}

// The clock and the progressions are held by reference, so both must outlive this object.
AdventuresSystem::AdventuresSystem(const IClock& clock, Dispatcher& dispatcher, RemoteConfigSystem& remote,
                                   const LevelsProgressionVariationsVariable_Configurable& progressions,
                                   AdventureEventConfig contentDefault)
    : _clock(clock),
      _progressions(progressions),
      _config(dispatcher, remote, AdventureKeys::Config, std::move(contentDefault)),
      _data(dispatcher, AdventureKeys::Data) {}

// Calling an empty std::function throws, so events are dropped while sendEvent is unset.
void AdventuresSystem::Send(const std::string& name, EventParameters parameters) {
    if (sendEvent) sendEvent(name, std::move(parameters));
}

void AdventuresSystem::Tick() {
    if (!_config.Value().enabled) return;
    const AdventureEventWindow window = Window();
    AdventureEventData& data = _data.ValueRef();
    // Both blocks below may run in one call: with progress in event 4 and the clock in event 5,
    // the end of 4 is reported and then 5 opens. EndReported stays set until an event opens, so
    // later ticks don't report the same end again.
    bool changed = false;
    // The event the progress belongs to is over: its unplayed steps close.
    if (data.EventIndex >= 0 && !data.EndReported && (window.index != data.EventIndex || !window.running)) {
        data.EndReported = true;
        changed = true;
        Send("adventure_ended", {{"event_id", data.EventIndex},
                                 {"progression_id", _config.Value().ProgressionIdOf(data.EventIndex)},
                                 {"steps_completed", data.StepsCompleted}});
    }
    const bool opened = window.running && window.index != data.EventIndex;
    if (opened) {
        // Rewards earned in the last event are the player's still.
        data.EventIndex = window.index;
        data.StepsCompleted = 0;
        data.EndReported = false;
        changed = true;
        const std::string progressionId = _config.Value().ProgressionIdOf(window.index);
        if (!_progressions.Value().GetData(progressionId))
            Log::Warning(
                "Adventure event {} names the unknown level progression \"{}\"; its map stays closed",
                window.index, progressionId);
        Send("adventure_started", {{"event_id", window.index}, {"progression_id", progressionId}});
    }
    if (changed) _data.ForceSerialize();
    // Raised after the save, so listeners find the new event's progress already in place.
    if (opened) currentEventChanged.Invoke();
}

bool AdventuresSystem::IsUnlocked(int playerLevel) const {
    // The + 1 lets playerLevel 4 pass an unlock_level of 5; widening to 64 bits first keeps it
    // from overflowing at the largest int.
    return _config.Value().enabled && int64_t{playerLevel} + 1 >= _config.Value().unlock_level;
}

bool AdventuresSystem::IsRunning() const {
    if (!_config.Value().enabled || !Window().running) return false;
    return _progressions.Value().GetData(CurrentProgressionData().id) != nullptr;
}

int64_t AdventuresSystem::SecondsLeft() const {
    const AdventureEventWindow window = Window();
    const int64_t now = _clock.UtcNow();
    // Window() and this method each read the clock, so the end may pass between the two reads; the
    // floor of 0 keeps the countdown from going negative.
    return std::max<int64_t>(0, (window.running ? window.end : window.nextStart) - now);
}

AdventureProgressionData AdventuresSystem::CurrentProgressionData() const {
    // Before the first event, the first event's progression.
    return {_config.Value().ProgressionIdOf(std::max<int64_t>(0, Window().index))};
}

int AdventuresSystem::StepCount() const {
    const LevelsProgressionData* progression = _progressions.Value().GetData(CurrentProgressionData().id);
    if (!progression) return 0;
    const int entries =
        static_cast<int>(progression->onboarding.size() + progression->after_onboarding.size());
    // A positive setting can shorten the map but not lengthen it: with 30 entries, 12 gives 12
    // steps and 50 gives 30, while 0 takes all 30.
    const int steps = _config.Value().steps;
    return steps > 0 ? std::min(steps, entries) : entries;
}

const ProgressionData* AdventuresSystem::Step(int step) const {
    const LevelsProgressionData* progression = _progressions.Value().GetData(CurrentProgressionData().id);
    return progression ? progression->GetProgressionData(step) : nullptr;
}

bool AdventuresSystem::IsStepPlayable(int step) const {
    // The range is checked before the look-up, so a step cut off by the steps setting is refused
    // even if the progression has an entry for it.
    const ProgressionData* entry = step >= 1 && step <= StepCount() ? Step(step) : nullptr;
    return entry && (!entry->levels.empty() || !entry->buckets.empty());
}

AdventureStepState AdventuresSystem::StepState(int step) const {
    // Won steps stay Done whatever the config now says of them. With 4 completed, steps 1 to 4 are
    // Done, 5 is Current and later playable ones are Locked; while no event runs, 5 is Locked too.
    if (step <= _data.Value().StepsCompleted) return AdventureStepState::Done;
    if (!IsStepPlayable(step)) return AdventureStepState::Unavailable;
    if (step == CurrentStep() && IsRunning()) return AdventureStepState::Current;
    return AdventureStepState::Locked;
}

bool AdventuresSystem::StepHasReward(int step) const {
    const AdventureEventConfig& config = _config.Value();
    // The last step answers to final_rewards alone. With 10 steps and a reward every 3, steps 3,
    // 6, 9 and 10 have one when both reward lists are filled.
    if (step == StepCount()) return !config.final_rewards.itemEntries.empty();
    // The > 0 test must stay ahead of the remainder, since % by zero is undefined.
    return config.reward_every_steps > 0 && step % config.reward_every_steps == 0 &&
           !config.step_rewards.itemEntries.empty();
}

bool AdventuresSystem::PlayCurrentStep() {
    Tick();
    if (!_gameplay || !IsRunning() || IsMapCompleted()) return false;
    const int step = CurrentStep();
    if (!IsStepPlayable(step)) {
        Log::Warning("Adventure step {} of \"{}\" lists neither levels nor buckets; it is not started", step,
                     CurrentProgressionData().id);
        return false;
    }
    EventParameters parameters{{"event_id", _data.Value().EventIndex}, {"step", step}};
    for (EventParameter& extra : _gameplay->AdventureLevelStartParameters())
        parameters.push_back(std::move(extra));
    Send("adventure_level_start", std::move(parameters));
    _gameplay->StartLevel(step, CurrentProgressionData());
    return true;
}

void AdventuresSystem::OnLevelWon(int level, const std::string& progressionId) {
    Tick();
    // A level of a closed event, another map or a step already won earns nothing more.
    if (!IsRunning() || progressionId != CurrentProgressionData().id || level != CurrentStep() ||
        IsMapCompleted())
        return;
    AdventureEventData& data = _data.ValueRef();
    // The checks above let through only the step after the last one won, so this advances by one
    // and a second report of the same win is dropped.
    data.StepsCompleted = level;
    if (StepHasReward(level)) {
        const AdventureEventConfig& config = _config.Value();
        data.UnclaimedRewards.push_back(level == StepCount() ? config.final_rewards : config.step_rewards);
    }
    // The step and its reward go into one save, so the step isn't stored without what it earned.
    _data.ForceSerialize();
    EventParameters parameters{{"event_id", data.EventIndex}, {"step", level}};
    if (_gameplay)
        for (EventParameter& extra : _gameplay->AdventureLevelEndParameters())
            parameters.push_back(std::move(extra));
    Send("adventure_level_win", std::move(parameters));
}

void AdventuresSystem::OnLevelRestarted(int level) {
    EventParameters parameters{{"event_id", _data.Value().EventIndex}, {"step", level}};
    if (_gameplay)
        for (EventParameter& extra : _gameplay->AdventureLevelRestartParameters())
            parameters.push_back(std::move(extra));
    Send("adventure_level_restart", std::move(parameters));
}

bool AdventuresSystem::ClaimNextReward() {
    if (!_gameplay || !HasUnclaimedRewards()) return false;
    AdventureEventData& data = _data.ValueRef();
    // This must be a copy: the erase below destroys the front element, and a reference to it would
    // dangle.
    const ItemEntryArray rewards = data.UnclaimedRewards.front();
    data.UnclaimedRewards.erase(data.UnclaimedRewards.begin());
    _data.ForceSerialize();
    // The rewards popup keeps them pending (and saved) until they are claimed.
    _gameplay->ReceiveRewards(rewards);
    return true;
}

}  // namespace mahjong
