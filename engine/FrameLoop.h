#pragma once
// The frame loop, driven one callback at a time (a desktop loop, a browser's animation frame
// or a headless script all call Tick). Updates run at a fixed 60 per second of clock time;
// when the clock has run ahead, up to MaxCatchUp updates run in one Tick and the rest of the
// lag is dropped. After the updates of a Tick the scene is rendered once.
//
// One update, in this order:
//   1. input       pointer events queued since the last frame reach their nodes
//   2. dispatcher  the main-thread queue is drained (work posted from other threads and
//                  change notices posted during the previous frame)
//   3. second tick the once-per-second time updater, when a second of clock time has passed
//   4. updates     per-frame hooks, in the order they were added
//   5. tasks       coroutines whose delay, frame count or condition is met resume
//   6. tweens      every tween advances by one fixed step (1/60 s)
//   7. late        late-update hooks (follow-the-target logic after tweens)
// Then, once per Tick: render.
#include <functional>
#include <vector>

#include "base/Clock.h"
#include "base/Dispatcher.h"
#include "base/SubscriptionList.h"
#include "engine/Task.h"
#include "engine/TweenManager.h"

namespace mahjong {

class FrameLoop {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    using Hook = std::function<void()>;

    FrameLoop(const IClock& clock, Dispatcher& dispatcher, TaskRunner& tasks, TweenManager& tweens);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void SetInputPhase(Hook hook) { _input = std::move(hook); }
    // Hooks run while their handle lives. The time updater: hooks run once per second of
    // clock time, in the order added.
    [[nodiscard]] Subscription AddSecondTick(Hook hook);
    void SetRender(Hook hook) { _render = std::move(hook); }
    [[nodiscard]] Subscription AddUpdate(Hook hook);
    [[nodiscard]] Subscription AddLateUpdate(Hook hook);
    void SetMaxCatchUp(int updates) { _maxCatchUp = updates < 1 ? 1 : updates; }

    // One callback: runs the updates that are due, then renders if any ran. Returns the
    // number of updates run.
    int Tick();
    // One update now, whatever the clock says (tests).
    void RunUpdate();

    long FrameCount() const { return _frames; }
    // Fixed-step time: frames run times 1/60 s.
    double GameTime() const { return static_cast<double>(_frames) * kFrameSeconds; }
    float DeltaTime() const { return static_cast<float>(kFrameSeconds); }
    // How long a desktop loop may sleep before the next update is due.
    double SecondsUntilNextUpdate() const;

private:
    enum class Phase { Update, Late, Second };
    struct Slot {
        Hook hook;
        Phase phase;
    };
    struct Hooks final : SubscriptionList<Slot> {
        void Remove(uint64_t id) override {
            for (auto& e : entries)
                if (e.id == id) e.value.hook = nullptr;  // swept after the current update
        }
    };
    using Entry = Hooks::Entry;
    Subscription Add(Hook hook, Phase phase);
    void RunPhase(Phase phase, const char* name);

    const IClock& _clock;
    Dispatcher& _dispatcher;
    TaskRunner& _tasks;
    TweenManager& _tweens;
    Hook _input, _render;
    Hooks* _hooks;
    int _maxCatchUp = 4;
    bool _started = false;
    double _last = 0;
    double _lag = 0;
    double _nextSecond = 0;
    long _frames = 0;
};

}  // namespace mahjong
