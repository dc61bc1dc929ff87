#pragma once
// Buttons by name, for headless scripts ("press play") and tests: every screen registers
// its named buttons and toggles here. A name is found only where a tap would reach it: the
// node is visible and interactable, its centre is on screen and inside the clipping of its
// lists, and nothing drawn over it (a popup, say) takes the tap first. Several nodes may
// share a name (each screen has its "back"); the one a tap reaches wins.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace mahjong {

class Engine;
class ScriptRunner;
class UISystem;

class ScreenButtons {
public:
    explicit ScreenButtons(const Scene& scene) : _scene(scene) {}

    void Add(const std::string& name, const std::shared_ptr<Node>& node);
    // Where to tap, in screen pixels, for the reachable node of that name.
    std::optional<Vec2> ScreenPosition(const std::string& name) const;
    // The names a tap can reach now, sorted (for error messages and debugging).
    std::vector<std::string> ReachableNames() const;

private:
    struct Entry {
        std::string name;
        std::weak_ptr<Node> node;
    };
    std::optional<Vec2> Reach(const Node& node) const;

    const Scene& _scene;
    std::vector<Entry> _entries;
};

// Script commands on the registry: "press NAME" (a press and release at the centre of the
// reachable button of that name) and "expect-screen NAME" (the current UI state's name).
void AddButtonScriptCommands(ScriptRunner& runner, Engine& engine, const ScreenButtons& buttons,
                             const UISystem& uiSystem);

}  // namespace mahjong
