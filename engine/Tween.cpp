/*
 * Advances tweens through time and plays sequences of them. Step adds elapsed time and calls Goto,
 * which turns the absolute time into a cycle and an eased progress and passes that to the virtual
 * Apply. A Sequence is itself a tween whose Apply converts progress to timeline time and calls
 * Goto on its children. All endings go through Finish, which takes effect once.
 */
#include "engine/Tween.h"

#include <cmath>

namespace mahjong {

Tween::Tween(float duration) : _duration(duration > 0 ? duration : 0) {}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    // EaseValue prefers a curve whenever one is set, so it must go for the named easing to count.
    _curve.reset();
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
    _curve = std::move(curve);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    _delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    _loopType = type;
    return *this;
}
Tween& Tween::OnStart(Callback c) {
    _onStart = std::move(c);
    return *this;
}
Tween& Tween::OnUpdate(Callback c) {
    _onUpdate = std::move(c);
    return *this;
}
Tween& Tween::OnComplete(Callback c) {
    _onComplete = std::move(c);
    return *this;
}
Tween& Tween::OnKill(Callback c) {
    _onKill = std::move(c);
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    _target = target;
    return *this;
}
Tween& Tween::SetOwner(std::weak_ptr<const void> owner) {
    _owner = std::move(owner);
    // An owner that was never set also reads as expired, so this flag tells the two apart.
    _hasOwner = true;
    return *this;
}

float Tween::TotalDuration() const {
    if (_loops < 0) return std::numeric_limits<float>::infinity();
    // The delay counts once, not per cycle: delay 1, duration 2 and 3 loops give 7.
    return _delay + _duration * static_cast<float>(_loops);
}

float Tween::EaseValue(float p) const {
    return _curve ? _curve->Evaluate(p) : Evaluate(_ease, p);
}

void Tween::Finish(bool completed) {
    if (_finished) return;
    // Set before any callback runs, so a Kill or Complete made inside one returns at once.
    _finished = true;
    _completed = completed;
    Ptr keep = weak_from_this().lock();  // a callback may drop the last outside reference
    if (completed && _onComplete) _onComplete();
    OnKilled();
    if (_onKill) _onKill();
}

void Tween::Goto(float time) {
    if (_finished) return;
    if (OwnerGone()) {
        Finish(false);
        return;
    }
    _position = time;
    if (time < _delay) {
        if (_begun) Apply(EaseValue(0));  // a sequence running backwards before our start
        return;
    }
    if (!_begun) {
        _begun = true;
        OnBegin();
        if (_onStart) _onStart();
        // The start callback may have killed the tween.
        if (_finished) return;
    }
    float local = time - _delay;
    float progress = 1;
    if (_duration > 0) {
        float cycles = local / _duration;
        float cycle = std::floor(cycles);
        float frac = cycles - cycle;
        // The exact end belongs to the last cycle, not to a new one. With duration 2 and 2 loops,
        // time 4 gives cycle 2, which becomes cycle 1 at fraction 1; a yoyo then has progress 0
        // and ends where it began.
        if (_loops >= 0 && cycle >= static_cast<float>(_loops)) {
            cycle = static_cast<float>(_loops - 1);
            frac = 1;
        }
        bool backwards = _loopType == LoopType::Yoyo && std::fmod(cycle, 2.0f) >= 1.0f;
        progress = backwards ? 1 - frac : frac;
    }
    Apply(EaseValue(progress));
    if (_onUpdate) _onUpdate();
}

bool Tween::Step(float dt) {
    if (_finished) return true;
    if (_paused) return false;
    Goto(_position + dt);
    // Float steps of 1/60 s fall just short of round durations; snap to the exact end.
    float total = TotalDuration();
    if (!_finished && _loops >= 0 && _position >= total - 1e-5f) {
        // At or past the total, the Goto above has already applied the end value.
        if (_position < total) Goto(total);
        Finish(true);
    }
    return _finished;
}

void Tween::Kill(bool complete) {
    if (_finished) return;
    if (complete) {
        Complete();
        return;
    }
    Finish(false);
}

void Tween::Abandon() {
    if (_finished) return;
    _onStart = nullptr;
    _onUpdate = nullptr;
    _onComplete = nullptr;
    _onKill = nullptr;
    // Runs before Finish, so a sequence silences its children before OnKilled could complete or
    // kill them with callbacks.
    OnAbandoned();
    Finish(false);
}

void Tween::Complete() {
    if (_finished) return;
    if (_loops >= 0) {
        // A tween still in its delay begins inside this jump, so its start values are read and
        // OnStart fires before completion.
        Goto(TotalDuration());
    } else {
        // End of the current cycle of an endless loop.
        float local = std::max(0.0f, _position - _delay);
        float cycle = _duration > 0 ? std::floor(local / _duration) : 0;
        Goto(_delay + (cycle + 1) * _duration - 1e-6f);
    }
    Finish(true);
}

// --- Sequence ---

void Sequence::Add(float start, const Tween::Ptr& tween) {
    if (!tween) return;
    tween->_nested = true;
    if (tween->_loops < 0) tween->_loops = 1;  // an endless child would never let the sequence end
    _items.push_back({start, tween, nullptr});
    // The child's length is measured now; a delay or loop count changed later does not move what
    // is appended after it.
    _end = std::max(_end, start + tween->TotalDuration());
    _duration = _end;
}

Sequence& Sequence::Append(const Tween::Ptr& tween) {
    // Kept for Join: after appending 2 seconds, joining 3 seconds starts both at 0 and the next
    // append starts at 3.
    _lastStart = _end;
    Add(_end, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween::Ptr& tween) {
    Add(_lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween::Ptr& tween) {
    // Leaves the join point alone, so a later Join still lines up with the last append.
    Add(std::max(0.0f, time), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    _lastStart = _end;
    _end += std::max(0.0f, seconds);
    _duration = _end;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    return InsertCallback(_end, std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
    _items.push_back({std::max(0.0f, time), nullptr, std::move(callback)});
    _end = std::max(_end, time);
    _duration = _end;
    return *this;
}

void Sequence::Apply(float eased) {
    float local = eased * _end;
    if (local < _local && _loopType == LoopType::Restart) _local = -1;  // a new cycle began
    // Callbacks stay silent while a yoyo runs back, and fire again on its next way forward.
    bool forward = local >= _local;
    // Items not reached at this time go back to their start first, latest first, so that
    // the items that cover this time apply last (a restarted loop, a yoyo going back).
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        if (item.tween && item.start > local && item.tween->IsActive() && item.tween->_begun)
            item.tween->Goto(local - item.start);
    }
    // A callback may end the sequence, so activity is checked before each item.
    for (size_t i = 0; i < _items.size() && IsActive(); ++i) {
        Item& item = _items[i];
        if (item.start > local) continue;
        if (item.tween) {
            // A callback fires when its start lies after the previous position and not after this
            // one: moving from 0.9 to 1.1 fires one at 1, and the next step does not repeat it.
            if (item.tween->IsActive())
                item.tween->Goto(std::min(local - item.start, item.tween->TotalDuration()));
        } else if (item.callback && forward && (item.start > _local || _local < 0)) {
            item.callback();  // fires when the timeline reaches its time
        }
    }
    // Children at their end complete now so their callbacks come in timeline order; in a
    // looping sequence they stay live until the sequence ends.
    if (_loops == 1)
        for (auto& item : _items)
            if (item.tween && item.tween->IsActive() && local >= item.start + item.tween->TotalDuration())
                item.tween->Finish(true);
    _local = local;
}

void Sequence::OnAbandoned() {
    for (auto& item : _items) {
        item.callback = nullptr;
        if (item.tween) item.tween->Abandon();
    }
}

void Sequence::OnKilled() {
    // Finish has already recorded the outcome, so children still running end as completed or
    // killed just as the sequence did.
    for (auto& item : _items)
        if (item.tween && item.tween->IsActive()) item.tween->Finish(IsComplete());
}

}  // namespace mahjong
