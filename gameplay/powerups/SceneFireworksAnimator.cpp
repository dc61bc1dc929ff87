#include "gameplay/powerups/SceneFireworksAnimator.h"

#include <algorithm>
#include <cmath>

#include "board/Geometry.h"
#include "engine/AnimationCurve.h"
#include "engine/SpriteNode.h"
#include "gameplay/board/ITileView.h"

namespace mahjong {

namespace {

Vec3 ToVec3(Float3 p) {
    return {p.X, p.Y, p.Z};
}

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};
constexpr Vec3 kForward{0, 0, 1};
constexpr Color kRocket = Color::Rgb8(255, 210, 120);

}  // namespace

Task<> SceneFireworksAnimator::Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) {
    TweenManager& tweens = _engine.Tweens();
    Node& world = _engine.GetScene().World();
    struct Rocket {
        Node::Ptr node;
        Vec3 start;
        Vec3 end;
    };
    std::vector<Rocket> rockets;
    // A firework called off mid-flight (its board was replaced) takes its rockets along.
    struct ClearRockets {
        std::vector<Rocket>& rockets;
        ~ClearRockets() {
            for (Rocket& rocket : rockets)
                rocket.node->RemoveFromParent();
        }
    } clearRockets{rockets};
    for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
        if (!sources[i] || !targets[i]) continue;
        Vec3 start = ToVec3(sources[i]->WorldPosition());
        start.x = 0;
        SpriteNode::Ptr node = SpriteNode::Create("firework", sprite);
        node->SetSize(Vec2{12, 12});
        node->SetColor(kRocket);
        node->SetLocalScale(0.0f);
        world.AddChild(node);
        node->SetPosition(start);
        rockets.push_back({node, start, ToVec3(targets[i]->WorldPosition())});
    }
    // Leftmost rocket curves out to the left, rightmost to the right.
    std::vector<size_t> order(rockets.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rockets[a].start.x < rockets[b].start.x; });
    const AnimationCurve curve(
        {AnimationCurve::Key(0, 0, 5), AnimationCurve::Key(0.21f, 0.21f, 0), AnimationCurve::Key(1, 1, 3)});
    for (size_t rank = 0; rank < order.size(); ++rank) {
        Rocket& rocket = rockets[order[rank]];
        const float n1 = static_cast<float>(order.size()) - 1;
        const float t = n1 > 0 ? static_cast<float>(rank) / n1 : 0;
        const float side = std::min(t, 1.0f) * 2 - 1;
        const Vec3 s = rocket.start;
        const Vec3 e = rocket.end;
        const Vec3 dir = (e - s).Normalized();
        const Vec3 perp = Cross(dir, kUp).Normalized();
        const Vec3 early = s + kRight * (2 * side) - kForward * 10;
        const Vec3 arc = s + (e - s) * 0.7f + perp * 3 + kUp * 5 - dir * 14;
        PathOptions options;
        options.resolution = 10;
        options.lookAhead = 0.02f;
        tweens.Path(rocket.node, {s, early, arc, e}, FlightSeconds, options)->SetEase(curve);
        tweens.Scale(rocket.node, 5.0f, 0.5f);
        tweens.Rotate(rocket.node, Vec3{0, 0, 1080}, FlightSeconds);
    }
    co_await Delay(std::nearbyint(FlightSeconds) * 0.78);
    for (Rocket& rocket : rockets) {
        const Vec3 at = rocket.node->Position();
        for (int burst = 0; burst < 2; ++burst) {
            SpriteNode::Ptr flash = SpriteNode::Create("explosion", sprite);
            flash->SetSize(Vec2{12, 12});
            flash->SetColor(kRocket);
            world.AddChild(flash);
            flash->SetPosition(Vec3{at.x, at.y, 100});
            tweens.Scale(flash, 8.0f + 4.0f * static_cast<float>(burst), 0.4f);
            tweens.Fade(flash, 0, 2.0f)->OnComplete([weak = std::weak_ptr<SpriteNode>(flash)] {
                if (auto node = weak.lock()) node->RemoveFromParent();
            });
        }
        rocket.node->RemoveFromParent();
    }
    co_await Delay(0.1);
}

}  // namespace mahjong
