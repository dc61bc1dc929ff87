/*
 * Launches a rocket for each usable pair of source and target tile, flies it along a curved path
 * and sets off two bursts where it ends. Fly builds the nodes and starts the movement tweens, then
 * waits on FireworkTimeline, whose per-frame callback reads the tweened positions back to drive
 * scale, trail and arrival. Burst is called from that callback and leaves behind nodes that remove
 * themselves on a timer, so they can outlast the flight. Rocket state lives in Fly's coroutine
 * frame, which the callbacks use by reference.
 */
#include "gameplay/powerups/SceneFireworksAnimator.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/AnimationCurve.h"
#include "gameplay/board/ITileView.h"

namespace mahjong {

namespace {

Vec3 ToVec3(Float3 p) {
    return {p.X, p.Y, p.Z};
}

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};
constexpr Vec3 kForward{0, 0, 1};
constexpr Color kHead = Color::Rgb8(255, 240, 200);
constexpr Color kTrail = Color::Rgb8(255, 190, 90);
const Color kBurstColors[] = {Color::Rgb8(255, 214, 102), Color::Rgb8(255, 120, 96),
                              Color::Rgb8(140, 210, 255), Color::Rgb8(255, 250, 236)};
// Canvas units of the head and a trail dot before the rocket's own scale.
constexpr float kHeadSize = 9;
constexpr float kDotSize = 4;
// Trails sort one below this and bursts one above, so the three layers keep their order among
// themselves.
constexpr int kOrderOverBoard = 150000000;
// The path's offsets are world units of a screen about three times smaller than ours (ours
// is 10.8 wide): scaled, the loop stays on screen with the same shape.
constexpr float kPathScale = 0.3f;
constexpr float kWorldPerUiUnit = 0.01f;

// Gives a zero vector for a near-zero length instead of dividing by it. Fly relies on this: a
// start that equals its end has no direction, and a vertical flight has no perpendicular to kUp,
// so those offsets simply drop out.
Vec3 SafeNormalized(Vec3 v) {
    return v.Length() < 0.00001f ? Vec3{} : v.Normalized();
}

}  // namespace

// Sparks and flash hang under one node, so removing that node clears the whole burst. All of them
// animate in its local space around the given point.
void SceneFireworksAnimator::Burst(Vec3 at, Color color) {
    TweenManager& tweens = _engine.Tweens();
    Node& world = _engine.GetScene().World();
    auto burst = Node::Create("explosion");
    burst->SetSortingOrder(kOrderOverBoard + 1);
    burst->SetSortingGroup(true);
    world.AddChild(burst);
    burst->SetPosition(at);
    for (int k = 0; k < BurstSparks; ++k) {
        auto spark = SpriteNode::Create("spark", sprite);
        const float size = 0.1f + 0.08f * _random.Value();
        spark->SetSize({size, size});
        // Every third spark, 6 of the 18, takes the caller's colour; the others pick from the
        // palette by index.
        spark->SetColor(k % 3 == 0 ? color : kBurstColors[k % std::size(kBurstColors)]);
        burst->AddChild(spark);
        // Each spark gets its own 20-degree slice and a random place inside it, so the ring stays
        // filled yet uneven. Spark 9 with a draw of 0.5 flies at 9.5 / 18 of a turn, 190 degrees.
        const float angle = 6.2832f * (static_cast<float>(k) + _random.Value()) / BurstSparks;
        const float reach = 0.6f + 0.7f * _random.Value();
        const float seconds = 0.7f + 0.5f * _random.Value();
        tweens.LocalMove(spark, {reach * std::cos(angle), reach * std::sin(angle) - 0.15f, 0}, seconds)
            ->SetEase(Ease::OutCubic);
        tweens.Fade(spark, 0, seconds)->SetEase(Ease::InQuad);
    }
    auto flash = SpriteNode::Create("flash", sprite);
    flash->SetSize({0.9f, 0.9f});
    flash->SetColor(Color(1, 0.97f, 0.85f, 0.9f));
    flash->SetLocalScale(0.2f);
    burst->AddChild(flash);
    tweens.Scale(flash, 1.3f, 0.3f)->SetEase(Ease::OutCubic);
    tweens.Fade(flash, 0, 0.3f);
    // Removed after 2 s.
    std::weak_ptr<Node> weak = burst;
    // An empty tween serves as the timer. It holds only a weak reference, so it does nothing if
    // the burst is already gone, and its 2 s outlast the fades above.
    tweens.Value(0, 1, 2.0f, [](float) {})->OnComplete([weak] {
        if (auto node = weak.lock()) node->RemoveFromParent();
    });
}

// Pairs tiles by index; surplus entries and pairs with a null are skipped. The tile pointers are
// read only before the co_await, so the flight itself doesn't depend on the tiles. With no rockets
// the timeline is still awaited, but no sound plays.
Task<> SceneFireworksAnimator::Fly(std::vector<ITileView*> sources, std::vector<ITileView*> targets) {
    ++flights;
    TweenManager& tweens = _engine.Tweens();
    Node& world = _engine.GetScene().World();
    struct Rocket {
        Node::Ptr node;
        SpriteNode::Ptr head;
        Node::Ptr trail;
        // World positions of the head, newest first, at most TrailDots of them.
        std::deque<Vec3> history;
        Vec3 start;
        Vec3 end;
        // Lowest z among the path's four points, and the larger distance of the two ends from it;
        // together they map z to scale.
        float z0 = 0;
        float depth = 1;
        bool arrived = false;
    };
    std::vector<Rocket> rockets;
    // A firework called off mid-flight (its board was replaced) takes its rockets along.
    struct ClearRockets {
        // Declared after the vector it refers to, so it is destroyed first, while the rockets
        // still exist.
        std::vector<Rocket>& rockets;
        ~ClearRockets() {
            for (Rocket& rocket : rockets)
                rocket.node->RemoveFromParent();
        }
    } clearRockets{rockets};
    for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
        if (!sources[i] || !targets[i]) continue;
        auto* view = dynamic_cast<Node*>(sources[i]);
        // A view that is not a Node, or has no parent, launches its rocket in the world.
        Node* parent = view && view->Parent() ? view->Parent() : &world;
        Rocket rocket;
        rocket.node = Node::Create("firework");
        rocket.node->SetSortingOrder(kOrderOverBoard);
        rocket.node->SetSortingGroup(true);
        rocket.head = SpriteNode::Create("head", sprite);
        rocket.head->SetSize({kHeadSize, kHeadSize});
        rocket.head->SetColor(kHead);
        rocket.head->SetLocalScale(0);
        rocket.head->SetSortingOrder(1);
        rocket.node->AddChild(rocket.head);
        // The trail's dots live in the world, left behind where the head has been.
        rocket.trail = Node::Create("trail");
        rocket.trail->SetSortingOrder(kOrderOverBoard - 1);
        rocket.trail->SetSortingGroup(true);
        rocket.trail->SetLocalScale(0);
        world.AddChild(rocket.trail);
        for (int d = 0; d < TrailDots; ++d) {
            auto dot = SpriteNode::Create("dot", sprite);
            dot->SetColor(kTrail);
            dot->SetVisible(false);
            rocket.trail->AddChild(dot);
        }
        parent->AddChild(rocket.node);
        Vec3 start = ToVec3(sources[i]->WorldPosition());
        start.x = 0;
        // A matched firework tile may already have gone to the stock above the screen: the
        // rocket still rises from within the screen.
        const float halfHeight = _engine.GetScene().UiSize().y / 2 * kWorldPerUiUnit;
        // With a UI height of 1920 the half height is 9.6 world units, so the start stays within
        // 7.68 of the centre.
        start.y = std::clamp(start.y, -0.8f * halfHeight, 0.8f * halfHeight);
        rocket.node->SetPosition(start);
        rocket.node->SetLocalScale(0);
        rocket.start = start;
        rocket.end = ToVec3(targets[i]->WorldPosition());
        rockets.push_back(std::move(rocket));
    }
    if (!rockets.empty()) _engine.GetAudio().Play({"sfx/firework_launch", 0.1f, 1});

    // Leftmost rocket curves out to the left, rightmost to the right.
    std::vector<size_t> order(rockets.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices, leaving the rockets in place; equal x keeps the order of the sources.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rockets[a].start.x < rockets[b].start.x; });
    const AnimationCurve curve(
        {AnimationCurve::Key(0, 0, 5), AnimationCurve::Key(0.21f, 0.21f, 0), AnimationCurve::Key(1, 1, 3)});
    for (size_t rank = 0; rank < order.size(); ++rank) {
        Rocket& rocket = rockets[order[rank]];
        const float n1 = static_cast<float>(order.size()) - 1;
        // Three rockets get t = 0, 0.5, 1 and so side = -1, 0, 1. A lone rocket gets t = 0 and
        // goes left.
        const float t = n1 > 0 ? static_cast<float>(rank) / n1 : 0;
        const float side = t < 0 ? -1 : std::min(t, 1.0f) * 2 - 1;
        const Vec3 s = rocket.start;
        const Vec3 e = rocket.end;
        const Vec3 dir = SafeNormalized(e - s);
        const Vec3 perp = SafeNormalized(Cross(dir, kUp));
        // Scaled, this is up to 0.6 units sideways and 3 units toward lower z, which is where the
        // rocket looks largest.
        const Vec3 early = s + (kRight * (2 * side) - kForward * 10) * kPathScale;
        const Vec3 arc = s + (e - s) * 0.7f + (perp * 3 + kUp * 5 - dir * 14) * kPathScale;
        rocket.z0 = std::min({s.z, early.z, arc.z, e.z});
        rocket.depth = std::max(std::fabs(s.z - rocket.z0), std::fabs(e.z - rocket.z0));
        PathOptions options;
        options.resolution = 10;
        options.lookAhead = 0.02f;
        tweens.Path(rocket.node, {s, early, arc, e}, FlightSeconds, options)->SetEase(curve);
        tweens.Scale(rocket.head, 1.0f, 0.5f);
        tweens.Rotate(rocket.head, Vec3{0, 0, 1080}, FlightSeconds);
        tweens.Scale(rocket.trail, 1.0f, 0.5f);
    }

    // Each frame: the scale follows the depth (7 nearest, 3 farthest), the trail follows
    // the head, and a rocket that has arrived bursts.
    auto eachFrame = [&](double elapsed) {
        for (Rocket& rocket : rockets) {
            const Vec3 at = rocket.node->Position();
            const float near =
                rocket.depth > 0 ? std::clamp(std::fabs(at.z - rocket.z0) / rocket.depth, 0.0f, 1.0f) : 0;
            // Scales of the object itself, in the world units of its parent's canvas.
            const float scale = 7 + (3 - 7) * near;
            // For ends at z = 0 and a lowest point at -3, the scale is 3 at launch and 7 at that
            // point.
            if (!rocket.arrived) rocket.node->SetLocalScale(scale);
            // One entry per call, so the trail's length in space depends on frame rate as well as
            // speed.
            rocket.history.push_front(at);
            while (rocket.history.size() > static_cast<size_t>(TrailDots))
                rocket.history.pop_back();
            // The dots are not children of the rocket, so its full scale, parents included, is
            // measured here and applied to their size.
            const float worldScale =
                (rocket.node->TransformPoint({1, 0, 0}) - rocket.node->TransformPoint({0, 0, 0})).Length();
            size_t d = 0;
            for (const Node::Ptr& child : rocket.trail->Children()) {
                auto* dot = static_cast<SpriteNode*>(child.get());
                // After arrival the dots are left alone, otherwise this would overwrite the alpha
                // of the fade started below.
                if (d < rocket.history.size() && !rocket.arrived) {
                    // Dot 0 has full size and alpha 0.85; dot 7 has fade 0.5, so 70% of the size
                    // and alpha 0.425.
                    const float fade = 1 - static_cast<float>(d) / TrailDots;
                    const float size = kDotSize * worldScale * (0.4f + 0.6f * fade);
                    dot->SetSize({size, size});
                    dot->SetPosition(rocket.history[d]);
                    dot->SetAlpha(0.85f * fade);
                    dot->SetVisible(true);
                }
                ++d;
            }
            // Arrival goes by time, not position, and the flag makes the bursts happen once even
            // if a long frame overshoots the landing.
            if (!rocket.arrived && elapsed >= FlightSeconds) {
                rocket.arrived = true;
                const Vec3 target{rocket.end.x, rocket.end.y, 100};
                Burst(target, kTrail);
                Burst(target + Vec3{0.1f, 0.05f, 0}, kHead);
                _engine.GetAudio().Play({"sfx/firework_burst", 0.1f, 1});
                // The trail stops and fades out, removed after 2 s.
                for (const Node::Ptr& child : rocket.trail->Children())
                    tweens.Fade(child, 0, 0.4f);
                std::weak_ptr<Node> trail = rocket.trail;
                tweens.Value(0, 1, 2.0f, [](float) {})->OnComplete([trail] {
                    if (auto node = trail.lock()) node->RemoveFromParent();
                });
            }
        }
    };
    co_await FireworkTimeline(eachFrame, [&] {
        // ClearRockets repeats this when Fly ends, so RemoveFromParent must accept a node that is
        // already detached.
        for (Rocket& rocket : rockets)
            rocket.node->RemoveFromParent();
    });
}

}  // namespace mahjong
