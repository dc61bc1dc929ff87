/*
 * Runs the grove screen, the grove button on the home screen and the tiles bar on the win screen,
 * all fed by one handler. Each frame the grove passes the spend button's press to the spender,
 * advances effects and the camera, then reads the handler again to refresh buttons and pictures,
 * so most state is polled. Handler events start the one-off effects: a finished expansion runs
 * PlayCompletion, the reward step is OnAllTilesSpent, and closing its popup may start
 * AutoNextLevel. Layout positions are world units; WorldToContent turns them into content pixels,
 * and ApplyCamera scales and shifts the content node to act as the camera.
 */
#include "features/grove/HarmonyGroveScreens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mahjong {

namespace {

// The knots both curves share. They must rise strictly from 0 to 1, because Piecewise divides by
// the gap between neighbours.
constexpr float kCurveU[] = {0, 0.05f, 0.25f, 0.5f, 0.75f, 0.95f, 1};
constexpr float kCurveMain[] = {0.1f, 0.2f, 0.3f, 0.35f, 0.4f, 0.5f, 0.6f};
constexpr float kCurveTerrain[] = {0.48f, 0.52f, 0.58f, 0.63f, 0.7f, 0.78f, 0.9f};
constexpr Vec2 kSpendSize{520, 190};
constexpr float kButtonsY = 230;
// A press that travels this far becomes a drag; a shorter one ends as a tap on an expansion.
constexpr float kTapSlopPixels = 5;

// Interpolates linearly between the two knots around u and holds the end values outside 0 to 1.
// For the main curve at u = 0.6 the knots are 0.5 and 0.75, so t = 0.4 and the result is 0.35 +
// 0.05 * 0.4 = 0.37.
float Piecewise(const float (&values)[7], float u) {
    if (u <= 0) return values[0];
    if (u >= 1) return values[6];
    for (int i = 1; i < 7; ++i) {
        if (u <= kCurveU[i]) {
            const float t = (u - kCurveU[i - 1]) / (kCurveU[i] - kCurveU[i - 1]);
            return values[i - 1] + (values[i] - values[i - 1]) * t;
        }
    }
    // Reached just for a u that is not a number, since it fails every comparison above.
    return values[6];
}

// The sprite spans the whole texture. A missing texture gives no sprite, and the callers still
// build their node without one.
std::optional<Sprite> SpriteOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return std::nullopt;
    return Sprite{texture, {0, 0, texture->Width(), texture->Height(), {}}, texture->Name()};
}

// Takes a path with or without the extension: both "a/b.png" and "a/b" load "grove/a/b". Paths
// from the layout may carry it, while the names written in this code do not.
std::optional<Sprite> GroveSprite(Assets& assets, const std::string& path) {
    std::string address = "grove/" + path;
    if (address.size() > 4 && address.compare(address.size() - 4, 4, ".png") == 0)
        address.resize(address.size() - 4);
    return SpriteOf(assets.LoadTexture(address));
}

}  // namespace

float HarmonyGroveErosionMain(float u) {
    return Piecewise(kCurveMain, u);
}

float HarmonyGroveErosionTerrain(float u) {
    return Piecewise(kCurveTerrain, u);
}

// Copies the pixels whose grey value in the erosion map lies below the threshold; the rest stay as
// the new image holds them. An amount of 0.35 gives a threshold of 89, so greys 0 to 88 show. The
// comparison is strict, so at amount 0 nothing is copied. Maps of another size than the picture
// cannot be matched pixel by pixel, and the picture comes back whole.
Image ComposeErosion(const Image& picture, const Image& erosion, float amount) {
    if (picture.Width() != erosion.Width() || picture.Height() != erosion.Height()) return picture;
    Image out(picture.Width(), picture.Height());
    const int threshold = static_cast<int>(std::lround(std::clamp(amount, 0.0f, 1.0f) * 255.0f));
    const size_t count = static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height());
    const Rgba8* from = picture.Data();
    const Rgba8* grey = erosion.Data();
    Rgba8* to = out.Data();
    for (size_t i = 0; i < count; ++i)
        if (grey[i].r < threshold) to[i] = from[i];
    return out;
}

// --- expansion view ---

UIView_HarmonyGroveExpansion::UIView_HarmonyGroveExpansion(const HarmonyGroveExpansionLayout& layout,
                                                           Assets& assets, const ShellArt&)
    : _layout(layout) {
    _root = Node::Create("expansion_" + layout.id);
    _cover = SpriteNode::Create("cover", GroveSprite(assets, "covers/" + layout.id + "_cover"));
    _root->AddChild(_cover);
    _pictureNode = SpriteNode::Create("picture");
    _root->AddChild(_pictureNode);
    _offline = MakeLabel("no_connection", "\u26A0", 90, ShellColors::Gold, true);
    _root->AddChild(_offline);
    _animator.SetTarget(_pictureNode);
    // A loop of 3.2 s that stretches the picture by 1.5 percent in height and lets it back, ending
    // on its starting value so the repeat does not jump.
    KeyframeAnimation idle("Idle");
    idle.AddTrack("breathe", KeyProperty::ScaleY,
                  KeyframeTrack().Add(0, 1, Ease::InOutSine).Add(1.6f, 1.015f, Ease::InOutSine).Add(3.2f, 1))
        .SetLoop(true);
    _animator.Add(std::move(idle));
    // Plays once on a tap: 18 units up by 0.18 s, down by 0.36 s, with a slight widening. Both
    // tracks end where they start, so the picture is left in its place.
    KeyframeAnimation special("Idle_Special");
    special
        .AddTrack("hop", KeyProperty::PositionY,
                  KeyframeTrack().Add(0, 0, Ease::OutQuad).Add(0.18f, 18, Ease::InQuad).Add(0.36f, 0))
        .AddTrack("squash", KeyProperty::ScaleX,
                  KeyframeTrack().Add(0, 1).Add(0.08f, 1.05f, Ease::OutBack).Add(0.5f, 1));
    _animator.Add(std::move(special));
}

// The default animation is switched just when the completed flag changes; doing it every frame
// would keep setting up the loop anew. Update passes false while the building is still filling,
// which holds the idle back until the growth is over.
void UIView_HarmonyGroveExpansion::Animate(bool completed, float dt) {
    if (completed != _idle) {
        _idle = completed;
        if (completed)
            _animator.SetDefault("Idle");
        else {
            _animator.SetDefault("");
            _animator.Stop();
        }
    }
    _animator.Update(dt);
}

void UIView_HarmonyGroveExpansion::PlaySpecial() {
    if (_idle) _animator.Play("Idle_Special");
}

// The cached reveals were cut from the old picture and have to go with it. An amount of -1 matches
// no real step, so the next ShowAmount draws even if the growth has not changed.
void UIView_HarmonyGroveExpansion::SetPicture(ExpansionPicturePtr picture) {
    _picture = std::move(picture);
    _reveals.clear();
    _drawnAmount = -1;
}

// A u of 0 hides the picture, while the smallest positive u already shows a first stage, because
// the main curve starts at 0.1. The warning sign needs all three: a picture is wanted, it has not
// arrived and there is no connection.
void UIView_HarmonyGroveExpansion::Show(float u, bool covered, bool pictureWanted, bool offline) {
    _cover->SetVisible(covered);
    _offline->SetVisible(pictureWanted && !_picture && offline);
    if (!_picture || u <= 0) {
        _pictureNode->SetVisible(false);
        return;
    }
    // The growth maps are drawn for the main curve: a complete expansion shows whole.
    ShowAmount(u >= 1 ? 1.0f : HarmonyGroveErosionMain(u));
}

// Rounds the amount to one of AmountSteps steps, so a new texture is needed just when the step
// changes and not on every frame of a slow growth. Both Show and the fill animation of
// PlayCompletion come through here.
void UIView_HarmonyGroveExpansion::ShowAmount(float amount) {
    if (!_picture) return;
    _pictureNode->SetVisible(true);
    const int step = static_cast<int>(std::lround(amount * AmountSteps));
    const float quantised = static_cast<float>(step) / AmountSteps;
    if (quantised == _drawnAmount) return;
    _drawnAmount = quantised;
    std::shared_ptr<Texture> texture;
    // The last step uses the ready texture of the whole picture, if there is one, instead of
    // cutting a reveal.
    if (step >= AmountSteps && _picture->texture) {
        texture = _picture->texture;
    } else {
        // Reveals are cached by step. An entry is dropped before adding when more than four are
        // held, so there are five at most.
        auto it = _reveals.find(step);
        if (it == _reveals.end()) {
            // Only the latest few are kept: growth moves one way.
            if (_reveals.size() > 4) _reveals.erase(_reveals.begin());
            it = _reveals
                     .emplace(step, std::make_shared<Texture>(
                                        ComposeErosion(_picture->picture, _picture->erosion, quantised),
                                        "grove_reveal_" + _layout.id))
                     .first;
        }
        texture = it->second;
    }
    // Build sized the cover from the layout. Taking that size keeps the picture on the same
    // rectangle whatever the texture measures.
    const Vec2 size = _cover->Size();
    _pictureNode->SetSprite(SpriteOf(texture));
    _pictureNode->SetSize(size);
}

// --- grove screen ---

UIBehaviour_HarmonyGrove::UIBehaviour_HarmonyGrove(ScreenHost& host, UIStateBase& state, Wiring wiring)
    : ShellScreen(host, state), _w(wiring), _spender(wiring.handler) {
    // The camera size is half the visible height, so half the world's height shows the world from
    // top to bottom: 15 for a world of 30. The floor of 6 keeps the upper limit above the lower
    // one in a very low world. The move limits are the world's own edges.
    camera::MoveAndScaleSettings settings;
    settings.minCameraSize = 3.5f;
    settings.maxCameraSize = std::max(6.0f, wiring.layout.worldHeight / 2);
    settings.minMoveLimit = {0, 0};
    settings.maxMoveLimit = {wiring.layout.worldWidth, wiring.layout.worldHeight};
    _mover.SetSettings(settings);
    _mover.InitializeCamera(_camera);
}

// Both spaces have y up and the same origin, so scaling is enough: at 100 pixels per unit, (5.4,
// 15) becomes (540, 1500).
Vec3 UIBehaviour_HarmonyGrove::WorldToContent(float x, float y) const {
    const float p = _w.layout.pixels_per_unit;
    return {x * p, y * p, 0};
}

// Builds the nodes once from the layout and wires the callbacks. What belongs to a place in the
// world goes under the content node and moves with the camera; ribbon, buttons and bubble are
// anchored to the screen and do not.
void UIBehaviour_HarmonyGrove::Build() {
    const ShellArt& art = _host.Art();
    Assets& assets = _host.GetEngine().GetAssets();
    const float p = _w.layout.pixels_per_unit;
    _backdrop = MakeRounded(art, "backdrop", {4000, 4000}, Color::Rgb8(52, 86, 62), 0);
    Anchor(_backdrop, {{0.5f, 0.5f}, {0, 0}});
    _world = Node::Create("grove_world");
    Anchor(_world, {{0.5f, 0.5f}, {0, 0}});
    _content = Node::Create("grove_content");
    _world->AddChild(_content);
    for (const HarmonyGroveAreaLayout& area : _w.layout.areas) {
        auto terrain =
            SpriteNode::Create(fmt::format("area_{}", area.area), GroveSprite(assets, area.terrain));
        terrain->SetSize({area.rect.width * p, area.rect.height * p});
        terrain->SetLocalPosition(WorldToContent(area.rect.x, area.rect.y));
        _content->AddChild(terrain);
        _terrains.push_back(terrain);
    }
    for (const HarmonyGroveExpansionLayout& e : _w.layout.expansions) {
        auto view = std::make_unique<UIView_HarmonyGroveExpansion>(e, assets, art);
        view->Root()->SetLocalPosition(WorldToContent(e.rect.x, e.rect.y));
        // Sizes the cover and the picture, both SpriteNodes. ShowAmount later reads the cover's
        // size back, so this has to happen before a picture is shown.
        for (const Node::Ptr& child : view->Root()->Children())
            if (auto sprite = std::dynamic_pointer_cast<SpriteNode>(child))
                sprite->SetSize({e.rect.width * p, e.rect.height * p});
        _content->AddChild(view->Root());
        _views.push_back(std::move(view));
    }
    // Clouds above every expansion: a locked area is hidden whole.
    for (const HarmonyGroveAreaLayout& area : _w.layout.areas) {
        // Areas numbered below 2 get no clouds, so they are never hidden, whatever the handler
        // says about their lock.
        if (area.area < 2) continue;
        auto clouds =
            SpriteNode::Create(fmt::format("clouds_{}", area.area), GroveSprite(assets, area.clouds));
        // A tenth wider and 15 percent taller than the area, so the bank laps over the edges: an
        // area 10.8 units wide gets clouds of 1188 pixels at 100 per unit.
        clouds->SetSize({area.rect.width * p * 1.1f, area.rect.height * p * 1.15f});
        clouds->SetLocalPosition(WorldToContent(area.rect.x, area.rect.y));
        _content->AddChild(clouds);
        _clouds[area.area] = clouds;
    }
    _glow = SpriteNode::Create("glow", GroveSprite(assets, "effects/glow"));
    _glow->SetVisible(false);
    // Part of a stack used in PlayCompletion: glow 6, the rising building 7, particles 8. Changing
    // one number means checking the other two.
    _glow->SetSortingOrder(6);
    _content->AddChild(_glow);
    _effects = Node::Create("effects");
    _effects->SetSortingOrder(8);
    _content->AddChild(_effects);
    _darken = MakeRounded(art, "darken", {4000, 4000}, Color(0, 0, 0, 0.55f), 0);
    _darken->SetVisible(false);
    Anchor(_darken, {{0.5f, 0.5f}, {0, 0}});

    _percent = MakeLabel("percent", "", 46, ShellColors::Ink, true);
    _percentPlate = MakeBadge(art, "percent_plate", {170, 70}, ShellColors::Cream, 35, _percent);
    // Under the content node, so the plate keeps its place over the expansion as the camera pans
    // and zooms.
    _content->AddChild(_percentPlate);

    _ribbonText = MakeLabel("name", "", 54, ShellColors::White, true);
    _ribbon = MakeBadge(art, "ribbon", {720, 110}, ShellColors::Teal, 40, _ribbonText);
    Anchor(_ribbon, {{0.5f, 1}, {0, -200}});

    _spend = MakeButton(art, "spend", kSpendSize, ShellColors::Green, "", 50);
    _spendTitle = MakeLabel("title", "", 50, ShellColors::White, true);
    _spendTitle->SetLocalPosition({0, 30, 0});
    _spend->AddChild(_spendTitle);
    _spendCount = MakeLabel("count", "", 46, ShellColors::Gold, true);
    _spendCount->SetLocalPosition({0, -36, 0});
    _spend->AddChild(_spendCount);
    Anchor(_spend, {{0.5f, 0}, {0, kButtonsY}});
    Register("spend", _spend);

    _play = MakeButton(art, "play", {520, 170}, ShellColors::Green, "", 64);
    // The label set in Relabel follows the same handler flag, so the text and the action agree.
    _play->onClick = [this] {
        if (_w.handler.BackToAdventureMode()) {
            // Back to the adventure's map, through home's clean-up of the finished board.
            _w.gameFlow.LeaveGameplay();
            // The pointer may be null: HarmonyGroveScreens passes nullptr when it builds the
            // wiring. In that case leaving gameplay is the whole action.
            if (_w.adventureState) _w.adventureState->Activate();
        } else
            _w.gameFlow.StartGame(GameStartParameters(GameType::Progression, "harmony"));
    };
    Anchor(_play, {{0.5f, 0}, {0, kButtonsY}});
    Register("play", _play);
    _back = MakeRoundButton(art, "back", 120, ShellColors::Teal, "\u2190");
    _back->onClick = [this] { _w.homeState.Activate(); };
    Anchor(_back, {{0, 1}, {110, -110}});
    Register("back", _back);

    _tilesLabel = MakeLabel("hold_longer", "", 40, ShellColors::Ink, true, TextAlign::Center, 460);
    _bubble = MakeBadge(art, "bubble", {520, 100}, ShellColors::Cream, 40, _tilesLabel);
    Anchor(_bubble, {{0.5f, 0}, {0, kButtonsY + 170}});
    _bubble->SetVisible(false);

    // A spend brings the camera to the expansion it feeds. A third of the tiles goes into each of
    // the three bursts, but at least one particle: 10 tiles give 3 per burst, 2 tiles give 1.
    _spender.onSpendStarted = [this](int n) {
        if (const HarmonyGroveExpansion* current = _w.handler.CurrentExpansion()) CenterOn(current->id, 0.5f);
        EmitParticles(std::max(1, n / 3));
    };
    _spender.onAllTilesSpent = [this] { OnAllTilesSpent(); };
    // Adding and removing must name the same process, or input stays blocked after the spend.
    _spender.blockInput = [this](bool on) {
        if (on)
            _w.inputs.AddBlockerProcess(HarmonyGroveProcesses::SpendTiles);
        else
            _w.inputs.RemoveBlockerProcess(HarmonyGroveProcesses::SpendTiles);
    };
    // Running tweens are stopped first; an earlier fade could otherwise work against a bubble that
    // is being shown again. Alpha is restored because the last fade left it at 0.
    _spender.onHintBubble = [this](bool shown) {
        TweenManager& tweens = _host.GetEngine().Tweens();
        tweens.KillTweensOf(_bubble.get());
        if (shown) {
            _bubble->SetVisible(true);
            _bubble->SetAlpha(1);
            _bubble->SetLocalScale(0);
            tweens.Scale(_bubble, 1.0f, 0.3f)->SetEase(Ease::OutBack);
        } else if (_bubble->Visible()) {
            tweens.Fade(_bubble, 0, 0.3f)->OnComplete([this] { _bubble->SetVisible(false); });
        }
    };
    _mover.onMapScrolled = [this] {
        _w.handler.SendFtue("scroll_map_harmony");
        _w.handler.SendGroveAction("scroll");
    };
    _mover.setRibbonShown = [this](bool shown) { _ribbon->SetVisible(shown); };
}

UIView_HarmonyGroveExpansion* UIBehaviour_HarmonyGrove::View(const std::string& id) {
    for (auto& view : _views)
        if (view->Layout().id == id) return view.get();
    return nullptr;
}

// Puts the screen into a known state each time it opens: events, clouds, camera, spend button and
// pictures. It undoes what an interrupted visit may have left, such as a hidden spend button or a
// darkened screen.
void UIBehaviour_HarmonyGrove::Activated() {
    _host.GetEngine().GetAudio().Play({"sfx/gameplay_enter", 0.1f, 1});
    // Deactivated leaves the subscriptions alone while a reward popup is up. Dropping them first
    // keeps a repeated activation from handling each event twice.
    _subscriptions.clear();
    _subscriptions.push_back(
        _w.handler.expansionCompleted.SubscribeScoped([this] { OnExpansionCompleted(); }));
    _subscriptions.push_back(_w.handler.expansionUpgraded.SubscribeScoped(
        [this](const std::string& id) { OnExpansionUpgraded(id); }));
    // When the connection returns, the pictures still missing are asked for again. The cast is
    // needed because the wiring holds a pointer to const and subscribing changes the object.
    if (_w.reachability)
        _subscriptions.push_back(
            const_cast<Reachability*>(_w.reachability)->changed.SubscribeScoped([this](bool online) {
                if (online) FetchPictures();
            }));
    // Being current again with the flag set means the reward popup has closed. The flag is cleared
    // first, so later state changes do not start another level.
    _subscriptions.push_back(_host.GetUISystem().onStateChanged.SubscribeScoped([this](UIStateBase*, bool) {
        ReloadButtons();
        if (_awaitingRewardClose && _host.GetUISystem().IsCurrent(State())) {
            _awaitingRewardClose = false;
            if (_w.handler.FlowConfig().enable_auto_next_level) {
                _autoNext.Cancel();
                _autoNext = _host.GetEngine().Tasks().Start(AutoNextLevel());
            }
        }
    }));
    // Records the lock state without a fade. ReloadViews compares against it, so just an area that
    // unlocks while the grove is open fades its clouds; those unlocked earlier start out hidden.
    for (const auto& [area, clouds] : _clouds) {
        const bool locked = !_w.handler.IsAreaUnlocked(area);
        clouds->SetVisible(locked);
        clouds->SetAlpha(1);
        _cloudsShown[area] = locked;
    }
    // Straight to the active expansion, then zoom in on it.
    if (const HarmonyGroveExpansion* active = _w.handler.ActiveExpansion()) CenterOn(active->id, 0);
    const HarmonyGroveExpansionLayout* at =
        _w.handler.ActiveExpansion() ? _w.layout.Expansion(_w.handler.ActiveExpansion()->id) : nullptr;
    // Opens wide at 80 percent of the largest size, 12 for a world 30 high, then zooms to the
    // expansion's own camera size, or 5 when no active expansion is found in the layout.
    _camera.orthographicSize = _mover.Settings().maxCameraSize * 0.8f;
    _mover.DoCameraZoomUnNormalized(at ? at->camera_size : 5.0f, 0.3f, 0.3f);
    _root->SetAlpha(0);
    _host.GetEngine().Tweens().Fade(_root, 1, 0.3f)->SetDelay(0.1f);
    _spendHidden = false;
    _spend->SetAlpha(1);
    _darken->SetVisible(false);
    _bubble->SetVisible(false);
    _completedSinceReward = false;
    // The finger that opened the screen may still be down. Until all touches are lifted, Update
    // ignores them, so that finger cannot pan the map or tap an expansion.
    _waitForLift = true;
    FetchPictures();
    ReloadButtons();
    ReloadViews();
    Relabel();
}

void UIBehaviour_HarmonyGrove::Deactivated() {
    // The subscriptions have to survive here: the state change handler is what notices the popup
    // closing and starts the next level.
    if (_awaitingRewardClose) return;  // the reward popup is over the grove
    _subscriptions.clear();
    _spender.Reset();
    _completion.Cancel();
    _autoNext.Cancel();
    // A cancelled task does not reach the line that removes its own blocker, so both are cleared
    // here after the cancels.
    _w.inputs.RemoveBlockerProcess(HarmonyGroveProcesses::ExpansionCompleted, 1000);
    _w.inputs.RemoveBlockerProcess(HarmonyGroveProcesses::AutoNextLevel, 1000);
}

void UIBehaviour_HarmonyGrove::Relabel() {
    const bool tap = _w.handler.FlowConfig().button_mode_is_tap;
    SetFittedText(*_spendTitle, Text(tap ? "tap" : "hold"), 50, kSpendSize.x - 60);
    SetFittedText(*_tilesLabel, Text("harmony_grove_hold_longer"), 40, 480);
    SetFittedText(*_play->Label(), Text(_w.handler.BackToAdventureMode() ? "adventure" : "play"), 64, 460);
}

// Tiles still in flight count as spending. Without them the button could give way to play as soon
// as the last tiles leave, before they land.
bool UIBehaviour_HarmonyGrove::SpendShown() const {
    return _w.handler.CanPlay() && (_w.handler.HasEnoughTilesForUpgrade() || _w.handler.UpgradeInProgress() ||
                                    _spender.TilesInFlight() > 0);
}

// Spend and play share one spot on the screen, so they are shown in turn and never together. The
// back button also waits until nothing is left to spend. Before Build there are no buttons, hence
// the null check.
void UIBehaviour_HarmonyGrove::ReloadButtons() {
    if (!_spend) return;
    const bool s = SpendShown();
    _spend->SetVisible(s);
    _play->SetVisible(!s);
    _back->SetVisible(!s && _w.handler.AllowBackButton());
}

// Can be called again at any time, as views with a picture are passed over; activation, a returned
// connection and a finished expansion all do so. Locked areas load just their first expansion.
void UIBehaviour_HarmonyGrove::FetchPictures() {
    for (auto& view : _views) {
        const std::string id = view->Layout().id;
        if (view->HasPicture()) continue;
        if (!_w.handler.IsAreaUnlocked(_w.handler.GetExpansionArea(id)) &&
            !_w.handler.IsFirstExpansionInArea(id))
            continue;
        UIView_HarmonyGroveExpansion* raw = view.get();
        std::weak_ptr<Node> alive = view->Root();
        // The answer may come later, so the root node is checked before the view is touched. A
        // null picture leaves the view as it was, and the next call asks for it again.
        _w.handler.LoadExpansion(id, [raw, alive](ExpansionPicturePtr picture) {
            if (!alive.expired() && picture) raw->SetPicture(std::move(picture));
        });
    }
}

// Derives what is shown from the handler on every frame, so a change of tiles, locks or connection
// needs no event of its own to reach the screen.
void UIBehaviour_HarmonyGrove::ReloadViews() {
    const bool offline = _w.reachability && !_w.reachability->HasInternet();
    const HarmonyGroveExpansion* current = _w.handler.CurrentExpansion();
    for (auto& view : _views) {
        const std::string& id = view->Layout().id;
        const bool completed = _w.handler.IsExpansionCompleted(id);
        const bool isCurrent = current && current->id == id;
        const bool wanted =
            _w.handler.IsAreaUnlocked(view->Layout().area) || _w.handler.IsFirstExpansionInArea(id);
        // A current expansion shows its first growth even before a tile is spent.
        const float u = completed ? 1.0f : isCurrent ? std::max(0.001f, _w.handler.UnlockValue(id)) : 0.0f;
        // The fill animation drives this view. It already counts as completed, so Show would jump
        // straight to the whole picture and hide the growth.
        if (id == _filling) continue;
        view->Show(u, !completed && !isCurrent, wanted, offline);
    }
    for (auto& [area, clouds] : _clouds) {
        const bool locked = !_w.handler.IsAreaUnlocked(area);
        // Runs on the one frame where the lock goes from on to off; the line that stores the new
        // state keeps the fade from restarting on the next.
        if (_cloudsShown[area] && !locked) _host.GetEngine().Tweens().Fade(clouds, 0, 0.3f);
        if (locked) {
            clouds->SetVisible(true);
            clouds->SetAlpha(1);
        }
        _cloudsShown[area] = locked;
    }
    const HarmonyGroveExpansion* active = _w.handler.ActiveExpansion();
    const HarmonyGroveExpansionLayout* at = active ? _w.layout.Expansion(active->id) : nullptr;
    // A running completion keeps the plate hidden, even though the handler may already have a new
    // active expansion.
    _percentPlate->SetVisible(at != nullptr && !_completion.Valid());
    if (at) {
        _percent->SetText(fmt::format("{}%", _w.handler.UnlockPercent(active->id)));
        // Sits 0.35 world units over the picture's top edge: centre y 10 and height 4 give 12.35.
        _percentPlate->SetLocalPosition(WorldToContent(at->rect.x, at->rect.y + at->rect.height / 2 + 0.35f));
    }
    // The name of the expansion nearest the middle of the screen.
    const UIView_HarmonyGroveExpansion* nearest = nullptr;
    // Squared distances order the same way as real ones, so no root is taken. They are measured
    // from the shown position, which is what the player sees, not from the unclamped camera.
    float best = 1e9f;
    for (auto& view : _views) {
        const float dx = view->Layout().rect.x - _shownPosition.x,
                    dy = view->Layout().rect.y - _shownPosition.y;
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = view.get();
        }
    }
    // An expansion the camera was sent to keeps the ribbon. Near the world's edge the view cannot
    // centre on it, and a neighbour might be closer to the middle. A drag clears the focus.
    if (!_focusId.empty()) nearest = View(_focusId);
    if (nearest) {
        const std::string& id = nearest->Layout().id;
        const bool known = _w.handler.IsExpansionCompleted(id) || (current && current->id == id);
        SetFittedText(*_ribbonText, known ? Text("expansion_name_" + id) : "???", 54, 660);
    }
    _spendCount->SetText(std::to_string(_w.handler.TilesCount()));
}

// Sends the camera to an expansion and gives it the ribbon; an id that the layout lacks changes
// nothing. With zero seconds it jumps and ends a move under way.
void UIBehaviour_HarmonyGrove::CenterOn(const std::string& id, float seconds) {
    const HarmonyGroveExpansionLayout* at = _w.layout.Expansion(id);
    if (!at) return;
    _focusId = id;
    const camera::MoveAndScaleSettings& s = _mover.Settings();
    const camera::Vec2 target{std::clamp(at->rect.x, s.minMoveLimit.x, s.maxMoveLimit.x),
                              std::clamp(at->rect.y, s.minMoveLimit.y, s.maxMoveLimit.y)};
    if (seconds <= 0) {
        _camera.position = target;
        _cameraMoveLeft = 0;
        return;
    }
    // Starting from the present position lets a new move take over from a running one without a
    // jump. The total is above zero here, and Update divides by it.
    _cameraFrom = _camera.position;
    _cameraTo = target;
    _cameraMoveTotal = _cameraMoveLeft = seconds;
}

// Turns the camera into a scale and an offset of the content node. With a UI of 1080 by 1920 and
// size 5, k is 192 UI units per world unit and the content scale is 1.92 at 100 pixels per unit.
// Showing (5.4, 10) moves the content to (-1036.8, -1920), which puts that point in the middle.
// The camera's own position is not changed by the clamping.
void UIBehaviour_HarmonyGrove::ApplyCamera() {
    const Vec2 ui = _host.GetEngine().GetScene().UiSize();
    const float size = std::max(0.5f, _camera.orthographicSize);
    // The view stays inside the world; a view wider than the world is centred on it.
    const auto keepInside = [](float at, float half, float length) {
        // The first case also keeps clamp from getting a lower bound above its upper one. In a
        // world 10.8 wide, a half width of 2.8125 lets the centre run from 2.8125 to 7.9875.
        return half * 2 >= length ? length / 2 : std::clamp(at, half, length - half);
    };
    _shownPosition = {
        keepInside(_camera.position.x, size * ui.x / std::max(1.0f, ui.y), _w.layout.worldWidth),
        keepInside(_camera.position.y, size, _w.layout.worldHeight)};
    const float k = (ui.y / 2) / size;  // UI units per world unit
    _content->SetLocalScale(k / _w.layout.pixels_per_unit);
    _content->SetLocalPosition({-_shownPosition.x * k, -_shownPosition.y * k, 0});
}

void UIBehaviour_HarmonyGrove::OnLayout(const Scene&) {
    ApplyCamera();
}

void UIBehaviour_HarmonyGrove::OnExpansionUpgraded(const std::string& id) {
    UIView_HarmonyGroveExpansion* view = View(id);
    if (!view) return;
    TweenManager& tweens = _host.GetEngine().Tweens();
    const Node::Ptr& node = view->Root();
    // Upgrades can follow each other faster than the bounce, which takes about 0.82 s. Stopping
    // the old one and starting from scale 1 keeps the steps from mixing.
    tweens.KillTweensOf(node.get());
    auto sequence = tweens.CreateSequence();
    node->SetLocalScale(1);
    tweens.Scale(node, 0.98f, 0.075f)->OnComplete([this, node] {
        _host.GetEngine().Tweens().Scale(node, 1.02f, 0.2475f)->OnComplete([this, node] {
            _host.GetEngine().Tweens().Scale(node, 1.0f, 0.495f);
        });
    });
    _w.haptics.LightImpact();
    _host.GetEngine().GetAudio().Play({"sfx/tiles_matched", 0.1f, 1});
}

void UIBehaviour_HarmonyGrove::OnExpansionCompleted() {
    // Tells OnAllTilesSpent to fetch the completion's rewards instead of an upgrade's.
    _completedSinceReward = true;
    _spender.OnExpansionCompleted();
    // The button steps aside while the building rises.
    _spendHidden = true;
    // Matches the waits in PlayCompletion: 0.5 + 2 + 0.5 s. Update counts it down, then fades the
    // button in and makes it respond again. A change to those waits needs a change here.
    _spendHiddenLeft = 3.0f;
    _host.GetEngine().Tweens().Fade(_spend, 0, 0.25f);
    _spend->SetInteractable(false);
    // The code takes the expansion just finished from PreviousExpansion, not from the current or
    // active one.
    const HarmonyGroveExpansion* previous = _w.handler.PreviousExpansion();
    _completion.Cancel();
    _completion = _host.GetEngine().Tasks().Start(PlayCompletion(previous ? previous->id : ""));
}

// The id is taken by value, because a reference could dangle once the coroutine suspends. Input
// stays blocked from here until the camera has moved on, about 3 s.
Task<> UIBehaviour_HarmonyGrove::PlayCompletion(std::string id) {
    _w.inputs.AddBlockerProcess(HarmonyGroveProcesses::ExpansionCompleted);
    co_await Delay(0.5);
    _percentPlate->SetVisible(false);
    TweenManager& tweens = _host.GetEngine().Tweens();
    const HarmonyGroveExpansionLayout* at = _w.layout.Expansion(id);
    UIView_HarmonyGroveExpansion* view = View(id);
    if (view && at) {
        // The building effect: the screen darkens (not for a special one), the building rises
        // over it with a glow and a burst of petals.
        if (!at->special) {
            _darken->SetVisible(true);
            _darken->SetAlpha(0);
            tweens.Fade(_darken, 1, 0.3f);
        }
        view->Root()->SetSortingOrder(7);
        // The fill: the building grows from where it stood to whole; the glow swells behind it
        // with sparkles and petals thrown at two beats.
        _filling = id;
        // The main curve gives 0.58 at 0.99 and 0.6 at 1, so the animated growth is this last
        // small piece. When it ends, ReloadViews takes over and shows the picture whole.
        const float start = HarmonyGroveErosionMain(0.99f);
        auto fill = std::make_unique<KeyframeAnimation>("Fill");
        fill->AddValueTrack(
            "erosion", [view](float e) { view->ShowAmount(e); },
            KeyframeTrack().Add(0, start, Ease::InOutQuad).Add(1.2f, HarmonyGroveErosionMain(1)));
        // Gives the view back to ReloadViews and lets Update start its idle loop.
        fill->OnComplete([this] { _filling.clear(); });
        fill->Play();
        _animations.push_back(std::move(fill));
        const Vec3 centre = WorldToContent(at->rect.x, at->rect.y);
        // A square 1.3 times the longer side: a building of 4 by 3 units gets a glow of 520 pixels
        // at 100 per unit.
        const float side = std::max(at->rect.width, at->rect.height) * _w.layout.pixels_per_unit * 1.3f;
        _glow->SetLocalPosition(centre);
        _glow->SetSize({side, side});
        _glow->SetVisible(true);
        _glow->SetLocalScale(1);
        _glow->SetAlpha(1);
        // The glow swells to 1.4 by 0.5 s, holds, and has faded by 1.8 s, which fits inside the 2
        // s wait below.
        auto unlock = std::make_unique<KeyframeAnimation>("Unlock");
        unlock
            ->AddTrack("swell", KeyProperty::Scale,
                       KeyframeTrack().Add(0, 0.2f, Ease::OutBack).Add(0.5f, 1.4f))
            .AddTrack("fade", KeyProperty::Alpha,
                      KeyframeTrack().Add(0, 0).Add(0.15f, 1).Add(1.2f, 1, Ease::InQuad).Add(1.8f, 0))
            .AddEvent(0.1f, [this, centre] { Burst({"effects/sparkle"}, 14, centre, 50); })
            .AddEvent(0.6f,
                      [this, centre] {
                          Burst({"effects/petal", "effects/leaf"}, 8, centre, 45);
                      })
            .OnComplete([this] { _glow->SetVisible(false); });
        unlock->SetTarget(_glow);
        unlock->Play();
        _animations.push_back(std::move(unlock));
        _host.GetEngine().GetAudio().Play({"sfx/firework_burst", 0.1f, 1});
    }
    // Outlasts both the 1.2 s fill and the 1.8 s glow, so the building drops back to its normal
    // order after they are done.
    co_await Delay(2.0);
    if (view) view->Root()->SetSortingOrder(0);
    if (_darken->Visible()) tweens.Fade(_darken, 0, 0.3f)->OnComplete([this] { _darken->SetVisible(false); });
    // The camera needs 0.5 s to reach the next expansion, the same as the wait after it, so input
    // returns when the view is at rest.
    if (const HarmonyGroveExpansion* active = _w.handler.ActiveExpansion()) CenterOn(active->id, 0.5f);
    co_await Delay(0.5);
    // The completion may have unlocked an area whose pictures were passed over until now.
    FetchPictures();
    _w.inputs.RemoveBlockerProcess(HarmonyGroveProcesses::ExpansionCompleted);
    _completion = {};
    // When the handler allows no more play, the reward step is started from here instead of being
    // left to the spender.
    if (!_w.handler.CanPlay()) OnAllTilesSpent();
}

// Picks the rewards by whether an expansion was completed since the last reward, then clears that
// mark, so the choice must come first. Without rewards there is no popup, and so no automatic next
// level either.
void UIBehaviour_HarmonyGrove::OnAllTilesSpent() {
    const std::optional<ItemEntryArray> rewards =
        _completedSinceReward ? _w.handler.GetCompletedExpansionRewards() : _w.handler.GetUpgradeRewards();
    _completedSinceReward = false;
    _w.handler.SendFtue("show_harmony_reward");
    const HarmonyGroveFlowConfig& flow = _w.handler.FlowConfig();
    // Read before the popup opens, so the multiplier and the tutorial below rest on the same count
    // of claimed rewards.
    const bool first = _w.handler.Data().TotalRewardsClaimed == 0;
    if (rewards && !rewards->itemEntries.empty()) {
        // The multiplier is 2, except on the first reward when the configuration hides doubling:
        // then it is 1.
        const int multiplier = flow.hide_double_on_first_reward && first ? 1 : 2;
        // Must be set before the popup opens. Opening it can deactivate this screen, and
        // Deactivated looks at the flag to decide whether to clean up.
        _awaitingRewardClose = true;
        _w.rewards.ShowRewards(RewardViewType::GiftBox, *rewards, multiplier,
                               HarmonyGroveHandler::RewardsPlacement,
                               flow.enable_hg_tutorial && first ? "harmony_grove_tutorial" : "");
        _w.handler.SendGroveAction("reward_shown");
        _w.handler.SendMilestone("harmony_chest");
    }
    ReloadButtons();
}

// Zooms in for half a second with input blocked, then starts a level. The blocker goes before the
// check, so it is released even if another state has come up meanwhile, in which case no level
// starts.
Task<> UIBehaviour_HarmonyGrove::AutoNextLevel() {
    _w.inputs.AddBlockerProcess(HarmonyGroveProcesses::AutoNextLevel);
    _mover.DoCameraZoomUnNormalized(_mover.MinCameraZoom(), 0.5f, 0);
    co_await Delay(0.5);
    _w.inputs.RemoveBlockerProcess(HarmonyGroveProcesses::AutoNextLevel);
    if (_host.GetUISystem().IsCurrent(State()))
        _w.gameFlow.StartGame(GameStartParameters(GameType::Progression, "harmony"));
}

// Up to three bursts a spend, 0.1 s apart.
void UIBehaviour_HarmonyGrove::EmitParticles(int count) {
    // Queues delays of 0, 0.1 and 0.2 s, which Update counts down; the first burst is due on the
    // next update.
    for (int i = 0; i < 3; ++i)
        _pendingBursts.push_back({0.1f * static_cast<float>(i), count});
}

// The position is in content pixels, so callers convert with WorldToContent first. Sprites that do
// not load are left out, and the count is held between 1 and 16 however many tiles were spent.
void UIBehaviour_HarmonyGrove::Burst(const std::vector<std::string>& sprites, int count, Vec3 at,
                                     float size) {
    Assets& assets = _host.GetEngine().GetAssets();
    ParticleBurstSettings settings;
    for (const std::string& name : sprites)
        if (std::optional<Sprite> sprite = GroveSprite(assets, name)) settings.sprites.push_back(*sprite);
    settings.count = std::clamp(count, 1, 16);
    settings.sizeMin = size * 0.6f;
    settings.sizeMax = size;
    settings.speedMin = 120;
    settings.speedMax = 320;
    settings.spread = 140;
    settings.gravity = {0, -260};
    settings.emitRadius = 40;
    auto burst = ParticleBurst::Create(settings, _random);
    burst->SetLocalPosition(at);
    _effects->AddChild(burst);
    _bursts.push_back(burst);
}

// The order matters: the press reaches the spender first, then effects and camera advance, and the
// buttons and views are refreshed last. ReloadViews needs the shown position that ApplyCamera has
// just worked out.
void UIBehaviour_HarmonyGrove::Update() {
    Engine& engine = _host.GetEngine();
    const float dt = engine.Loop().DeltaTime();
    // The spend button: pressed, held and released.
    const bool pressed = _spend->Visible() && _spend->Interactable() && _spend->Pressed();
    if (pressed && !_wasPressed) {
        _host.GetEngine().GetAudio().Play({"sfx/select_first", 0.05f, 1});
        _pulseTime = 0;
        _spend->SetLocalScale(1);
        _spender.Press();
    } else if (!pressed && _wasPressed) {
        // A button that went away under the finger was not clicked.
        if (_spend->Visible() && _spend->Interactable())
            _spender.Release();
        else
            _spender.Cancel();
    }
    _wasPressed = pressed;
    _spender.Update(dt);
    for (auto& pending : _pendingBursts)
        pending.first -= dt;
    for (auto it = _pendingBursts.begin(); it != _pendingBursts.end();) {
        if (it->first > 0) {
            ++it;
            continue;
        }
        // The place is looked up when the burst is due, not when it was queued, so it lands on the
        // expansion active at that moment. With none active the burst is dropped.
        if (const HarmonyGroveExpansion* active = _w.handler.ActiveExpansion())
            if (const HarmonyGroveExpansionLayout* at = _w.layout.Expansion(active->id))
                Burst({"effects/leaf", "effects/petal"}, it->second,
                      WorldToContent(at->rect.x, at->rect.y - at->rect.height / 3), 36);
        it = _pendingBursts.erase(it);
    }
    for (const ParticleBurst::Ptr& burst : _bursts)
        burst->Update(dt);
    _bursts.erase(std::remove_if(_bursts.begin(), _bursts.end(), [](const auto& b) { return b->Done(); }),
                  _bursts.end());
    // Callbacks that run in this loop must not add to the list, as growing a vector breaks the
    // iteration. Finished animations are removed further down for the same reason.
    for (const auto& animation : _animations)
        animation->Update(dt);
    for (auto& view : _views)
        view->Animate(_w.handler.IsExpansionCompleted(view->Layout().id) && view->Layout().id != _filling,
                      dt);
    _animations.erase(
        std::remove_if(_animations.begin(), _animations.end(), [](const auto& a) { return a->Finished(); }),
        _animations.end());
    if (_spendHidden) {
        _spendHiddenLeft -= dt;
        if (_spendHiddenLeft <= 0) {
            _spendHidden = false;
            _spend->SetInteractable(true);
            engine.Tweens().Fade(_spend, 1, 0.25f);
        }
    }
    // The idle pulse while there are tiles: 2 s rest, up over 0.2 s, down over 0.2 s.
    if (!pressed && _w.handler.TilesCount() > 0) {
        _pulseTime += dt;
        const float t = std::fmod(_pulseTime, 2.4f) - 2.0f;
        float s = 1;
        if (t > 0 && t <= 0.2f) s = 1 + 0.05f * (1 - (1 - t / 0.2f) * (1 - t / 0.2f));
        if (t > 0.2f) s = 1 + 0.05f * (1 - ((t - 0.2f) / 0.2f) * ((t - 0.2f) / 0.2f));
        _spend->SetLocalScale(s);
    }
    // The bubble hops 25 units high once every 0.6 s, on the same clock as the pulse. It waits
    // until its own show or hide tween is over.
    if (_bubble->Visible() && !engine.Tweens().IsTweening(_bubble.get()))
        _bubble->SetLocalPosition(
            {0, kButtonsY + 170 + 25 * std::fabs(std::sin(_pulseTime * 3.14159f / 0.6f)), 0});

    // The camera: a move to an expansion, else the player's pan and pinch.
    if (_cameraMoveLeft > 0) {
        _cameraMoveLeft = std::max(0.0f, _cameraMoveLeft - dt);
        // Eases out: half the time covers 1 - 0.5 * 0.5 = 75 percent of the way. On the last frame
        // the time left is exactly 0, so the camera lands on the target.
        const float t = 1 - _cameraMoveLeft / _cameraMoveTotal;
        const float e = 1 - (1 - t) * (1 - t);
        _camera.position = {_cameraFrom.x + (_cameraTo.x - _cameraFrom.x) * e,
                            _cameraFrom.y + (_cameraTo.y - _cameraFrom.y) * e};
    }
    std::vector<camera::Touch> touches;
    if (engine.GetInput().Touches().empty()) _waitForLift = false;
    const bool blocked =
        _waitForLift || engine.GetInput().Blocked() || !_host.GetUISystem().IsCurrent(State());
    if (!blocked) {
        // The phase is cast by value, so both enums must list their phases in the same order.
        for (const Touch& touch : engine.GetInput().Touches())
            touches.push_back(
                {{touch.position.x, touch.position.y}, static_cast<camera::TouchPhase>(touch.phase)});
    }
    const bool overUi = engine.GetInput().IsPointerOverUI();
    if (!touches.empty() && !overUi) {
        // The first finger alone decides between tap and drag. Once it counts as a drag it stays
        // one until the next touch begins, even if it returns to where it started.
        const Touch& first = engine.GetInput().Touches().front();
        if (first.phase == TouchPhase::Began) {
            _dragged = false;
            _pressAt = first.position;
        }
        const Vec2 d = first.position - _pressAt;
        // Moving 3 across and 4 down is a distance of 5 and already a drag. Clearing the focus
        // lets the ribbon follow the nearest expansion again.
        if (!_dragged && std::sqrt(d.x * d.x + d.y * d.y) >= kTapSlopPixels) {
            _dragged = true;
            _focusId.clear();
        }
        if (first.phase == TouchPhase::Ended && !_dragged) {
            // A tap: the expansion under it.
            const float h = static_cast<float>(engine.GetScene().ScreenHeight());
            const float w = static_cast<float>(engine.GetScene().ScreenWidth());
            // Turns the screen point into a world point. On a screen 1920 high at size 5, 192
            // pixels are one unit, so a tap 96 right of and 192 above the middle is 0.5 right and
            // 1 up. Vertical is subtracted because touch y grows downwards.
            const float unitsPerPixel = _camera.orthographicSize / (h / 2);
            const float wx = _shownPosition.x + (first.position.x - w / 2) * unitsPerPixel;
            const float wy = _shownPosition.y - (first.position.y - h / 2) * unitsPerPixel;
            // Takes the first hit in layout order, edges included, so one tap never picks two
            // expansions that overlap. A completed one also hops; the camera goes to it either
            // way.
            for (auto& view : _views) {
                const HarmonyGroveRect& r = view->Layout().rect;
                if (std::fabs(wx - r.x) <= r.width / 2 && std::fabs(wy - r.y) <= r.height / 2) {
                    if (_w.handler.IsExpansionCompleted(view->Layout().id)) view->PlaySpecial();
                    CenterOn(view->Layout().id, 0.5f);
                    break;
                }
            }
        }
    }
    // While the camera is being moved to an expansion, panning would pull against it, so the mover
    // rests unless it has a zoom to finish. Over UI it gets no touches but still advances.
    if (_cameraMoveLeft <= 0 || _mover.IsZooming())
        _mover.Update(overUi ? std::vector<camera::Touch>{} : touches, overUi,
                      static_cast<float>(engine.GetScene().ScreenHeight()), dt);
    ApplyCamera();
    ReloadButtons();
    ReloadViews();
}

// --- home button ---

UIButton_HarmonyGrove::UIButton_HarmonyGrove(ScreenHost& host, UIStateBase& homeState, UIBehaviour_Home& home,
                                             HarmonyGroveHandler& handler, IHaptics& haptics,
                                             IntVariable& playerLevel)
    : ShellScreen(host, homeState),
      _home(home),
      _handler(handler),
      _haptics(haptics),
      _playerLevel(playerLevel) {}

// The level icon must be unlocked. On top of that, a player at level 0 has to wait as long as a
// valid first game is set.
bool UIButton_HarmonyGrove::Unlocked() const {
    const bool firstGame = _firstGame && _firstGame->IsValid();
    return _handler.IsLevelIconUnlocked() && (_playerLevel.Value() > 0 || !firstGame);
}

// The button is home's own; this adds the click and two plates to it. If home has none, Build and
// Update both leave without doing anything.
void UIButton_HarmonyGrove::Build() {
    _button = _home.FeatureButton("grove");
    if (!_button) return;
    _button->onClick = [this] { OnClicked(); };
    _caption = MakeLabel("progress", "", 34, ShellColors::White, true);
    auto plate = MakeBadge(_host.Art(), "progress_plate", {150, 50}, ShellColors::Green, 25, _caption);
    plate->SetLocalPosition({0, -105, 0});
    _button->AddChild(plate);
    _title = MakeLabel("expansion", "", 26, ShellColors::White, true);
    // On a soft dark plate: the name stays readable over light backgrounds.
    auto titlePlate =
        MakeBadge(_host.Art(), "expansion_plate", {186, 36}, Color(0.05f, 0.12f, 0.16f, 0.55f), 18, _title);
    titlePlate->SetLocalPosition({0, -150, 0});
    _button->AddChild(titlePlate);
}

void UIButton_HarmonyGrove::OnClicked() {
    _haptics.MediumImpact();
    if (Unlocked()) {
        _handler.ShowHarmonyGrove(true, false);
        return;
    }
    // A locked button answers with a sideways shake instead of opening the grove.
    _host.GetEngine().Tweens().PunchPosition(_button, {20, 0, 0}, 0.5f, 10, 1);
}

void UIButton_HarmonyGrove::Update() {
    if (!_button) return;
    const bool active = _handler.IsActive();
    _button->SetVisible(active);
    if (!active) return;
    const bool unlocked = Unlocked();
    _button->SetAlpha(unlocked ? 1.0f : 0.6f);
    const HarmonyGroveExpansion* current = _handler.CurrentExpansion();
    // Locked, the caption names the level to reach, at least 1 even if the configuration has 0.
    // Unlocked, it shows the progress, and having no current expansion reads as 100%.
    if (!unlocked) {
        _caption->SetText(
            Format("{0} {1}",
                   {Text("level"), std::to_string(std::max(1, _handler.GlobalConfig().unlock_level_icon))}));
    } else {
        _caption->SetText(current ? fmt::format("{}%", _handler.UnlockPercent(current->id)) : "100%");
    }
    SetFittedText(*_title, current ? Text("expansion_name_" + current->id) : Text("harmony_grove"), 26, 170);
}

// --- win screen tiles bar ---

UIView_HarmonyGroveProgress::UIView_HarmonyGroveProgress(ScreenHost& host, UIStateBase& winState,
                                                         HarmonyGroveHandler& handler, const WinScreen& win,
                                                         BoardManager& boardManager)
    : ShellScreen(host, winState), _handler(handler), _win(win), _boardManager(boardManager) {}

// Maps progress onto the upper 89 percent of the bar, so an empty one still shows a stub: 0 of 100
// gives 0.11, 50 gives 0.555 and 100 or more gives 1. A requirement of 0 counts as full and avoids
// the division.
float UIView_HarmonyGroveProgress::Fill(int tiles, int required) {
    if (required <= 0) return 1;
    return std::min(static_cast<float>(tiles) / static_cast<float>(required) * 0.89f + 0.11f, 1.0f);
}

void UIView_HarmonyGroveProgress::Build() {
    const ShellArt& art = _host.Art();
    _root = Node::Create("grove_tiles");
    Anchor(_root, {{0.5f, 0}, {0, 460}});
    _levelTiles = MakeLabel("level_tiles", "", 48, ShellColors::Gold, true);
    _levelTiles->SetLocalPosition({-330, 0, 0});
    _root->AddChild(_levelTiles);
    _root->AddChild(MakeRounded(art, "track", {460, 56}, ShellColors::CreamDark, 28));
    _fill = MakeRounded(art, "fill", {460, 56}, ShellColors::Green, 28);
    _root->AddChild(_fill);
    _barText = MakeLabel("tiles", "", 38, ShellColors::Ink, true);
    _root->AddChild(_barText);
    _gift = MakeBadge(art, "gift", {90, 90}, ShellColors::Teal, 24,
                      MakeLabel("glyph", "\u2740", 56, ShellColors::White, true));
    _gift->SetLocalPosition({290, 0, 0});
    _root->AddChild(_gift);
}

// Starts the count at what the player had before this win. With 120 tiles of which 20 are new, it
// runs from 100 at about 16.7 a second and takes 1.2 s. The rate is at least 1, so a small gain
// still closes.
void UIView_HarmonyGroveProgress::Activated() {
    _multiplier = _win.tilesMultiplier;
    _target = _handler.TilesCount();
    _shown = static_cast<float>(std::max(0, _target - _handler.AddedTilesCount()));
    _rate = std::max(1.0f, (static_cast<float>(_target) - _shown) / 1.2f);
}

void UIView_HarmonyGroveProgress::Update() {
    const bool shown = _handler.CanPlay() || _handler.AddedTilesCount() > 0;
    _root->SetVisible(shown && _win.step >= WinScreen::Step::BottomButtons);
    if (!shown) return;
    // The total can change while the screen is open, for instance with the multiplier. The rate is
    // then worked out anew from the number now shown, so the count goes on from there in another
    // 1.2 s.
    if (_win.tilesMultiplier != _multiplier || _handler.TilesCount() != _target) {
        _multiplier = _win.tilesMultiplier;
        _target = _handler.TilesCount();
        _rate = std::max(1.0f, (static_cast<float>(_target) - _shown) / 1.2f);
    }
    // The bar can appear at an earlier step than this one, where it stands still. Both tests
    // compare steps by order, so the order of the enum matters.
    if (_win.step >= WinScreen::Step::GroveTiles && _shown < static_cast<float>(_target)) {
        _shown = std::min(static_cast<float>(_target), _shown + _rate * _host.GetEngine().Loop().DeltaTime());
    }
    const int tiles = static_cast<int>(_shown);
    const int required = _handler.TilesRequiredForUpgrade();
    // Multiplied here and divided again for the label: 15 tiles doubled are 30 and read "15 x2".
    // With a multiplier of 1 or less the label is just "15".
    const int collected = _boardManager.BoardData().TilesCollected() * std::max(1, _multiplier);
    _levelTiles->SetText(_multiplier > 1 ? fmt::format("{} x{}", collected / _multiplier, _multiplier)
                                         : fmt::format("{}", collected));
    _barText->SetText(fmt::format("{}/{}", tiles, required));
    const float fill = Fill(tiles, required);
    _fill->SetLocalScale(Vec3{fill, 1, 1});
    // Scaling works about the middle, so the fill is shifted to keep its left end in place. At 0.5
    // it is 230 wide and centred at -115, which leaves the left edge at -230.
    _fill->SetLocalPosition({-230 * (1 - fill), 0, 0});
    // The swing follows the running number, so a ready gift wobbles while tiles are counted and
    // holds still when the count stops.
    _gift->SetLocalScale(tiles >= required ? 1.1f + 0.05f * std::sin(_shown) : 1.0f);
}

// --- all ---

HarmonyGroveScreens::HarmonyGroveScreens(Wiring w)
    : groveState(w.core.uiSystem, "grove"),
      grove(w.host, groveState,
            {w.handler, w.layout, w.rewards, w.gameFlow, w.core.inputsHandler, w.haptics, w.core.homeState,
             nullptr, w.reachability}),
      homeButton(w.host, w.core.homeState, w.home, w.handler, w.haptics, w.core.playerLevelVariable),
      tilesBar(w.host, w.core.winState, w.handler, w.win, w.boardManager) {
    // The button and the bar were built on the home and win states, so they belong to those
    // screens and not to the grove's own state.
    w.host.Add(grove);
    w.host.Add(homeButton);
    w.host.Add(tilesBar);
}

}  // namespace mahjong
