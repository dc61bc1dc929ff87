#pragma once
// The harmony grove's views over HarmonyGroveHandler: the grove screen (screen "grove") with
// its pan-and-zoom camera, expansion views, clouds, labels and spend button ("spend"), the
// home screen's "grove" button, and the win screen's tiles bar. Buttons for scripts:
// "spend", "play", "back" (grove) and "grove" (home).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/conditions/Condition.h"
#include "base/Random.h"
#include "engine/Haptics.h"
#include "engine/KeyframeAnimation.h"
#include "engine/ParticleBurst.h"
#include "engine/Task.h"
#include "features/grove/HarmonyGroveHandler.h"
#include "features/grove/HarmonyGroveLayout.h"
#include "features/grove/HarmonyGroveSpender.h"
#include "features/rewards/RewardsHandler.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/hud/WinScreen.h"
#include "gameplay/input/MoveAndScale.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/screens/UIBehaviour_Home.h"

namespace mahjong {

namespace HarmonyGroveProcesses {
inline constexpr const char* SpendTiles = "spend_hg_tiles";
inline constexpr const char* ExpansionCompleted = "animate_harmony_grove_expansion_completed";
inline constexpr const char* AutoNextLevel = "start_next_level_automatically";
}  // namespace HarmonyGroveProcesses

// The Part's growth curves: the reveal amount of the picture (E1) and of its ground (E2) for
// a share u of the expansion built.
float HarmonyGroveErosionMain(float u);
float HarmonyGroveErosionTerrain(float u);
// The picture as far as it has grown: a pixel shows while its growth value / 255 is below
// amount; the rest is transparent. Sizes must match (else the picture is returned whole).
Image ComposeErosion(const Image& picture, const Image& erosion, float amount);

// One expansion in the grove: its cover, its growing picture and the no-connection sign.
class UIView_HarmonyGroveExpansion {
public:
    static constexpr int AmountSteps = 96;  // the reveal is rebuilt at most this many times

    UIView_HarmonyGroveExpansion(const HarmonyGroveExpansionLayout& layout, Assets& assets,
                                 const ShellArt& art);
    const Node::Ptr& Root() const { return _root; }
    const HarmonyGroveExpansionLayout& Layout() const { return _layout; }
    bool HasPicture() const { return _picture != nullptr; }
    void SetPicture(ExpansionPicturePtr picture);
    // u: the handler's unlock value; covered: the cover shows; offline: no picture can come.
    void Show(float u, bool covered, bool pictureWanted, bool offline);
    const SpriteNode::Ptr& PictureNode() const { return _pictureNode; }
    // Draws the picture revealed up to amount (0 to 1), as the fill of a completion does.
    void ShowAmount(float amount);
    // A completed expansion breathes ("Idle"); a tap on it hops ("Idle_Special").
    void Animate(bool completed, float dt);
    void PlaySpecial();
    std::string Animation() const { return _animator.Current(); }
    // The amount the picture was last drawn at (-1 before any).
    float DrawnAmount() const { return _drawnAmount; }

private:
    HarmonyGroveExpansionLayout _layout;
    Node::Ptr _root;
    SpriteNode::Ptr _cover;
    SpriteNode::Ptr _pictureNode;
    UILabel::Ptr _offline;
    ExpansionPicturePtr _picture;
    std::map<int, std::shared_ptr<Texture>> _reveals;
    float _drawnAmount = -1;
    KeyframeAnimator _animator;
    bool _idle = false;
};

class UIBehaviour_HarmonyGrove final : public ShellScreen {
public:
    struct Wiring {
        HarmonyGroveHandler& handler;
        const HarmonyGroveLayout& layout;
        RewardsHandler& rewards;
        GameplayManager& gameFlow;
        InputsHandler& inputs;
        IHaptics& haptics;
        UIStateBase& homeState;
        UIStateBase* adventureState = nullptr;
        const Reachability* reachability = nullptr;
    };
    UIBehaviour_HarmonyGrove(ScreenHost& host, UIStateBase& state, Wiring wiring);
    // Where the play button leads in adventure mode (the adventure map).
    void SetAdventureState(UIStateBase* state) { _w.adventureState = state; }

    // The camera over the grove world (world units).
    const camera::CameraState& Camera() const { return _camera; }
    HarmonyGroveSpender& Spender() { return _spender; }
    bool SpendShown() const;
    void OnAllTilesSpent();
    void CenterOn(const std::string& id, float seconds);
    // Eases the camera's half height to size (clamped to its limits).
    void ZoomTo(float size, float seconds) { _mover.DoCameraZoomUnNormalized(size, seconds, 0); }

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;
    void OnLayout(const Scene& scene) override;
    void Update() override;

private:
    void ReloadButtons();
    void ReloadViews();
    void FetchPictures();
    void OnExpansionCompleted();
    void OnExpansionUpgraded(const std::string& id);
    Task<> PlayCompletion(std::string id);
    Task<> AutoNextLevel();
    void EmitParticles(int count);
    void Burst(const std::vector<std::string>& sprites, int count, Vec3 at, float size);
    void ApplyCamera();
    UIView_HarmonyGroveExpansion* View(const std::string& id);
    Vec3 WorldToContent(float x, float y) const;

    Wiring _w;
    HarmonyGroveSpender _spender;
    camera::MoveAndScale _mover;
    camera::CameraState _camera;
    camera::Vec2 _cameraFrom, _cameraTo;
    // Where the view is drawn: the camera kept inside the world.
    camera::Vec2 _shownPosition;
    float _cameraMoveLeft = 0, _cameraMoveTotal = 0;

    SpriteNode::Ptr _backdrop;
    Node::Ptr _world;
    Node::Ptr _content;
    std::vector<SpriteNode::Ptr> _terrains;
    std::map<int, SpriteNode::Ptr> _clouds;
    std::map<int, bool> _cloudsShown;
    std::vector<std::unique_ptr<UIView_HarmonyGroveExpansion>> _views;
    SpriteNode::Ptr _darken;
    Node::Ptr _effects;
    Node::Ptr _percentPlate;
    UILabel::Ptr _percent;
    Node::Ptr _ribbon;
    UILabel::Ptr _ribbonText;
    UIButton::Ptr _spend;
    UILabel::Ptr _spendTitle;
    UILabel::Ptr _spendCount;
    UIButton::Ptr _play;
    UIButton::Ptr _back;
    Node::Ptr _bubble;
    UILabel::Ptr _tilesLabel;
    std::vector<Subscription> _subscriptions;
    Task<> _completion;
    Task<> _autoNext;
    Task<> _pulse;
    bool _wasPressed = false;
    bool _completedSinceReward = false;
    bool _awaitingRewardClose = false;
    bool _spendHidden = false;
    float _spendHiddenLeft = 0;
    float _pulseTime = 0;
    bool _dragged = false;
    // A touch that began on the screen before (the tap that opened the grove) is not a pan.
    bool _waitForLift = false;
    // The expansion the camera was last sent to; the ribbon names it until the player pans.
    std::string _focusId;
    Vec2 _pressAt;
    DefaultRandom _random{20260101};
    std::vector<ParticleBurst::Ptr> _bursts;
    std::vector<std::unique_ptr<KeyframeAnimation>> _animations;
    SpriteNode::Ptr _glow;
    // Spend bursts waiting for their beat: seconds left and particles.
    std::vector<std::pair<float, int>> _pendingBursts;
    std::string _filling;  // the expansion whose completion fill is playing
};

// Home's "grove" button while home is shown: hidden while the grove is off, the locked look
// below its level, else the current expansion's name and share.
class UIButton_HarmonyGrove final : public ShellScreen {
public:
    UIButton_HarmonyGrove(ScreenHost& host, UIStateBase& homeState, UIBehaviour_Home& home,
                          HarmonyGroveHandler& handler, IHaptics& haptics, IntVariable& playerLevel);
    bool Unlocked() const;
    void OnClicked();
    // Valid on the player's first game: only then does level 0 keep the button locked.
    void SetFirstGameCondition(const Condition* firstGame) { _firstGame = firstGame; }

protected:
    void Build() override;
    void Update() override;

private:
    UIBehaviour_Home& _home;
    HarmonyGroveHandler& _handler;
    IHaptics& _haptics;
    IntVariable& _playerLevel;
    const Condition* _firstGame = nullptr;
    UIButton::Ptr _button;
    UILabel::Ptr _caption;
    UILabel::Ptr _title;
};

// The win screen's grove tiles: the level's tiles and the bar of tiles owned over the next
// upgrade, counting up as the tiles arrive.
class UIView_HarmonyGroveProgress final : public ShellScreen {
public:
    UIView_HarmonyGroveProgress(ScreenHost& host, UIStateBase& winState, HarmonyGroveHandler& handler,
                                const WinScreen& win, BoardManager& boardManager);
    // The bar's fill for tiles owned over tiles required.
    static float Fill(int tiles, int required);
    int ShownTiles() const { return static_cast<int>(_shown); }

protected:
    void Build() override;
    void Activated() override;
    void Update() override;

private:
    HarmonyGroveHandler& _handler;
    const WinScreen& _win;
    BoardManager& _boardManager;
    Node::Ptr _root;
    UILabel::Ptr _levelTiles;
    SpriteNode::Ptr _fill;
    UILabel::Ptr _barText;
    Node::Ptr _gift;
    float _shown = 0;
    int _target = 0;
    int _multiplier = 1;
    float _rate = 0;
};

struct HarmonyGroveScreens {
    struct Wiring {
        ScreenHost& host;
        GameplayCore& core;
        BoardManager& boardManager;
        GameplayManager& gameFlow;
        HarmonyGroveHandler& handler;
        const HarmonyGroveLayout& layout;
        RewardsHandler& rewards;
        UIBehaviour_Home& home;
        IHaptics& haptics;
        const WinScreen& win;
        const Reachability* reachability;
    };
    explicit HarmonyGroveScreens(Wiring w);

    UIState groveState;
    UIBehaviour_HarmonyGrove grove;
    UIButton_HarmonyGrove homeButton;
    UIView_HarmonyGroveProgress tilesBar;
};

}  // namespace mahjong
