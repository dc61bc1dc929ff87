#pragma once
// The adventure event: a timed event whose map is the steps of one adventure level
// progression, played in order. It keeps the saved progress, grants a reward every few
// steps and at the end of the map, and follows the clock: when an event ends its unplayed
// steps close, and after a pause the next event opens with fresh progress. Levels are
// started and rewards shown through the game's adventure gameplay.
#include <functional>
#include <optional>
#include <string>

#include "app/events/SimpleEvent.h"
#include "app/remote/RecordVariable_Configurable.h"
#include "base/Clock.h"
#include "features/adventure/AdventureEventConfig.h"
#include "features/adventure/IAdventuresGameplay.h"
#include "gameplay/flow/IAdventuresSystem.h"
#include "levels/LevelsRecords.h"

namespace mahjong {

using AdventureEventVariable_Configurable = RecordVariable_Configurable<AdventureEventConfig>;

enum class AdventureStepState { Done, Current, Locked, Unavailable };

class AdventuresSystem final : public IAdventuresSystem {
public:
    // The start source of adventure levels.
    static constexpr const char* Source = "adventure";
    // What the game plays when the content has no record.
    static AdventureEventConfig DefaultConfig();

    AdventuresSystem(const IClock& clock, Dispatcher& dispatcher, RemoteConfigSystem& remote,
                     const LevelsProgressionVariationsVariable_Configurable& progressions,
                     AdventureEventConfig contentDefault = DefaultConfig());

    void Enable() { _config.Enable(); }
    void SetGameplay(IAdventuresGameplay* gameplay) { _gameplay = gameplay; }
    // Analytics of the event: (name, parameters).
    std::function<void(const std::string&, EventParameters)> sendEvent;

    const AdventureEventConfig& Config() const { return _config.Value(); }
    const AdventureEventData& Data() const { return _data.Value(); }
    AdventureEventDataVariable& DataVariable() { return _data; }

    // Follows the clock: reports an event's end and opens the next one. Called every second
    // and whenever the progress is read after a jump of the clock.
    void Tick();

    AdventureEventWindow Window() const { return _config.Value().WindowAt(_clock.UtcNow()); }
    bool IsUnlocked(int playerLevel) const;
    // An event is open and its progression exists.
    bool IsRunning() const;
    // Until the running event ends, or else until the next one starts.
    int64_t SecondsLeft() const;

    AdventureProgressionData CurrentProgressionData() const override;
    bool HasUnclaimedRewards() const override { return !_data.Value().UnclaimedRewards.empty(); }

    // Steps of the current map; 0 when its progression is unknown.
    int StepCount() const;
    // The 1-based step to play next; beyond StepCount once the map is done.
    int CurrentStep() const { return _data.Value().StepsCompleted + 1; }
    bool IsMapCompleted() const { return StepCount() > 0 && _data.Value().StepsCompleted >= StepCount(); }
    AdventureStepState StepState(int step) const;
    // The step has a layout to deal: its progression entry lists levels or buckets.
    bool IsStepPlayable(int step) const;
    // A reward waits after this step (every few steps, and the last one).
    bool StepHasReward(int step) const;

    // Starts (or resumes) the current step; false, with nothing started, when the event is
    // closed, the map done or the step cannot be dealt.
    bool PlayCurrentStep();
    // An adventure level was won (the game's completed event on an adventure board).
    void OnLevelWon(int level, const std::string& progressionId);
    // An adventure level was started again on its layout (restart).
    void OnLevelRestarted(int level);
    // Shows the oldest earned reward through the game; false when none waits.
    bool ClaimNextReward();

    // Raised when another event opens (its progression, and so its collection, changes).
    SimpleEvent currentEventChanged;

private:
    const ProgressionData* Step(int step) const;
    void Send(const std::string& name, EventParameters parameters);

    const IClock& _clock;
    const LevelsProgressionVariationsVariable_Configurable& _progressions;
    AdventureEventVariable_Configurable _config;
    AdventureEventDataVariable _data;
    IAdventuresGameplay* _gameplay = nullptr;
};

}  // namespace mahjong
