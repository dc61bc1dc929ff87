#pragma once
// The firework flight on the scene: one rocket per target, launched from the board's
// centre line at the height of its firework tile, curving out to its side and in to the
// target, larger when nearer; two bursts where it lands.
#include <optional>

#include "engine/Engine.h"
#include "engine/SpriteNode.h"
#include "gameplay/powerups/IFireworksAnimator.h"

namespace mahjong {

class SceneFireworksAnimator final : public IFireworksAnimator {
public:
    static constexpr float FlightSeconds = 1.5f;

    explicit SceneFireworksAnimator(Engine& engine) : _engine(engine) {}
    Task<> Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) override;

    // The rocket head and burst picture (a soft dot); set by the composition root.
    std::optional<Sprite> sprite;

private:
    Engine& _engine;
};

}  // namespace mahjong
