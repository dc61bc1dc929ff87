/*
 * Turns queued pointer events into a list of touches and at most one press, and calls the handlers
 * of the pressed node. Update works in a fixed order: it drops ended touches, applies the queue,
 * then checks the held press for a blocker, a lost target, a drag takeover, a drag and a long
 * press. A press holds its nodes weakly, so it does not keep a removed node alive.
 * TwoFingerGesture only reads the touches, so it belongs after Input's Update in a frame.
 */
#include "engine/Input.h"

#include <algorithm>

#include "base/Log.h"

namespace mahjong {

void Input::PointerDown(int id, Vec2 screen) {
    _queue.push_back({Event::Kind::Down, id, screen});
}
void Input::PointerMove(int id, Vec2 screen) {
    _queue.push_back({Event::Kind::Move, id, screen});
}
void Input::PointerUp(int id, Vec2 screen) {
    _queue.push_back({Event::Kind::Up, id, screen});
}
void Input::PointerCancel(int id) {
    _queue.push_back({Event::Kind::Cancel, id, {}});
}
void Input::Scroll(float delta, Vec2 screen) {
    // Steps between two frames add up: 1 and then 2 give a ScrollDelta of 3, for one frame.
    _pendingScroll += delta;
    _scrollAt = screen;
}

Input::~Input() {
    _blockers->Close();
}

Subscription Input::AddBlocker(std::function<bool()> condition) {
    return _blockers->Add(std::move(condition));
}

bool Input::Blocked() const {
    for (const auto& b : _blockers->entries)
        if (b.value && b.value()) return true;
    return false;
}

bool Input::IsOverUI(Vec2 screen) const {
    return !_scene.RaycastScreen(SceneRoot::Ui, screen).empty();
}

bool Input::IsPointerOverUI() const {
    return !_touches.empty() && IsOverUI(_touches.front().position);
}

std::shared_ptr<Node> Input::HandlerNode(Node* hit, bool wantDrag) const {
    // Disabled handlers are passed over, so an ancestor can still take the press. With wantDrag,
    // so are handlers without onDrag.
    for (Node* n = hit; n; n = n->Parent()) {
        PointerHandler* h = n->GetPointerHandler();
        if (h && h->enabled && (!wantDrag || h->onDrag)) return n->weak_from_this().lock();
    }
    return nullptr;
}

// Reads the pointer id, camera root and start point from the current press, so it must run before
// the press is reset. Without a press it uses the world camera.
PointerEvent Input::MakeEvent(Vec2 position, bool cancelled) const {
    PointerEvent e;
    e.pointerId = _press ? _press->pointerId : 0;
    e.screen = position;
    e.world = _scene.GetCamera(_press ? _press->root : SceneRoot::World).ScreenToWorld(position, 0);
    e.pressScreen = _press ? _press->start : position;
    e.time = _clock.RealtimeSeconds();
    e.cancelled = cancelled;
    return e;
}

void Input::BeginPress(const Touch& touch) {
    SceneRoot root = SceneRoot::Ui;
    auto hits = _scene.RaycastScreen(SceneRoot::Ui, touch.position);
    if (hits.empty()) {
        root = SceneRoot::World;
        hits = _scene.RaycastScreen(SceneRoot::World, touch.position);
    }
    if (hits.empty()) return;
    auto target = HandlerNode(hits.front().node, false);
    if (!target) return;
    _press = std::make_unique<Press>();
    _press->pointerId = touch.id;
    _press->target = target;
    auto drag = HandlerNode(hits.front().node, true);
    // If the target handles drags itself, both walks stop at the same node and there is nobody to
    // hand over to.
    if (drag && drag != target) _press->dragTarget = drag;
    _press->root = root;
    _press->start = _press->position = touch.position;
    _press->startTime = _clock.RealtimeSeconds();
    PointerHandler* h = target->GetPointerHandler();
    if (h->onPress) h->onPress(MakeEvent(touch.position, false));
}

void Input::EndPress(Vec2 position, bool cancelled) {
    if (!_press) return;
    auto target = _press->target.lock();
    PointerEvent e = MakeEvent(position, cancelled);
    bool over = false;
    if (target && !cancelled) {
        // A child of the target counts as being over it, through the walk up the parents; another
        // node lying in front does not, and the click is lost.
        for (const auto& hit : _scene.RaycastScreen(_press->root, position)) {
            for (Node* n = hit.node; n; n = n->Parent())
                if (n == target.get()) over = true;
            break;  // only the nearest hit counts
        }
    }
    _press.reset();  // before the callbacks, which may start anything
    if (!target) return;
    PointerHandler* h = target->GetPointerHandler();
    if (!h) return;
    if (h->onRelease) h->onRelease(e);
    if (over && h->enabled && h->onClick) h->onClick(e);
}

void Input::Apply(const Event& e) {
    auto touch = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id == e.id; });
    switch (e.kind) {
        case Event::Kind::Down: {
            if (touch != _touches.end()) return;  // already down
            Touch t;
            t.id = e.id;
            t.position = t.previous = t.start = e.position;
            t.startTime = _clock.RealtimeSeconds();
            _touches.push_back(t);
            // Leaves out the touch just added. Touches that ended this frame do not count, so a
            // finger landing as another lifts can still start a press.
            bool first = std::none_of(_touches.begin(), _touches.end() - 1, [](const Touch& o) {
                return o.phase != TouchPhase::Ended && o.phase != TouchPhase::Canceled;
            });
            if (first && !_press && !Blocked()) BeginPress(t);
            break;
        }
        case Event::Kind::Move:
            if (touch == _touches.end()) return;
            touch->position = e.position;
            // A touch that lands and moves within one frame still shows as Began.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            if (_press && _press->pointerId == e.id) _press->position = e.position;
            break;
        case Event::Kind::Up:
            if (touch == _touches.end()) return;
            touch->position = e.position;
            // A quick tap queued within one frame shows up in Touches only as Ended, but its press
            // and release callbacks still run, both from here in Apply.
            touch->phase = TouchPhase::Ended;
            if (_press && _press->pointerId == e.id) EndPress(e.position, false);
            break;
        case Event::Kind::Cancel:
            if (touch == _touches.end()) return;
            touch->phase = TouchPhase::Canceled;
            // A cancel event carries no position, so the touch's last one is used.
            if (_press && _press->pointerId == e.id) EndPress(touch->position, true);
            break;
    }
}

void Input::Update() {
    // Touches that ended last frame leave; the rest become stationary until they move.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   _touches.end());
    for (auto& t : _touches) {
        t.previous = t.position;
        t.phase = TouchPhase::Stationary;
    }
    _scroll = _pendingScroll;
    _pendingScroll = 0;
    while (!_queue.empty()) {
        Event e = _queue.front();
        _queue.pop_front();
        Apply(e);
    }
    if (!_press) return;
    if (Blocked()) {
        EndPress(_press->position, true);
        return;
    }
    auto target = _press->target.lock();
    // A destroyed or hidden target drops the press without a release callback.
    if (!target || !target->VisibleInHierarchy()) {
        _press.reset();
        return;
    }
    // Stays set even if the pointer comes back, which also rules out a long press. With a slop of
    // 10, a move by (6, 8) is exactly 10 and does not count; (6, 9) does.
    if ((_press->position - _press->start).Length() > dragSlopPixels) _press->moved = true;
    // A drag handled only by an ancestor takes the press over.
    if (_press->moved) {
        if (auto ancestor = _press->dragTarget.lock()) {
            Vec2 at = _press->position;
            PointerHandler* h = target->GetPointerHandler();
            // Marked as cancelled, and sent without onClick, so a button inside a list does not
            // fire when the list is dragged. The ancestor's onPress then gets the original start
            // point, not the current one.
            if (h && h->onRelease) h->onRelease(MakeEvent(at, true));
            _press->target = ancestor;
            _press->dragTarget.reset();
            target = ancestor;
            PointerHandler* ah = ancestor->GetPointerHandler();
            if (ah->onPress) ah->onPress(MakeEvent(_press->start, false));
        }
    }
    PointerHandler* h = target->GetPointerHandler();
    if (!h || !_press) return;
    // The frame that began the press sends no onDrag; later frames do, even when the pointer
    // rests.
    if (_press->firstFrame) {
        _press->firstFrame = false;
    } else if (h->onDrag) {
        h->onDrag(MakeEvent(_press->position, false));
        h = target->GetPointerHandler();  // the callback may have replaced the handler
    }
    if (!h || !_press || _press->longPressFired || h->longPressSeconds <= 0 || !h->onLongPress ||
        _press->moved)
        return;
    // The tolerance accepts a time that rounding leaves just short of the limit. The flag keeps it
    // to one call per press.
    if (_clock.RealtimeSeconds() - _press->startTime >= h->longPressSeconds - 1e-6) {
        _press->longPressFired = true;
        h->onLongPress(MakeEvent(_press->position, false));
    }
}

// --- TwoFingerGesture ---

float TwoFingerGesture::DistanceRatio() const {
    // Fingers at almost the same spot give 1, which avoids dividing by zero.
    return _distance > 1e-3f ? _startDistance / _distance : 1;
}

void TwoFingerGesture::Update(const Input& input) {
    _began = _ended = false;
    const auto& touches = input.Touches();
    auto live = [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    };
    // Touches keep the order in which they landed, so the two oldest live ones form the gesture
    // and a third finger is ignored.
    std::vector<const Touch*> down;
    for (const auto& t : touches)
        if (live(t)) down.push_back(&t);
    if (down.size() < 2) {
        if (_active) _ended = true;
        _active = false;
        return;
    }
    const Touch& a = *down[0];
    const Touch& b = *down[1];
    Vec2 mid = (a.position + b.position) * 0.5f;
    float dist = (a.position - b.position).Length();
    // When one of the pair lifts while a third finger is down, the new pair starts over with its
    // own distance and midpoint. That avoids a jump: Began is true again, the ratio is 1 and
    // MidpointDelta is zero.
    if (!_active || a.id != _a || b.id != _b) {
        _active = _began = true;
        _a = a.id;
        _b = b.id;
        _startDistance = dist;
        _startMid = _previousMid = mid;
    } else {
        // Must run before _mid is overwritten, or MidpointDelta would be zero.
        _previousMid = _mid;
    }
    _mid = mid;
    _distance = dist;
}

}  // namespace mahjong
