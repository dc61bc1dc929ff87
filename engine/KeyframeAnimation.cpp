/*
 * Samples keyed curves at a moving play head and writes the results to scene nodes or float
 * setters, firing timed callbacks on the way. Play records the rest pose of the nodes that tracks
 * refer to; each Update then moves the head and has the pose rebuilt from that rest, so nothing
 * accumulates from frame to frame. Callbacks may replay or stop the animation that is calling
 * them, so the update path compares a generation counter after callbacks and gives up once it has
 * moved. The animator on top keeps one animation current and has it restore the rest pose before
 * another starts.
 */
#include "engine/KeyframeAnimation.h"

#include <algorithm>
#include <cmath>

namespace mahjong {

// ---------------------------------------------------------------- track

KeyframeTrack::KeyframeTrack(std::vector<Key> keys) : _keys(std::move(keys)) {
    // Evaluate, Add and Duration all depend on this ordering.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

KeyframeTrack& KeyframeTrack::Add(float time, float value, Ease ease) {
    // upper_bound places the new key after those with the same time. Adding (1, 0) and then (1, 5)
    // therefore makes the curve read 5 at exactly time 1.
    auto at =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    _keys.insert(at, Key{time, value, ease});
    return *this;
}

float KeyframeTrack::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    // Strictly less, so that with several keys at the first time the last of them wins, as it does
    // everywhere else on the curve.
    if (time < _keys.front().time) return _keys.front().value;
    // The >= ensures that the search below finds a later key, so next can be dereferenced; the
    // check before it ensures there is a key ahead of next.
    if (time >= _keys.back().time) return _keys.back().value;
    // First key strictly later than time; the segment starts at the key before it.
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    // Guards the division below against a segment of no length.
    if (span <= 0) return b.value;
    float t = (time - a.time) / span;
    // Between keys (0, 0.2) and (0.5, 1.4), time 0.25 gives t = 0.5; an easing that returns t
    // unchanged then yields 0.2 + 1.2 * 0.5 = 0.8. The namespace is spelled out because the member
    // Evaluate hides the free function.
    return a.value + (b.value - a.value) * mahjong::Evaluate(a.ease, t);
}

// ------------------------------------------------------------ animation

KeyframeAnimation::KeyframeAnimation(std::string name) : _name(std::move(name)) {}

KeyframeAnimation& KeyframeAnimation::AddTrack(std::string trackName, KeyProperty property,
                                               KeyframeTrack track, std::string nodePath) {
    return Put(Track{std::move(trackName), property, std::move(nodePath), nullptr, std::move(track)});
}

KeyframeAnimation& KeyframeAnimation::AddValueTrack(std::string trackName, Setter setter,
                                                    KeyframeTrack track) {
    // The property is only a filler, since ApplyAt looks at the setter first. The setter must not
    // be empty: an empty one is what marks a node track.
    return Put(Track{std::move(trackName), KeyProperty::Alpha, {}, std::move(setter), std::move(track)});
}

// A replaced track keeps its place in the list, and with it the order in which setters run. A node
// track put in during play has no effect until the next Play if its path was not captured.
KeyframeAnimation& KeyframeAnimation::Put(Track track) {
    for (auto& existing : _tracks) {
        if (existing.name == track.name) {
            existing = std::move(track);
            return *this;
        }
    }
    _tracks.push_back(std::move(track));
    return *this;
}

// The pointer leads into the track list, so adding another track may invalidate it.
const KeyframeTrack* KeyframeAnimation::FindTrack(const std::string& trackName) const {
    for (const auto& t : _tracks)
        if (t.name == trackName) return &t.curve;
    return nullptr;
}

KeyframeAnimation& KeyframeAnimation::AddEvent(float time, Callback callback) {
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const Event& e) { return t < e.time; });
    _events.insert(at, Event{time, std::move(callback)});
    return *this;
}

KeyframeAnimation& KeyframeAnimation::OnComplete(Callback callback) {
    _onComplete = std::move(callback);
    return *this;
}

KeyframeAnimation& KeyframeAnimation::SetLoop(bool loop) {
    _loop = loop;
    return *this;
}

KeyframeAnimation& KeyframeAnimation::SetSpeed(float speed) {
    // A speed of 0 freezes the play head. Negative speeds are raised to 0 because FireEvents
    // expects time to run forwards.
    _speed = speed < 0 ? 0 : speed;
    return *this;
}

KeyframeAnimation& KeyframeAnimation::SetDuration(float seconds) {
    _duration = seconds;
    return *this;
}

float KeyframeAnimation::Duration() const {
    // An explicit duration wins even when it is shorter than the content: with a duration of 2, an
    // event at 3 is not reached. A negative value brings back the derived length.
    if (_duration >= 0) return _duration;
    float d = 0;
    for (const auto& t : _tracks)
        d = std::max(d, t.curve.Duration());
    if (!_events.empty()) d = std::max(d, _events.back().time);
    return d;
}

// Only changes where the next Play captures from; the rest entries held now still point at the
// former nodes.
void KeyframeAnimation::SetTarget(const Node::Ptr& node) {
    _target = node;
}

void KeyframeAnimation::CaptureRest() {
    _rest.clear();
    auto root = _target.lock();
    if (!root) return;
    // Stores one entry per path, so several tracks on a node share a single rest pose. A path that
    // finds no node gets no entry, and ApplyAt skips its tracks.
    auto add = [&](const std::string& path) {
        for (const auto& r : _rest)
            if (r.path == path) return;
        Node* n = path.empty() ? root.get() : root->Find(path);
        if (!n) return;
        Rest r;
        r.node = n->shared_from_this();
        r.path = path;
        r.position = n->LocalPosition();
        r.rotation = n->LocalRotation();
        r.scale = n->LocalScale();
        r.alpha = n->Alpha();
        _rest.push_back(std::move(r));
    };
    for (const auto& t : _tracks)
        if (!t.setter) add(t.nodePath);
}

KeyframeAnimation::Rest* KeyframeAnimation::RestFor(const std::string& path) {
    for (auto& r : _rest)
        if (r.path == path) return &r;
    return nullptr;
}

void KeyframeAnimation::Play() {
    // Restoring first lets CaptureRest read the true rest pose. Otherwise a restart halfway
    // through a 1.02 stretch would take the stretched scale as rest and grow with every replay.
    // After a natural end nothing is restored here, so the pose then on the node becomes the new
    // rest.
    if (_playing) Stop(true);
    ++_generation;
    CaptureRest();
    _time = 0;
    _playing = true;
    _finished = false;
    // FireEvents normally leaves out the start of its window; this flag makes the first Update
    // include it, so events at 0 are not lost.
    _startPending = true;
    ApplyAt(0);
}

void KeyframeAnimation::ApplyAt(float time) {
    struct Pose {
        Vec3 offset, rotation;
        float sx = 1, sy = 1, alpha = 1;
        bool touched = false;
    };
    // Tracks are first combined per rest entry and each node is written once afterwards. Scale 2
    // and ScaleX 1.5 together give factors 3 and 2, so a rest scale of (2, 2, 1) becomes (6, 4,
    // 1).
    std::vector<Pose> poses(_rest.size());
    for (const auto& t : _tracks) {
        float v = t.curve.Evaluate(time);
        if (t.setter) {
            // Runs while _tracks is being iterated, so a setter must not add tracks to this
            // animation.
            t.setter(v);
            continue;
        }
        Rest* r = RestFor(t.nodePath);
        if (!r) continue;
        Pose& p = poses[static_cast<size_t>(r - _rest.data())];
        p.touched = true;
        switch (t.property) {
            case KeyProperty::PositionX:
                p.offset.x += v;
                break;
            case KeyProperty::PositionY:
                p.offset.y += v;
                break;
            case KeyProperty::Scale:
                p.sx *= v;
                p.sy *= v;
                break;
            case KeyProperty::ScaleX:
                p.sx *= v;
                break;
            case KeyProperty::ScaleY:
                p.sy *= v;
                break;
            case KeyProperty::Rotation:
                p.rotation.z += v;
                break;
            case KeyProperty::Alpha:
                p.alpha *= v;
                break;
        }
    }
    for (size_t i = 0; i < _rest.size(); ++i) {
        // Happens when the track that caused the capture was replaced after Play.
        if (!poses[i].touched) continue;
        auto node = _rest[i].node.lock();
        if (!node) continue;
        const Rest& r = _rest[i];
        const Pose& p = poses[i];
        // All four properties are written even if only one is animated, so changes made to them
        // from elsewhere during play are overwritten at the next update.
        node->SetLocalPosition(r.position + p.offset);
        node->SetLocalRotation(r.rotation + p.rotation);
        node->SetLocalScale({r.scale.x * p.sx, r.scale.y * p.sy, r.scale.z});
        node->SetAlpha(r.alpha * p.alpha);
    }
}

void KeyframeAnimation::FireEvents(float from, float to, bool includeFrom, unsigned generation) {
    // Callbacks may add events, stop or restart the animation: index by position and bail out
    // as soon as the generation changes.
    for (size_t i = 0; i < _events.size(); ++i) {
        float t = _events[i].time;
        // The window is open at the start and closed at the end, so steps 0 to 0.1 and 0.1 to 0.2
        // fire an event at 0.1 once, in the first step.
        bool inside = (includeFrom ? t >= from : t > from) && t <= to;
        if (!inside) continue;
        // A copy, because the callback may add events and move the stored one while it is still
        // running.
        Callback cb = _events[i].callback;
        if (cb) cb();
        if (generation != _generation) return;
    }
}

void KeyframeAnimation::Update(float dt) {
    if (!_playing) return;
    unsigned generation = _generation;
    float d = Duration();
    float from = _time;
    bool includeFrom = _startPending;
    _startPending = false;
    float to = from + std::max(0.0f, dt) * _speed;

    // A loop of zero length also ends here, without OnComplete; the wrapping below would never
    // finish by subtracting 0.
    if (!_loop || d <= 0) {
        if (to >= d) {
            _time = d;
            // The pose comes before the events so that callbacks see the node as it is at the end.
            ApplyAt(d);
            FireEvents(from, d, includeFrom, generation);
            // If a callback replayed the animation, finishing now would end the new run.
            if (generation == _generation) Finish(!_loop);
            return;
        }
        _time = to;
        ApplyAt(to);
        FireEvents(from, to, includeFrom, generation);
        return;
    }

    // A huge step (a stalled frame) runs at most a few whole cycles of events.
    if (to - from > 4 * d) to = from + 4 * d + std::fmod(to - from, d);
    // With d = 2, from = 0.5 and a step of 11, the cap turns 11.5 into 0.5 + 8 + 1 = 9.5. Four
    // wraps then leave 1.5, the same phase the full step would reach. Events fired in this loop
    // still see the previous pose and Time().
    while (to >= d) {
        FireEvents(from, d, includeFrom, generation);
        if (generation != _generation) return;
        to -= d;
        from = 0;
        includeFrom = true;
    }
    _time = to;
    ApplyAt(to);
    FireEvents(from, to, includeFrom, generation);
}

// Restoring works after the animation has ended too, because the rest entries are kept;
// KeyframeAnimator::Update relies on that. OnComplete is not called.
void KeyframeAnimation::Stop(bool restorePose) {
    if (restorePose) {
        for (const auto& r : _rest) {
            auto node = r.node.lock();
            if (!node) continue;
            node->SetLocalPosition(r.position);
            node->SetLocalRotation(r.rotation);
            node->SetLocalScale(r.scale);
            node->SetAlpha(r.alpha);
        }
    }
    if (_playing) {
        ++_generation;
        _playing = false;
        _finished = true;
    }
}

void KeyframeAnimation::Complete() {
    if (!_playing) return;
    unsigned generation = _generation;
    float d = Duration();
    bool includeFrom = _startPending;
    _startPending = false;
    float from = _time;
    _time = d;
    ApplyAt(d);
    FireEvents(from, d, includeFrom, generation);
    if (generation == _generation) Finish(!_loop);
}

void KeyframeAnimation::Finish(bool completed) {
    // State is settled before the callback runs, so OnComplete may call Play again without its new
    // run being cleared.
    ++_generation;
    _playing = false;
    _finished = true;
    if (completed && _onComplete) {
        Callback cb = _onComplete;
        cb();
    }
}

// ------------------------------------------------------------- animator

KeyframeAnimator::KeyframeAnimator(Node::Ptr target) : _target(target) {}

void KeyframeAnimator::SetTarget(const Node::Ptr& target) {
    // Must come before the swap so the former node returns to rest. Nothing plays on the new
    // target until Play or SetDefault is called.
    Stop();
    _target = target;
}

void KeyframeAnimator::Add(KeyframeAnimation animation) {
    for (auto& a : _animations) {
        if (a->Name() == animation.Name()) {
            // Stop needs the old rest pose, which the assignment below overwrites. The object
            // stays at its address, so pointers from Find remain usable.
            if (_current == a.get()) Stop();
            *a = std::move(animation);
            return;
        }
    }
    _animations.push_back(std::make_unique<KeyframeAnimation>(std::move(animation)));
}

bool KeyframeAnimator::Has(const std::string& name) const {
    for (const auto& a : _animations)
        if (a->Name() == name) return true;
    return false;
}

KeyframeAnimation* KeyframeAnimator::Find(const std::string& name) {
    for (auto& a : _animations)
        if (a->Name() == name) return a.get();
    return nullptr;
}

void KeyframeAnimator::SetDefault(std::string name) {
    _default = std::move(name);
    if (!_current) Play(_default);
}

bool KeyframeAnimator::Play(const std::string& name) {
    KeyframeAnimation* next = Find(name);
    // Checked before Stop, so an unknown name leaves the current animation running. A target that
    // is gone is noticed only after the stop.
    if (!next) return false;
    Stop();
    auto target = _target.lock();
    if (!target) return false;
    _current = next;
    next->SetTarget(target);
    next->Play();
    return true;
}

void KeyframeAnimator::Stop() {
    if (_current) _current->Stop(true);
    _current = nullptr;
}

void KeyframeAnimator::Update(float dt) {
    KeyframeAnimation* playing = _current;
    if (!playing) return;
    playing->Update(dt);
    // An event may have switched animations; only the one that ended by itself moves on.
    if (_current != playing || playing->IsPlaying()) return;
    // The animation has already ended, so this only restores the pose. Without it the default
    // would capture the end pose as its rest.
    playing->Stop(true);
    _current = nullptr;
    // A default that does not loop plays once and is not restarted by its own end.
    if (!_default.empty() && playing->Name() != _default) Play(_default);
}

std::string KeyframeAnimator::Current() const {
    return _current ? _current->Name() : std::string();
}

}  // namespace mahjong
