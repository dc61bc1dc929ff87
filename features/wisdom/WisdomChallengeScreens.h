#pragma once
// The wisdom challenge's views over WisdomChallengeHandler: the home button, the event
// screen, the started and ended popups, the trophy collection with its info popup and the
// completion sequence, the piece message on the board, and the win screen's result area.
// Buttons for scripts: "wisdom" (home), "collection" (event screen), "close" (popups and
// the first-piece presentation), "event_0".. (collection items) and "back".
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Random.h"
#include "engine/Haptics.h"
#include "engine/KeyframeAnimation.h"
#include "engine/ParticleBurst.h"
#include "engine/Task.h"
#include "features/wisdom/WisdomChallengeHandler.h"
#include "gameplay/flow/GameplayContext.h"
#include "gameplay/hud/GameplayTopBar.h"
#include "gameplay/hud/WinScreen.h"
#include "gameplay/screens/ShellPage.h"
#include "gameplay/screens/ShellScreen.h"
#include "gameplay/screens/UIBehaviour_Home.h"

namespace mahjong {

class UIView_WisdomCollectionInfo;

// A trophy cut into its twelve pieces, four by three; uncollected pieces stay covered.
class UIView_WisdomProgressView {
public:
    // The trophies, their grey copies and the chest: drawn only by the wisdom screens.
    static constexpr const char* Atlas = "wisdom/wisdom";
    // The light and dark icons and the first piece's glow, star and sparkle, drawn on home and
    // the board while an event runs; the pieces, drawn by the win screen's card too. Each a
    // small atlas, so the large one stays out of memory outside the wisdom screens.
    static constexpr const char* IconAtlas = "wisdom/wisdom_icons";
    static constexpr const char* PieceAtlas = "wisdom/wisdom_pieces";
    static constexpr int Columns = 4;
    static constexpr int Rows = 3;

    UIView_WisdomProgressView(Assets& assets, const ShellArt& art, float width);
    const Node::Ptr& Root() const { return _root; }
    // highlight: a piece to mark (the one just found), or -1.
    void Show(const std::string& eventId, const WisdomPlayedChallenge* played, int highlight = -1);

private:
    Assets& _assets;
    Node::Ptr _root;
    // One UIView_WisdomProgressItem per piece: the piece's picture and its cover.
    std::array<SpriteNode::Ptr, 12> _pieces;
    std::array<SpriteNode::Ptr, 12> _covers;
    SpriteNode::Ptr _mark;
    float _cell;
};

// Home's "wisdom" button.
class UIButton_WisdomChallenge final : public ShellScreen {
public:
    UIButton_WisdomChallenge(ScreenHost& host, UIStateBase& homeState, UIBehaviour_Home& home,
                             WisdomChallengeHandler& handler, IHaptics& haptics);
    void OnClicked();

protected:
    void Build() override;
    void Activated() override;
    void Update() override;

private:
    UIBehaviour_Home& _home;
    WisdomChallengeHandler& _handler;
    IHaptics& _haptics;
    UIButton::Ptr _button;
    UILabel::Ptr _caption;
    SpriteNode::Ptr _icon;
    std::array<Node::Ptr, 12> _markers;
    Vec3 _rest;
    bool _placed = false;
};

// The event screen: title, short description, the time left and the pieces found.
class UIBehaviour_WisdomChallenge final : public ShellPage {
public:
    UIBehaviour_WisdomChallenge(ScreenHost& host, WisdomChallengeHandler& handler, ThemesHandler& themes);

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override { PageDeactivated(); }
    void Relabel() override;
    void Update() override;

private:
    WisdomChallengeHandler& _handler;
    UILabel::Ptr _name;
    UILabel::Ptr _description;
    UILabel::Ptr _timer;
    UILabel::Ptr _found;
    std::unique_ptr<UIView_WisdomProgressView> _progress;
    UIButton::Ptr _collection;
};

// A card popup with a title, a text and a close button (started, ended).
class UIView_WisdomPopup : public ShellScreen {
public:
    UIView_WisdomPopup(ScreenHost& host, UIStateBase& state, WisdomChallengeHandler& handler,
                       IHaptics& haptics, bool started);
    void OnClose();

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    WisdomChallengeHandler& _handler;
    IHaptics& _haptics;
    bool _started;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _text;
    SpriteNode::Ptr _trophy;
    UIButton::Ptr _close;
    Task<> _info;
};

// The collection: one item per configured event, in config order.
class UIBehaviour_WisdomChallengeCollection final : public ShellPage {
public:
    UIBehaviour_WisdomChallengeCollection(ScreenHost& host, WisdomChallengeHandler& handler,
                                          ThemesHandler& themes);

    enum class ItemLook { Hidden, Locked, Current, Finished };
    // The look of an event's item.
    static ItemLook LookOf(const WisdomChallengeHandler& handler, const std::string& id);
    // The completion sequence of an event: the collection opens on its item, the info popup
    // shows the trophy and the event's rewards popup follows.
    void PlayCompletion(const std::string& id);
    bool CompletionRunning() const { return !_completion.IsDone(); }
    // The texts shown on the items, for tests: "" for hidden items.
    std::vector<std::string> ItemCounters() const;
    // The trophy sprite shown on each item, for tests.
    std::vector<std::string> ItemTrophies() const;
    float ItemAlpha(size_t index) const { return index < _items.size() ? _items[index].root->Alpha() : 0; }
    // Where the trophy flights go.
    UIView_WisdomCollectionInfo* info = nullptr;

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    struct Item {
        std::string id;
        Node::Ptr root;
        Vec3 rest;  // where the list put it
        UIButton::Ptr button;
        SpriteNode::Ptr trophy;
        SpriteNode::Ptr icon;
        UILabel::Ptr counter;
        UILabel::Ptr name;
    };
    void Rebuild();
    Task<> Completion(std::string id);
    Item* Find(const std::string& id);
    // The items rise into place and fade in one after another, from the top.
    void PlayScrollFade();

    WisdomChallengeHandler& _handler;
    UIScrollList::Ptr _list;
    std::vector<Item> _items;
    Task<> _completion;
    UIButton::Ptr _pulsing;
};

// The info popup of one event; opens whenever the handler's info id is set.
class UIView_WisdomCollectionInfo final : public ShellScreen {
public:
    UIView_WisdomCollectionInfo(ScreenHost& host, WisdomChallengeHandler& handler, IHaptics& haptics);
    void OnClose();
    // The next opening flies the trophy in from there (a collection item's world position),
    // and closing flies it back.
    void FlyFrom(Vec3 world) { _flightFrom = world; }
    // A trophy still in flight lands on the popup at once.
    void SettleTrophy();

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;

private:
    WisdomChallengeHandler& _handler;
    IHaptics& _haptics;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _text;
    SpriteNode::Ptr _trophy;
    UIButton::Ptr _close;
    std::optional<Vec3> _flightFrom;
    std::optional<Vec3> _flightBack;
    Task<> _closing;
};

// Over the board when the wisdom pair is matched: presents the piece, then hands the held
// pair back to the board controller as matched.
class UIView_WisdomTileCollectedMessage final : public ShellScreen {
public:
    UIView_WisdomTileCollectedMessage(ScreenHost& host, UIStateBase& presentationState, GameplayCore& core,
                                      BoardManager& boardManager, WisdomChallengeHandler& handler,
                                      GameplayTopBar& topBar, IHaptics& haptics);

    enum class Kind { None, Duplicate, FirstPiece, NewPiece };
    void OnTileCollected(int tileId);
    // The tap on the first-piece presentation.
    void OnPresentationTapped();
    // Completes everything at once (undo while the message runs).
    void CompleteNow();
    Kind Running() const { return _kind; }
    // The top bar's piece slot shows the piece once it has arrived.
    std::optional<int> slotPiece;
    // The presentation's effects still alive, for tests.
    int LiveBursts() const { return static_cast<int>(_bursts.size()); }
    int StarsShown() const;
    const SpriteNode::Ptr& Glow() const { return _glow; }
    const UILabel::Ptr& Note() const { return _note; }

    // Where the duplicate note starts (UI units): centred above a tile whose top edge is at
    // `tileTop`, then moved inside `screen` so that the whole note stays there while it
    // rises by `rise`. `note` is its size with the plate.
    static Vec2 NoteStart(Vec2 tileTop, Vec2 note, float rise, const Rect& screen);
    static constexpr float NoteRise = 100;

protected:
    void Build() override;
    void Update() override;

private:
    Task<> Duplicate();
    // The top centre of the matched tile's view in UI units; none without its view.
    std::optional<Vec2> TileTopInUi(int tileId) const;
    Task<> Presentation();
    Task<> Finish();
    void HandOver();
    // The glow, the stars and the sparkles of the first-piece presentation.
    void PlayPresentationEffects();
    void StopEffects();
    void Burst(const char* sprite, int count, float size, float speedMin, float speedMax);

    UIStateBase& _presentationState;
    BoardManager& _boardManager;
    WisdomChallengeHandler& _handler;
    GameplayTopBar& _topBar;
    IHaptics& _haptics;
    Kind _kind = Kind::None;
    int _piece = -1;
    std::optional<Vec2> _matchedAt;  // top centre of the matched wisdom tile, UI units
    bool _rare = false;
    bool _tapOpen = false;
    Node::Ptr _overlay;
    SpriteNode::Ptr _dim;
    Node::Ptr _tile;
    UILabel::Ptr _text;
    Node::Ptr _noteRoot;  // the note and its plate
    SpriteNode::Ptr _notePlate;
    UILabel::Ptr _note;
    UIButton::Ptr _tap;
    SpriteNode::Ptr _glow;
    std::array<SpriteNode::Ptr, 3> _stars;
    Node::Ptr _effects;
    std::vector<ParticleBurst::Ptr> _bursts;
    std::vector<std::unique_ptr<KeyframeAnimation>> _animations;
    DefaultRandom _random{20261225};
    // The top bar's piece slot.
    Node::Ptr _slot;
    Task<> _run;
    Task<> _finish;
    Subscription _subscription;
};

// The win screen's wisdom result: the won piece on the trophy grid, or the duplicates bar.
class UIView_WisdomResultScreen final : public ShellScreen {
public:
    UIView_WisdomResultScreen(ScreenHost& host, UIStateBase& winState, WinScreen& win,
                              WisdomChallengeHandler& handler);
    // "{0}/{1}" of the duplicates and the threshold, and the bar's fill (0 to 1).
    static std::string DuplicatesText(int duplicates, int forReward);
    static float DuplicatesFill(int duplicates, int forReward);
    static constexpr float CardSide = 760;
    const Node::Ptr& Card() const { return _panel; }

protected:
    void Build() override;
    void OnLayout(const Scene& scene) override;
    void Update() override;

private:
    WinScreen& _win;
    WisdomChallengeHandler& _handler;
    Node::Ptr _panel;
    std::unique_ptr<UIView_WisdomProgressView> _progress;
    UILabel::Ptr _text;
    SpriteNode::Ptr _bar;
    SpriteNode::Ptr _fill;
    UILabel::Ptr _count;
    int _shownFor = -1;
    ScopedTask<> _countStep;  // the count's step up after the bar has filled
};

// Every wisdom screen, built on the shell's host, and their wiring into the win screen,
// the ready queue and the top bar.
struct WisdomChallengeScreens {
    struct Wiring {
        ScreenHost& host;
        GameplayCore& core;
        BoardManager& boardManager;
        WisdomChallengeHandler& handler;
        ThemesHandler& themes;
        UIBehaviour_Home& home;
        IHaptics& haptics;
        WinScreen& win;
        GameplayTopBar& topBar;
    };
    explicit WisdomChallengeScreens(Wiring w);

    UIStatePopup pieceState;
    UIButton_WisdomChallenge homeButton;
    UIBehaviour_WisdomChallenge eventScreen;
    UIView_WisdomPopup startedPopup;
    UIView_WisdomPopup endedPopup;
    UIBehaviour_WisdomChallengeCollection collection;
    UIView_WisdomCollectionInfo info;
    UIView_WisdomTileCollectedMessage message;
    UIView_WisdomResultScreen result;

private:
    Subscription _infoRequests;
};

}  // namespace mahjong
