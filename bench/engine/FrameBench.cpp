// Cost of one frame's update and draw-list work for a board-sized scene: 144 tiles of five
// nodes each (shadow, body, face, outline, collider), a tween on every tile.
#include <benchmark/benchmark.h>

#include "engine/FrameLoop.h"
#include "engine/Scene.h"
#include "engine/SpriteNode.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {
namespace {

struct Board {
    Scene scene;
    TweenManager tweens;
    std::vector<Node::Ptr> tiles;

    Board() {
        Sprite white = WhiteSprite();
        for (int i = 0; i < 144; ++i) {
            auto tile = Node::Create("tile");
            tile->SetSortingGroup(true);
            tile->SetSortingOrder(i);
            tile->SetLocalPosition({static_cast<float>(i % 12) - 6, static_cast<float>(i / 12) - 6, 0});
            for (const char* part : {"shadow", "body", "face", "outline"}) {
                auto s = SpriteNode::Create(part, white);
                s->SetSize({0.9f, 1.2f});
                tile->AddChild(s);
            }
            Collider c;
            c.layer = "tile";
            c.size = {0.9f, 1.2f};
            tile->SetCollider(c);
            scene.World().AddChild(tile);
            tiles.push_back(tile);
        }
    }
};

void BM_TweenStep(benchmark::State& state) {
    Board board;
    for (auto& t : board.tiles)
        board.tweens.LocalMove(t, t->LocalPosition() + Vec3{0, 1, 0}, 1e6f);
    for (auto _ : state)
        board.tweens.Step(1.0f / 60);
}
BENCHMARK(BM_TweenStep);

// The renderer's way: one list filled again every frame.
void BM_CollectDrawList(benchmark::State& state) {
    Board board;
    DrawList list;
    for (auto _ : state) {
        board.scene.CollectDrawList(SceneRoot::World, list);
        benchmark::DoNotOptimize(list.Size());
    }
}
BENCHMARK(BM_CollectDrawList);

// A fresh list of items with their own sort keys, as tests read it.
void BM_CollectDrawListCopy(benchmark::State& state) {
    Board board;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.scene.CollectDrawList(SceneRoot::World));
}
BENCHMARK(BM_CollectDrawListCopy);

void BM_RaycastScreen(benchmark::State& state) {
    Board board;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.scene.RaycastScreen(SceneRoot::World, {270, 480}, {"tile"}));
}
BENCHMARK(BM_RaycastScreen);

void BM_FrameUpdate(benchmark::State& state) {
    Board board;
    FakeClock clock;
    Dispatcher dispatcher;
    TaskRunner tasks(clock);
    FrameLoop loop(clock, dispatcher, tasks, board.tweens);
    for (auto& t : board.tiles)
        board.tweens.PunchRotation(t, {0, 0, 10}, 1e6f)->SetLoops(-1);
    for (int i = 0; i < 20; ++i)
        tasks.Periodic(0.5, [] {});
    DrawList list;
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        loop.RunUpdate();
        board.scene.CollectDrawList(SceneRoot::World, list);
        benchmark::DoNotOptimize(list.Size());
    }
}
BENCHMARK(BM_FrameUpdate);

}  // namespace
}  // namespace mahjong
