#pragma once
// The views of the screens around the board, on the shell's screen host: the gameplay
// overlay (top bar, restart, power-up bar, tutorial panel), the no-moves popup and the win
// screen. Each reads its model every frame while shown; buttons are registered by name
// for scripts: "pause", "hint", "undo", "shuffle", "bomb", "restart", "next", "close", "buy".
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "gameplay/hud/HudContext.h"
#include "gameplay/screens/ShellScreen.h"

namespace mahjong {

class HudGameplayScreen final : public ShellScreen {
public:
    HudGameplayScreen(ScreenHost& host, GameplayCore& core, HudContext& hud, PowerUpsContext& powerUps,
                      UIStateBase& pauseState);
    // The level text's opacity: it fades out while a wisdom piece is in the bar's slot.
    float LevelAlpha() const { return _levelAlpha; }
    const UILabel& LevelLabel() const { return *_level; }
    bool PairsShown() const { return _pairs->Visible(); }

protected:
    void Build() override;
    void Relabel() override;
    void Update() override;

private:
    void PlaceTutorialPanel(bool overTopBar);

    struct BarButton {
        UIButton::Ptr button;
        UILabel::Ptr counter;
        Node::Ptr counterBadge;
        Node::Ptr adBadge;
        UILabel::Ptr adText;
        Node::Ptr adIcon;
        SpriteNode::Ptr shine;
        int shakes = 0;
        int pulses = 0;
        int count = -1;
        Subscription used;
    };
    void Shine(BarButton& entry, float holdSeconds);
    void Pulse(BarButton& entry);

    HudContext& _hud;
    PowerUpsContext& _powerUps;
    UIStateBase& _pauseState;
    UILabel::Ptr _level;
    UILabel::Ptr _pairs;
    UILabel::Ptr _pairsCaption;
    UILabel::Ptr _dailyProgress;
    float _levelAlpha = 1;
    Node::Ptr _topBar;
    Node::Ptr _powerUpsBar;
    Node::Ptr _banner;
    SpriteNode::Ptr _bannerPlate;
    UILabel::Ptr _bannerLabel;
    float _bannerRoom = 0;
    UIButton::Ptr _restart;
    Node::Ptr _tutorialPanel;
    UILabel::Ptr _tutorialText;
    bool _panelOverTopBar = false;
    std::map<PowerUps, BarButton> _bar;
};

class HudNoMovesScreen final : public ShellScreen {
public:
    HudNoMovesScreen(ScreenHost& host, GameplayCore& core, HudContext& hud, PowerUpsContext& powerUps);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;
    void Update() override;

private:
    void Layout();

    UISystem& _uiSystem;
    HudContext& _hud;
    PowerUpsContext& _powerUps;
    SpriteNode::Ptr _dim;
    Node::Ptr _holder;
    bool _atTop = false;
    float _cardHeight = 0;
    Node::Ptr _panel;
    Node::Ptr _icon;
    Node::Ptr _iconMark;
    std::pair<std::string, std::string> _labelledFor;
    UILabel::Ptr _title;
    UILabel::Ptr _description;
    UIButton::Ptr _shuffle;
    UIButton::Ptr _thawShuffle;
    UIButton::Ptr _bomb;
    UIButton::Ptr _buy;
    UIButton::Ptr _restart;
    UIButton::Ptr _close;
};

class HudWinScreen final : public ShellScreen {
public:
    HudWinScreen(ScreenHost& host, GameplayCore& core, HudContext& hud);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;
    void Update() override;

private:
    struct Confetto {
        SpriteNode::Ptr node;
        Vec2 position;
        Vec2 velocity;
        float angle = 0;
        float spin = 0;
    };
    Node::Ptr MakeOrnament(int side) const;
    // The look of one step of the sequence: tweened, or in its final state at once.
    void PlayStep(WinScreen::Step step, bool atOnce);
    void UpdateBursts(float dt);

    HudContext& _hud;
    IntVariable& _playerLevel;
    UIButton::Ptr _hurry;
    Node::Ptr _confettiRoot;
    std::vector<Confetto> _confetti;
    float _burstSeconds = -1;
    Node::Ptr _ribbonRoot;
    Node::Ptr _ribbon;
    std::vector<Node::Ptr> _ornaments;
    Node::Ptr _quoteCard;
    Node::Ptr _badgeRoot;
    Node::Ptr _badge;
    UILabel::Ptr _badgeLabel;
    UILabel::Ptr _badgeNumber;
    int _wonLevel = 1;
    DefaultRandom _random;
    WinScreen::Step _shownStep = WinScreen::Step::Idle;
    UILabel::Ptr _title;
    UILabel::Ptr _quote;
    UIButton::Ptr _next;
    UIButton::Ptr _multiply;
    Node::Ptr _progressBar;
    SpriteNode::Ptr _progressFill;
    UILabel::Ptr _progressText;
    std::pair<int, int> _progressShown{-1, -1};
    // What the labels and the next button's form were last made for.
    std::tuple<WinScreen::NextButton, bool, int> _labelled{WinScreen::NextButton::Play, true, 0};
};

// The three views, built on a host: `HudViews views(host, core, hud, powerUps, pauseState);`
// before host.Enable(); the gameplay screen's pause button opens pauseState.
struct HudViews {
    HudViews(ScreenHost& host, GameplayCore& core, HudContext& hud, PowerUpsContext& powerUps,
             UIStateBase& pauseState)
        : gameplay(host, core, hud, powerUps, pauseState),
          noMoves(host, core, hud, powerUps),
          win(host, core, hud) {
        host.Add(gameplay);
        host.Add(noMoves);
        host.Add(win);
    }
    HudGameplayScreen gameplay;
    HudNoMovesScreen noMoves;
    HudWinScreen win;
};

}  // namespace mahjong
