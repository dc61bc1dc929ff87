#pragma once
// Tweens: a value driven from its start to its end over a duration, after an optional
// delay, eased by a standard easing or a keyed curve, looping by restarting or going back
// and forth. Start values are read when the delay has passed, so a tween created now and
// delayed animates from wherever its target is when it begins.
//
// Order of callbacks for one tween: OnStart once when the delay has passed, OnUpdate after
// every applied step, OnComplete once at the end (not for infinite loops unless completed),
// OnKill when it stops for any reason.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Easing.h"

namespace mahjong {

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    // loops: number of cycles, -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);
    // What the tween animates, for kill-by-target; node tweens set it to the node.
    Tween& SetTarget(const void* target);
    // The tween stops quietly (no OnComplete) once the owner is gone.
    Tween& SetOwner(std::weak_ptr<const void> owner);

    void Pause() { _paused = true; }
    void Play() { _paused = false; }
    bool IsPlaying() const { return !_paused && IsActive(); }
    // Still running (not completed, not killed).
    bool IsActive() const { return !_finished; }
    bool IsComplete() const { return _completed; }
    const void* Target() const { return _target; }

    // Stops the tween where it is, or first completes it.
    void Kill(bool complete = false);
    // Jumps to the end value now and completes (an endless loop ends at the end of a cycle).
    void Complete();
    // Stops where it is without calling back (nested tweens too): for an owner going away.
    void Abandon();

    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    // Delay plus all cycles; infinity for endless loops.
    float TotalDuration() const;
    float Position() const { return _position; }

    // Advances by dt seconds; returns true once the tween has finished.
    bool Step(float dt);
    // Moves to an absolute time (delay included) and applies it; used by sequences.
    void Goto(float time);

protected:
    explicit Tween(float duration);
    // Reads the start values; called once, when the tween first passes its delay.
    virtual void OnBegin() {}
    // Applies the eased progress (may leave [0, 1] for back and elastic easings).
    virtual void Apply(float eased) = 0;
    virtual void OnKilled() {}
    virtual void OnAbandoned() {}
    bool OwnerGone() const { return _hasOwner && _owner.expired(); }
    float EaseValue(float progress) const;
    void Finish(bool completed);

private:
    friend class TweenManager;
    friend class Sequence;

    float _duration;
    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    std::optional<AnimationCurve> _curve;
    Callback _onStart, _onUpdate, _onComplete, _onKill;
    const void* _target = nullptr;
    std::weak_ptr<const void> _owner;
    bool _hasOwner = false;
    float _position = 0;
    bool _begun = false;
    bool _paused = false;
    bool _finished = false;
    bool _completed = false;
    bool _nested = false;  // owned by a sequence, not stepped by the manager
};

// A tween made of functions: begin reads start values, apply takes the eased progress.
class FunctionTween : public Tween {
public:
    FunctionTween(float duration, std::function<void()> begin, std::function<void(float)> apply)
        : Tween(duration), _begin(std::move(begin)), _apply(std::move(apply)) {}

protected:
    void OnBegin() override {
        if (_begin) _begin();
    }
    void Apply(float eased) override {
        if (_apply) _apply(eased);
    }

private:
    std::function<void()> _begin;
    std::function<void(float)> _apply;
};

// Tweens and callbacks placed on a timeline. The sequence's own easing maps its time.
class Sequence : public Tween {
public:
    using Ptr = std::shared_ptr<Sequence>;
    Sequence() : Tween(0) { SetEase(Ease::Linear); }

    // After everything so far.
    Sequence& Append(const Tween::Ptr& tween);
    // At the start of the last appended item.
    Sequence& Join(const Tween::Ptr& tween);
    Sequence& Insert(float time, const Tween::Ptr& tween);
    // The same for a tween being configured in place: seq->Append(tweens.Fade(n, 0, 1)->SetDelay(1)).
    Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    Sequence& Insert(float time, Tween& tween) { return Insert(time, tween.shared_from_this()); }
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float time, Callback callback);
    float ContentDuration() const { return _end; }

protected:
    void Apply(float eased) override;
    void OnKilled() override;
    void OnAbandoned() override;

private:
    struct Item {
        float start = 0;
        Tween::Ptr tween;
        Callback callback;
    };
    void Add(float start, const Tween::Ptr& tween);

    std::vector<Item> _items;
    float _end = 0;
    float _lastStart = 0;
    float _local = -1;  // previous timeline position, for callbacks
};

// A tween owned by the object its callbacks touch, so they may capture `this`: when the
// handle goes, the tween is abandoned (no callback runs after its owner is gone). Assigning
// a new tween kills the one held (with its callbacks) if it still runs.
class ScopedTween {
public:
    ScopedTween() = default;
    ScopedTween(Tween::Ptr tween) : _tween(std::move(tween)) {}  // implicit: reads like the pointer
    ~ScopedTween() { Abandon(); }
    ScopedTween(const ScopedTween&) = delete;
    ScopedTween& operator=(const ScopedTween&) = delete;
    ScopedTween(ScopedTween&& other) noexcept : _tween(std::move(other._tween)) {}
    ScopedTween& operator=(ScopedTween&& other) noexcept { return *this = std::move(other._tween); }
    ScopedTween& operator=(Tween::Ptr tween) {
        if (tween != _tween) {
            if (_tween) _tween->Kill();
            _tween = std::move(tween);
        }
        return *this;
    }

    // Abandons the tween now.
    void Abandon() {
        if (Tween::Ptr tween = std::move(_tween)) tween->Abandon();
        _tween.reset();
    }
    Tween* operator->() const { return _tween.get(); }
    Tween& operator*() const { return *_tween; }
    explicit operator bool() const { return _tween != nullptr; }
    const Tween::Ptr& Get() const { return _tween; }

private:
    Tween::Ptr _tween;
};

}  // namespace mahjong
