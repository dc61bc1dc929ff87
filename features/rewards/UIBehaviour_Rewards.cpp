/*
 * Shows the front entry of the reward queue and turns button presses into claims on that queue.
 * Activated copies the entry, builds its item nodes and starts Opening; a press leads to Claimed
 * directly, or to Multiplied and then Claimed once an ad has paid; Close hands back to the
 * handler, which may activate the popup again for the next entry. One animation runs at a time,
 * held in _routine, and _claiming and _adRunning keep a reward from being claimed twice.
 */
#include "features/rewards/UIBehaviour_Rewards.h"

#include <fmt/format.h>

namespace mahjong {

namespace {
constexpr Vec2 kButtonSize{400, 150};
constexpr float kButtonsY = -620;
constexpr const char* kClaimedProcess = "rewards_claimed";
constexpr const char* kDoubleProcess = "double_rewards";

Color BoxColor(RewardViewType type) {
    switch (type) {
        case RewardViewType::Chest:
            return Color::Rgb8(166, 106, 60);
        case RewardViewType::LevelChest:
            return ShellColors::Teal;
        case RewardViewType::RiverRace:
            return ShellColors::Sky;
        case RewardViewType::GiftBox:
            break;
    }
    // Shared by GiftBox and by a stored viewType number that matches no enumerator, since the
    // value is cast from a plain int.
    return ShellColors::Red;
}
}  // namespace

const char* UIBehaviour_Rewards::ItemGlyph(const std::string& item) {
    if (item == "hint") return "?";
    if (item == "shuffle") return "\u21C4";
    if (item == "undo") return "\u21B6";
    if (item == "bomb") return "\u2739";
    return "\u2605";
}

Vec2 UIBehaviour_Rewards::ItemPosition(size_t count, size_t index) {
    static const Vec2 kRows[4][4] = {
        {{0, 0}},
        {{-325, 0}, {325, 0}},
        {{-325, -90}, {325, -90}, {0, 450}},
        {{-325, -90}, {325, -90}, {-325, 450}, {325, 450}},
    };
    // Clamps the count to 1..4 and turns it into a row index. Three entries use row 2, whose index
    // 2 is {0, 450}; six entries use row 3. An index beyond the row gives the origin.
    const size_t row = std::min<size_t>(std::max<size_t>(count, 1), 4) - 1;
    return index <= row ? kRows[row][index] : Vec2{};
}

UIBehaviour_Rewards::UIBehaviour_Rewards(ScreenHost& host, UIStateBase& state, Wiring wiring)
    : ShellScreen(host, state), _w(std::move(wiring)) {}

UIBehaviour_Rewards::~UIBehaviour_Rewards() = default;

void UIBehaviour_Rewards::Build() {
    const ShellArt& art = _host.Art();
    _view = UIPopup::Create("popup", {6000, 6000}, 0.9f);
    _root->AddChild(_view);
    _header = MakeLabel("header", "", 64, ShellColors::White, true, TextAlign::Center, 900);
    _header->SetLocalPosition({0, 760, 0});
    _view->Content()->AddChild(_header);
    _items = Node::Create("items");
    _items->SetLocalPosition({0, -60, 0});
    _view->Content()->AddChild(_items);
    _claim = MakeButton(art, "claim", kButtonSize, ShellColors::Teal, "", 58);
    _claim->onClick = [this] { OnClaim(); };
    _view->Content()->AddChild(_claim);
    Register("claim", _claim);
    _double = MakeButton(art, "double", kButtonSize, ShellColors::Green, "", 58);
    _double->onClick = [this] { OnDouble(); };
    _view->Content()->AddChild(_double);
    Register("double", _double);
}

void UIBehaviour_Rewards::Activated() {
    const PendingReward* front = _w.rewardsHandler.Front();
    if (front == nullptr) {
        // Nothing to show: close on the next frame, not while the UI system is switching.
        _routine = _host.GetEngine().Tasks().DelayedCall(0, [this] { Close(); });
        return;
    }
    // A copy, because claiming removes the entry from the queue while the animations and labels
    // still need its placement, multiplier and amounts.
    _shown = *front;
    _claiming = false;
    _adRunning = false;
    if (_w.sendRewardAction) _w.sendRewardAction("reward_show", _shown.placement);
    for (ItemView& view : _itemViews)
        view.node->RemoveFromParent();
    // The same popup is activated again for each queued reward, so the previous reward's items
    // have to go first.
    _itemViews.clear();
    const ShellArt& art = _host.Art();
    const auto& entries = _shown.rewards.itemEntries;
    // At most four entries get a view; a claim still goes through every entry, as it works on the
    // queued reward.
    for (size_t i = 0; i < entries.size() && i < 4; ++i) {
        ItemView view;
        view.node = Node::Create(entries[i].item);
        view.node->AddChild(
            MakeBadge(art, "icon", {230, 230}, ShellColors::Cream, 115,
                      MakeLabel("glyph", ItemGlyph(entries[i].item), 130, ShellColors::Ink, true)));
        view.value = entries[i].amount;
        view.amount = MakeLabel("amount", fmt::format("{}", view.value), 76, ShellColors::White, true);
        view.amount->SetLocalPosition({0, -170, 0});
        view.node->AddChild(view.amount);
        view.times = MakeLabel("times", "", 70, ShellColors::Gold, true);
        view.times->SetLocalPosition({0, 150, 0});
        view.times->SetVisible(false);
        view.node->AddChild(view.times);
        const Vec2 at = ItemPosition(entries.size(), i);
        view.node->SetLocalPosition({at.x, at.y, 0});
        view.node->SetVisible(false);
        _items->AddChild(view.node);
        _itemViews.push_back(std::move(view));
    }
    // The box's look follows the reward's source.
    if (_box) _box->RemoveFromParent();
    // The glyph label is kept in _boxGlyph as it is created, so that Opening can set its text.
    _box = MakeBadge(art, "box", {360, 320}, BoxColor(static_cast<RewardViewType>(_shown.viewType)), 48,
                     _boxGlyph = MakeLabel("glyph", "", 170, ShellColors::White, true));
    _view->Content()->AddChild(_box);
    _view->Show(&_host.GetEngine().Tweens());
    // Header and button texts depend on _shown, so they are set again for each reward.
    Relabel();
    _routine.Cancel();
    _routine = _host.GetEngine().Tasks().Start(Opening());
}

void UIBehaviour_Rewards::Deactivated() {
    _routine.Cancel();
    _host.GetEngine().Tweens().KillTweensOf(_box.get());
    // Cancelling the routine can stop Multiplied or Claimed between adding and removing its
    // blocker, so both are removed here; otherwise input could stay blocked after the popup is
    // gone.
    _w.inputsHandler.RemoveBlockerProcess(kClaimedProcess);
    _w.inputsHandler.RemoveBlockerProcess(kDoubleProcess);
    _view->Hide();
}

void UIBehaviour_Rewards::Relabel() {
    // Without its own description, a reward placed as "progress_rewards" looks up
    // "progress_rewards_description".
    const std::string descriptionKey =
        _shown.description.empty() ? _shown.placement + "_description" : _shown.description;
    const std::string header = Text(descriptionKey);
    _header->SetText(header);
    // Getting the key itself back means there is no text for it; the header is then hidden instead
    // of showing the raw key.
    _header->SetVisible(header != descriptionKey &&
                        static_cast<RewardViewType>(_shown.viewType) != RewardViewType::RiverRace);
    SetFittedText(*_claim->Label(), Text("claim"), 58, kButtonSize.x - 50);
    // A multiplier of 3 shows the claim text followed by "x3"; only 2 has a text of its own.
    const std::string doubleText =
        _shown.multiplier == 2 ? Text("double") : fmt::format("{} x{}", Text("claim"), _shown.multiplier);
    SetFittedText(*_double->Label(), doubleText, 58, kButtonSize.x - 50);
}

Task<> UIBehaviour_Rewards::Opening() {
    TweenManager& tweens = _host.GetEngine().Tweens();
    // A multiplier of 1 or less offers the plain claim alone, placed in the centre.
    const bool withAd = _shown.multiplier > 1;
    _claim->SetVisible(false);
    _double->SetVisible(false);
    _box->SetVisible(true);
    _box->SetAlpha(1);
    _box->SetLocalPosition({0, -400, 0});
    _box->SetLocalScale({0, 0, 0});
    _boxGlyph->SetText(static_cast<RewardViewType>(_shown.viewType) == RewardViewType::GiftBox ? "\u2756"
                                                                                               : "\u25A3");
    tweens.LocalMove(_box, {0, 0, 0}, 0.8f)->SetEase(Ease::OutBack);
    tweens.Scale(_box, 1, 0.8f)->SetEase(Ease::OutBack);
    _host.GetEngine().GetAudio().Play({"sfx/reward_receive", 0.05f, 1});
    // Waits for the 0.8 s entrance, then holds the closed box for another 0.5 s.
    co_await Delay(0.8 + 0.5);
    // The box opens and gives way to the items.
    tweens.Fade(_box, 0, 0.45f);
    tweens.Scale(_box, 0.6f, 0.3f)->SetEase(Ease::InBack);
    co_await Delay(0.15);
    for (ItemView& view : _itemViews) {
        view.node->SetVisible(true);
        view.node->SetLocalScale({0, 0, 0});
        tweens.Scale(view.node, 1, 0.3f)->SetEase(Ease::OutBack);
    }
    co_await Delay(0.15);
    // With both buttons the centres are at -230 and 230, which leaves 60 between buttons 400 wide.
    const float claimX = withAd ? -kButtonSize.x / 2 - 30 : 0;
    _claim->SetLocalPosition({claimX, kButtonsY, 0});
    _double->SetLocalPosition({kButtonSize.x / 2 + 30, kButtonsY, 0});
    if (withAd) {
        _double->SetVisible(true);
        _double->SetLocalScale({0, 0, 0});
        tweens.Scale(_double, 1, 0.3f)->SetEase(Ease::OutBack);
    }
    // The plain claim may come a little later, so the doubled one is seen first.
    const DelayNoAdOptionData& delay = _w.delayConfig.Value();
    if (withAd && delay.enable_other_claim_reward && delay.delay_seconds_other_claim_reward > 0) {
        co_await Delay(delay.delay_seconds_other_claim_reward);
        _claim->SetVisible(true);
        _claim->SetAlpha(0);
        tweens.Fade(_claim, 1, 0.3f);
    } else {
        _claim->SetVisible(true);
        _claim->SetLocalScale({0, 0, 0});
        tweens.Scale(_claim, 1, 0.3f)->SetEase(Ease::OutBack);
    }
}

void UIBehaviour_Rewards::OnClaim() {
    if (_claiming || _adRunning) return;
    _claiming = true;
    if (_w.sendRewardAction) _w.sendRewardAction("simple_claim", _shown.placement);
    // Granted before the animation starts, so closing the popup midway does not lose the reward.
    // This claims the queue's front, which is still the entry copied into _shown because later
    // rewards go behind it.
    _w.rewardsHandler.ClaimRewards();
    // Opening may still be running; stopping it keeps it from showing the buttons again during the
    // claim.
    _routine.Cancel();
    _routine = _host.GetEngine().Tasks().Start(Claimed());
}

void UIBehaviour_Rewards::OnDouble() {
    if (_claiming || _adRunning || _shown.multiplier <= 1) return;
    // Blocks both buttons until the ad answers, so a plain claim cannot take the entry in the
    // meantime.
    _adRunning = true;
    const int multiplier = _shown.multiplier;
    const std::string prefix = RewardMultiplierPrefix(multiplier);
    // The callback holds its own copies of multiplier and prefix, as it may run after this
    // function has returned. For a multiplier of 2 the ad placement is "double_" plus the reward's
    // placement.
    _adWait = _w.rewardedAds.ShowRewarded(
        prefix + "_" + _shown.placement, [this, multiplier, prefix](bool rewarded) {
            // Cleared before the result is checked, so that an unpaid ad leaves the buttons
            // working.
            _adRunning = false;
            if (!rewarded || _claiming) return;
            _claiming = true;
            _double->SetVisible(false);
            if (_w.sendMilestone) _w.sendMilestone("multiply_reward");
            if (_w.sendRewardAction) _w.sendRewardAction(prefix + "_claim", _shown.placement);
            _w.rewardsHandler.ClaimMultiplied(multiplier, prefix);
            _routine.Cancel();
            _routine = _host.GetEngine().Tasks().Start(Multiplied(multiplier));
        });
}

Task<> UIBehaviour_Rewards::Multiplied(int multiplier) {
    TweenManager& tweens = _host.GetEngine().Tweens();
    // Input is blocked only while the factor appears and the amounts change; Claimed adds its own
    // blocker for the exit.
    _w.inputsHandler.AddBlockerProcess(kDoubleProcess);
    for (ItemView& view : _itemViews) {
        view.times->SetText(fmt::format("x{}", multiplier));
        view.times->SetVisible(true);
        view.times->SetLocalScale({1.2f, 1.2f, 1.2f});
        view.times->SetAlpha(0);
        tweens.Scale(view.times, 1, 0.3f);
        tweens.Fade(view.times, 1, 0.3f);
    }
    co_await Delay(0.7);
    for (ItemView& view : _itemViews) {
        // An amount of 25 with a multiplier of 3 now reads 75. Only the label changes here:
        // OnDouble has already granted the reward.
        view.amount->SetText(fmt::format("{}", static_cast<int64_t>(view.value) * multiplier));
        tweens.Scale(view.amount, 1.5f, 0.3f);
        tweens.Fade(view.times, 0, 0.7f);
        tweens.LocalMove(view.times, {0, 270, 0}, 0.7f);
    }
    _w.inputsHandler.RemoveBlockerProcess(kDoubleProcess);
    co_await Delay(2.0);
    // Awaited inside this coroutine rather than assigned to _routine, which would replace the task
    // that is still running; cancelling _routine therefore covers the exit too.
    co_await Claimed();
}

// The nodes are taken by value so that they stay alive across the waits; tweens and random are
// references and must outlive the task.
Task<> FlyClaimedRewardsAway(TweenManager& tweens, IRandom& random, std::vector<Node::Ptr> items) {
    for (const Node::Ptr& item : items)
        tweens.Scale(item, 1.2f, 0.4f);
    co_await Delay(0.4);
    for (const Node::Ptr& item : items) {
        tweens.Scale(item, 0.5f, 0.7f)->SetEase(Ease::InBack);
        const Vec3 at = item->LocalPosition();
        tweens.LocalMove(item, {at.x, at.y - 2000, at.z}, 0.7f)->SetEase(Ease::InBack);
        co_await Delay(0.05 * random.Value());
    }
    // Covers the last item's 0.7 s drop plus a 0.4 s pause. With no items the waits still run.
    co_await Delay(0.7 + 0.4);
}

Task<> UIBehaviour_Rewards::Claimed() {
    _w.inputsHandler.AddBlockerProcess(kClaimedProcess);
    _claim->SetVisible(false);
    _double->SetVisible(false);
    std::vector<Node::Ptr> items;
    for (const ItemView& view : _itemViews)
        items.push_back(view.node);
    co_await FlyClaimedRewardsAway(_host.GetEngine().Tweens(), _w.random, std::move(items));
    _w.inputsHandler.RemoveBlockerProcess(kClaimedProcess);
    // Comes last because Deactivated cancels _routine, the task that is running this.
    Close();
}

void UIBehaviour_Rewards::Close() {
    UISystem& ui = _host.GetUISystem();
    if (ui.IsShown(_state)) ui.Close(_state);
    // Called after the state is closed, because the handler reopens the popup only if it is not
    // shown. When Activated found nothing pending, this does nothing and the popup stays closed.
    _w.rewardsHandler.OnPopupClosed();
}

}  // namespace mahjong
