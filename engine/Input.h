#pragma once
// Pointer input from mouse and touch, and injected events from scripts and tests, all
// through one path. Events queue up and are applied at the input phase of the next frame.
//
// Routing (first touch only): a press goes to the nearest collider hit under the pointer,
// the UI root before the world, then up to the nearest node with an enabled pointer handler.
// A UI hit without a handler swallows the press. While held, the pressed node gets onDrag
// every frame; once the pointer moves beyond the drag slop and only an ancestor handles
// drags (a scroll list holding buttons), the press is cancelled on the node and handed to
// the ancestor. Release goes to the pressed node; onClick follows when the release is over it.
// While any blocker condition holds, presses are ignored and a held press is released as
// cancelled.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "base/Clock.h"
#include "base/SubscriptionList.h"
#include "engine/Scene.h"

namespace mahjong {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position;
    Vec2 previous;  // position at the previous frame
    Vec2 start;
    TouchPhase phase = TouchPhase::Began;
    double startTime = 0;
};

class Input {
public:
    Input(Scene& scene, const IClock& clock) : _scene(scene), _clock(clock), _blockers(new Blockers) {}
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Pointer events in screen pixels; id 0 is the mouse, touches use their own ids.
    void PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    void PointerCancel(int id);
    void Scroll(float delta, Vec2 screen);

    // The input phase of a frame.
    void Update();

    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Mouse wheel (or trackpad) movement of this frame; positive away from the user.
    float ScrollDelta() const { return _scroll; }
    Vec2 ScrollPosition() const { return _scrollAt; }

    // At least one touch, and the first one is over a UI collider.
    bool IsPointerOverUI() const;
    bool IsOverUI(Vec2 screen) const;

    // Input is ignored while any condition holds, each while its handle lives.
    [[nodiscard]] Subscription AddBlocker(std::function<bool()> condition);
    bool Blocked() const;

    float dragSlopPixels = 10;

    // The node holding the current press (for tests and the debug overlay).
    Node* PressedNode() const { return _press ? _press->target.lock().get() : nullptr; }

private:
    struct Event {
        enum class Kind { Down, Move, Up, Cancel } kind;
        int id;
        Vec2 position;
    };
    struct Press {
        int pointerId = 0;
        std::weak_ptr<Node> target;
        std::weak_ptr<Node> dragTarget;  // an ancestor that takes over drags
        SceneRoot root = SceneRoot::World;
        Vec2 start;
        Vec2 position;
        double startTime = 0;
        bool moved = false;
        bool longPressFired = false;
        bool firstFrame = true;
    };

    void Apply(const Event& e);
    void BeginPress(const Touch& touch);
    void EndPress(Vec2 position, bool cancelled);
    PointerEvent MakeEvent(Vec2 position, bool cancelled) const;
    std::shared_ptr<Node> HandlerNode(Node* hit, bool wantDrag) const;

    Scene& _scene;
    const IClock& _clock;
    std::deque<Event> _queue;
    std::vector<Touch> _touches;
    std::unique_ptr<Press> _press;
    float _scroll = 0, _pendingScroll = 0;
    Vec2 _scrollAt;
    using Blockers = SubscriptionList<std::function<bool()>>;
    Blockers* _blockers;
};

// Two-finger pinch and pan, read from the touches once per frame.
class TwoFingerGesture {
public:
    void Update(const Input& input);
    bool Active() const { return _active; }
    bool Began() const { return _began; }  // this frame
    bool Ended() const { return _ended; }  // this frame
    float StartDistance() const { return _startDistance; }
    float Distance() const { return _distance; }
    // Start distance over current distance: 2 when the fingers moved to half their distance.
    float DistanceRatio() const;
    Vec2 StartMidpoint() const { return _startMid; }
    Vec2 Midpoint() const { return _mid; }
    Vec2 MidpointDelta() const { return _mid - _previousMid; }

private:
    bool _active = false, _began = false, _ended = false;
    int _a = -1, _b = -1;
    float _startDistance = 0, _distance = 0;
    Vec2 _startMid, _mid, _previousMid;
};

}  // namespace mahjong
