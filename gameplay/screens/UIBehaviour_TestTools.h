#pragma once
// The test tools, for test devices only (opened from the version label): an attribution
// picker with a restart as a new player, a level browser (catalogue id, difficulty and
// seed), the in-game level overlay switch and win-now. Developer texts, not localized.
#include <string>
#include <vector>

#include "app/config/RemoteRecords.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/shell/IShellGameFlow.h"
#include "gameplay/shell/PlayerDataHandler.h"

namespace mahjong {

class UIBehaviour_TestTools final : public ShellScreen {
public:
    struct Wiring {
        PlayerDataHandler& playerDataHandler;
        const DebugMenuDataVariable_Configurable& debugMenuConfig;
        IShellGameFlow& gameFlow;
        BoolVariable& levelOverlayVariable;
    };

    UIBehaviour_TestTools(ScreenHost& host, UIStateBase& state, Wiring wiring);

    // The picker's lists: the cached attribution's value first, then the record's.
    std::vector<std::string> Networks() const;
    std::vector<std::string> Campaigns() const;

    // The level browser's choice.
    const std::string& LevelId() const { return _levelId; }
    LevelDifficulty Difficulty() const { return _difficulty; }
    int Seed() const { return _seed; }

    void StepNetwork(int step);
    void StepCampaign(int step);
    void StepLevel(bool next);
    void StepDifficulty(int step);
    void StepSeed(int step);
    void PlayLevel();
    void WinNow();
    // A tool of a feature built above the shell (ad-free days, offers), in a row of small
    // buttons under the others. Add before the screen is built.
    void AddFeatureAction(std::string name, std::string label, std::function<void()> action) {
        _featureActions.push_back({std::move(name), std::move(label), std::move(action)});
    }

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;

private:
    struct Stepper {
        UILabel::Ptr value;
    };
    Stepper AddStepper(Node& parent, float y, const std::string& name, const std::string& label,
                       std::function<void(int)> step);
    UIButton::Ptr AddAction(Node& parent, float y, const std::string& name, const std::string& label,
                            Color color, std::function<void()> action);
    void ApplyAttribution();
    void Refresh();

    struct FeatureAction {
        std::string name;
        std::string label;
        std::function<void()> action;
    };

    Wiring _w;
    std::vector<FeatureAction> _featureActions;
    UIPopup::Ptr _view;
    Stepper _network, _campaign, _level, _difficultyRow, _seedRow;
    UIToggle::Ptr _overlay;
    size_t _networkIndex = 0;
    size_t _campaignIndex = 0;
    std::string _levelId;
    LevelDifficulty _difficulty = LevelDifficulty::Unknown;
    int _seed = -1;
};

}  // namespace mahjong
