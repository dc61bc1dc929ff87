#pragma once
// The firework flight on the scene: one rocket per target, launched from the board's
// centre line at the height of its firework tile, under that tile's parent. It curves out
// to its side and in to the target along a Catmull-Rom path, larger when nearer, its head
// spinning and a trail of sparks behind it; where it lands, two bursts.
#include <optional>

#include "base/Random.h"
#include "engine/Engine.h"
#include "engine/SpriteNode.h"
#include "gameplay/powerups/IFireworksAnimator.h"

namespace mahjong {

class SceneFireworksAnimator final : public IFireworksAnimator {
public:
    static constexpr float FlightSeconds = static_cast<float>(FireworkTimes::LandSeconds);
    static constexpr int TrailDots = 14;
    static constexpr int BurstSparks = 18;

    explicit SceneFireworksAnimator(Engine& engine) : _engine(engine) {}
    Task<> Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) override;

    // The rocket head, trail and burst picture (a soft dot); set by the composition root.
    std::optional<Sprite> sprite;
    int flights = 0;

private:
    void Burst(Vec3 at, Color color);

    Engine& _engine;
    DefaultRandom _random;
};

}  // namespace mahjong
