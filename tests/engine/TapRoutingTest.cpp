// Engine::Tap: headless it reaches input directly; in a window it travels through SDL's event
// queue as mouse events, the way a player's mouse does. The window runs on SDL's dummy video
// driver, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/ui/UIWidgets.h"

namespace mahjong {
namespace {

struct Recorder {
    std::vector<std::string> node;  // what the button heard
    std::vector<std::string> sdl;   // mouse events SDL's queue carried

    void Listen(Node& button) {
        auto& h = button.Pointer();
        h.onPress = [this](const PointerEvent&) { node.push_back("press"); };
        h.onRelease = [this](const PointerEvent& e) {
            node.push_back(e.cancelled ? "cancelled" : "release");
        };
        h.onClick = [this](const PointerEvent&) { node.push_back("click"); };
    }
    static int Watch(void* self, SDL_Event* e) {
        auto& r = *static_cast<Recorder*>(self);
        auto at = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
        if (e->type == SDL_MOUSEMOTION) r.sdl.push_back("motion" + at(e->motion.x, e->motion.y));
        if (e->type == SDL_MOUSEBUTTONDOWN) r.sdl.push_back("down" + at(e->button.x, e->button.y));
        if (e->type == SDL_MOUSEBUTTONUP) r.sdl.push_back("up" + at(e->button.x, e->button.y));
        return 1;
    }
};

// A 40 x 40 button centred at screen pixel (30, 50) of a 200 x 100 screen (the UI root's
// origin is the screen's centre, y up).
Node::Ptr AddButton(Engine& engine) {
    auto button = Node::Create("button");
    button->SetLocalPosition({-70, 0, 0});
    Collider c;
    c.layer = kUiColliderLayer;
    c.size = {40, 40};
    button->SetCollider(c);
    engine.GetScene().Ui().AddChild(button);
    return button;
}

EngineOptions Options(bool headless) {
    EngineOptions o;
    o.headless = headless;
    o.width = 200;
    o.height = 100;
    o.contentRoot = MAHJONG_CONTENT_DIR;
    o.audio = false;
    return o;
}

TEST(TapRoutingTest, HeadlessTapsReachInputAndClickOverTwoFrames) {
    Engine engine(Options(true));
    ASSERT_TRUE(engine.Init());
    Recorder r;
    r.Listen(*AddButton(engine));
    long before = engine.Loop().FrameCount();
    engine.Tap({30, 50});
    EXPECT_EQ(r.node, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_EQ(engine.Loop().FrameCount() - before, 2);
    EXPECT_EQ(engine.ToWindow({30, 50}), (Vec2{30, 50}));

    r.node.clear();
    engine.Tap({150, 50});
    EXPECT_TRUE(r.node.empty()) << "a tap beside the button misses it";
}

TEST(TapRoutingTest, WindowTapsTravelThroughSdlsQueueAsMouseEvents) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    FakeClock clock;
    Engine engine(Options(false), &clock);
    if (!engine.Init()) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    Recorder r;
    r.Listen(*AddButton(engine));
    SDL_AddEventWatch(&Recorder::Watch, &r);
    engine.Tap({30, 50});
    SDL_DelEventWatch(&Recorder::Watch, &r);
    EXPECT_EQ(r.sdl, (std::vector<std::string>{"motion 30,50", "down 30,50", "up 30,50"}));
    EXPECT_EQ(r.node, (std::vector<std::string>{"press", "release", "click"}));
}

}  // namespace
}  // namespace mahjong
