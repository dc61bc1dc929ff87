/*
 * Finds a screen pixel where a tap would land on a named button, and builds the script commands on
 * that search. Entries hold weak references, so nodes destroyed with their screen just stop
 * matching. The reach test runs afresh against the scene on each lookup, so the answer fits the
 * layout of that moment.
 */
#include "gameplay/screens/ScreenButtons.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/ui/UISystem.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {

void ScreenButtons::Add(const std::string& name, const std::shared_ptr<Node>& node) {
    // Dead entries are swept here because the const lookups can only skip them; without this the
    // list would grow each time a screen's nodes are replaced.
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.node.expired(); }),
        _entries.end());
    if (node) _entries.push_back({name, node});
}

std::optional<Vec2> ScreenButtons::Reach(const Node& node) const {
    if (!node.VisibleInHierarchy()) return std::nullopt;
    if (const auto* button = dynamic_cast<const UIButton*>(&node); button && !button->Interactable())
        return std::nullopt;
    const Collider* collider = node.GetCollider();
    // Aims at the collider's centre, which may be off the node's origin; a node without a collider
    // is aimed at its origin.
    const Vec3 centre =
        node.TransformPoint(collider ? Vec3{collider->center.x, collider->center.y, 0} : Vec3{});
    const Vec2 screen = _scene.GetCamera(SceneRoot::Ui).WorldToScreen(centre);
    if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(_scene.ScreenWidth()) ||
        screen.y >= static_cast<float>(_scene.ScreenHeight()))
        return std::nullopt;
    // Each clip rectangle is in its own ancestor's space, so the point is converted anew at every
    // level.
    for (const Node* a = node.Parent(); a != nullptr; a = a->Parent()) {
        if (!a->ClipRect()) continue;
        const Vec3 local = a->InverseTransformPoint(centre);
        if (!a->ClipRect()->Contains({local.x, local.y})) return std::nullopt;
    }
    const std::vector<RaycastHit> hits = _scene.RaycastScreen(SceneRoot::Ui, screen);
    // The first hit that isn't clipped away decides, which relies on the hits coming topmost
    // first.
    for (const RaycastHit& hit : hits) {
        // A clipped-away list item is no obstacle; anything else on top is.
        bool clippedAway = false;
        for (const Node* a = hit.node->Parent(); a != nullptr && !clippedAway; a = a->Parent()) {
            if (!a->ClipRect()) continue;
            const Vec3 local = a->InverseTransformPoint(hit.point);
            clippedAway = !a->ClipRect()->Contains({local.x, local.y});
        }
        if (clippedAway) continue;
        // A hit on a child, such as a button's inner part, counts as the button; a hit on its
        // parent doesn't.
        if (hit.node == &node || node.IsAncestorOf(hit.node)) return screen;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Vec2> ScreenButtons::ScreenPosition(const std::string& name) const {
    for (const Entry& entry : _entries) {
        if (entry.name != name) continue;
        auto node = entry.node.lock();
        if (!node) continue;
        // An unreachable namesake doesn't end the search, so a covered "back" gives way to a later
        // one that can be tapped.
        if (auto at = Reach(*node)) return at;
    }
    return std::nullopt;
}

std::vector<std::string> ScreenButtons::ReachableNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : _entries) {
        auto node = entry.node.lock();
        if (node && Reach(*node)) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring duplicates, so the sort must come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void AddButtonScriptCommands(ScriptRunner& runner, Engine& engine, const ScreenButtons& buttons,
                             const UISystem& uiSystem) {
    using Result = ScriptRunner::Result;
    // The handlers capture by reference, so the engine, buttons and UI system must outlive their
    // use by the runner.
    runner.Register(
        "press",
        [&engine, &buttons](const ScriptRunner::Args& a) {
            if (a.size() != 1) return Result::BadArguments("expected a button name");
            const auto at = buttons.ScreenPosition(a[0]);
            if (!at) {
                return Result::Fail(1, fmt::format("no button \"{}\" on screen (buttons: {})", a[0],
                                                   fmt::join(buttons.ReachableNames(), ", ")));
            }
            engine.Tap(*at);
            return Result::Continue();
        },
        "press NAME");
    runner.Register(
        "expect-screen",
        [&uiSystem](const ScriptRunner::Args& a) {
            if (a.size() != 1) return Result::BadArguments("expected a screen name");
            const UIStateBase* current = uiSystem.currentState();
            // With no current state, "expect-screen none" passes.
            const std::string found = current ? current->Name() : "none";
            if (found != a[0])
                return Result::Fail(1, fmt::format("expected screen {}, found {}", a[0], found));
            return Result::Continue();
        },
        "expect-screen NAME");
}

}  // namespace mahjong
