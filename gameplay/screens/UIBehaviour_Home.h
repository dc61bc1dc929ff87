#pragma once
// The home screen: the chosen theme's background, breathing slowly with motes drifting up
// through it, the game's title, the play button with the level the player is on, and a top
// bar with the settings and themes buttons and the feature buttons ("daily", "grove",
// "wisdom", "adventure"), each hidden until its feature shows it.
#include <memory>

#include "engine/Haptics.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/shell/IShellGameFlow.h"
#include "gameplay/shell/MainStateInitializer.h"
#include "gameplay/themes/UIView_ThemeBackground.h"

namespace mahjong {

class UIBehaviour_Home final : public ShellScreen {
public:
    // The start source of the play button.
    static constexpr const char* PlaySource = "home";

    struct Wiring {
        MainStateInitializer& mainStateInitializer;
        IShellGameFlow& gameFlow;
        IAnalyticsHandler& analyticsHandler;
        IHaptics& haptics;
        ThemesHandler& themesHandler;
        IntVariable& playerLevelVariable;
        IntVariable& playerDisplayedLevelVariable;
        UIStateBase& settingsState;
        UIStateBase& themesState;
    };
    static constexpr const char* FeatureNames[] = {"daily", "grove", "wisdom", "adventure"};

    UIBehaviour_Home(ScreenHost& host, UIStateBase& state, Wiring wiring);

    // Where feature buttons go: a row along the top bar, from the left.
    // The centres of `count` shown feature buttons, relative to the first: a row as long as
    // `rowRight` (the farthest centre that keeps clear of the buttons on the right), then a
    // column down under the first.
    static std::vector<Vec2> FeatureSlots(int count, float rowRight);
    const Node::Ptr& FeatureButtons() const { return _featureButtons; }
    const Node::Ptr& TopBar() const { return _topBar; }
    const UIButton::Ptr& PlayButton() const { return _play; }
    // A feature's button (hidden until the feature shows it and sets its onClick); null for
    // a name not in FeatureNames.
    UIButton::Ptr FeatureButton(const std::string& name) const;

    void OnPlayClicked();

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;
    void OnLayout(const Scene& scene) override;
    void Update() override;

private:
    void PlaceFeatureButtons(const Scene& scene);

    Wiring _w;
    SpriteNode::Ptr _background;
    CoverFit _cover;
    std::unique_ptr<UIView_ThemeBackgroundImage> _backgroundView;
    Node::Ptr _topBar;
    Node::Ptr _featureButtons;
    std::unique_ptr<ShadowedText> _title;
    UILabel::Ptr _subtitle;
    UIButton::Ptr _play;
    std::vector<UIButton::Ptr> _features;
    struct Mote {
        SpriteNode::Ptr node;
        float x = 0, y = 0, speed = 0, sway = 0, phase = 0;
    };
    Node::Ptr _motesRoot;
    std::vector<Mote> _motes;
    float _time = 0;
    Subscription _levelSubscription;
};

}  // namespace mahjong
