#pragma once
// Keyframed sprite animation: named tracks of (time, value, easing) keys that drive a node's
// position, scale, rotation or alpha (or any float through a setter), timed events, looping,
// and a small animator that plays one named animation of a node at a time. No window is needed:
// whoever owns an animation calls Update(dt) once per frame (a frame-loop hook, or a test).
//
// Node tracks are relative to the pose the node had when Play() was called (its rest pose):
// position tracks are offsets in local units, rotation adds degrees about z, scale and alpha
// multiply. So one "breathing" animation fits every building wherever it stands, and Stop()
// puts the node back at rest. A track may drive a descendant by path ("roof", "door/left").
//
// A building's idle, its special flourish on tap and its fill on completion:
//
//   KeyframeAnimation idle("Idle");
//   idle.AddTrack("breathe", KeyProperty::ScaleY,
//                 KeyframeTrack().Add(0, 1, Ease::InOutSine).Add(1.6f, 1.02f, Ease::InOutSine).Add(3.2f, 1))
//       .AddTrack("sway", KeyProperty::Rotation,
//                 KeyframeTrack().Add(0, 0, Ease::InOutSine).Add(1.1f, 0.8f, Ease::InOutSine)
//                                .Add(3.3f, -0.8f, Ease::InOutSine).Add(4.4f, 0))
//       .SetLoop(true);
//   KeyframeAnimation special("Idle_Special");
//   special.AddTrack("hop", KeyProperty::PositionY,
//                    KeyframeTrack().Add(0, 0, Ease::OutQuad).Add(0.18f, 0.15f, Ease::InQuad).Add(0.36f, 0))
//          .AddTrack("squash", KeyProperty::ScaleX,
//                    KeyframeTrack().Add(0, 1).Add(0.08f, 1.06f, Ease::OutBack).Add(0.5f, 1))
//          .AddEvent(0.36f, [&] { PlayLandingSparkles(); });
//   KeyframeAnimation fill("Fill");
//   fill.AddValueTrack("erosion", [&](float e) { building.SetErosion(e); },
//                      KeyframeTrack().Add(0, 0.6f, Ease::InOutQuad).Add(1.2f, 1))
//       .AddEvent(1.2f, [&] { HideUnlockEffect(); });
//
//   KeyframeAnimator animator(buildingNode);
//   animator.Add(std::move(idle)); animator.Add(std::move(special)); animator.Add(std::move(fill));
//   animator.SetDefault("Idle");      // plays now, and again after every one-shot
//   animator.Play("Idle_Special");    // on tap; Idle resumes when it ends
//   Subscription tick = frameLoop.AddUpdate([&] { animator.Update(frameLoop.DeltaTime()); });
//
// The unlock effect: a glow sprite (effects/glow.png) that swells and fades behind the
// building, with sparkle bursts (ParticleBurst) thrown at two beats:
//
//   KeyframeAnimation unlock("Unlock");
//   unlock.AddTrack("swell", KeyProperty::Scale, KeyframeTrack().Add(0, 0.2f, Ease::OutBack).Add(0.5f, 1.4f))
//         .AddTrack("fade", KeyProperty::Alpha,
//                   KeyframeTrack().Add(0, 0).Add(0.15f, 1).Add(1.2f, 1, Ease::InQuad).Add(1.8f, 0))
//         .AddEvent(0.1f, [&] { Burst(sparkles, 14); })
//         .AddEvent(0.6f, [&] { Burst(petals, 8); });
//   unlock.SetTarget(glowNode);
//   unlock.Play();
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Easing.h"
#include "engine/Node.h"

namespace mahjong {

// A curve of keys. A key's easing shapes the way from that key to the next; the last key's
// easing is unused. Before the first key the curve holds the first value, after the last key
// the last value. Two keys at the same time make a jump. An empty track evaluates to 0.
class KeyframeTrack {
public:
    struct Key {
        float time = 0;
        float value = 0;
        Ease ease = Ease::Linear;
    };

    KeyframeTrack() = default;
    // Keys in any order; equal times keep their given order.
    explicit KeyframeTrack(std::vector<Key> keys);

    KeyframeTrack& Add(float time, float value, Ease ease = Ease::Linear);
    float Evaluate(float time) const;
    // Time of the last key (0 when empty).
    float Duration() const { return _keys.empty() ? 0 : _keys.back().time; }
    bool Empty() const { return _keys.empty(); }
    const std::vector<Key>& Keys() const { return _keys; }

private:
    std::vector<Key> _keys;
};

enum class KeyProperty { PositionX, PositionY, Scale, ScaleX, ScaleY, Rotation, Alpha };

class KeyframeAnimation {
public:
    using Callback = std::function<void()>;
    using Setter = std::function<void(float)>;

    explicit KeyframeAnimation(std::string name = {});

    const std::string& Name() const { return _name; }

    // A track of the target node, or of its descendant at nodePath. A track of the same name
    // is replaced.
    KeyframeAnimation& AddTrack(std::string trackName, KeyProperty property, KeyframeTrack track,
                                std::string nodePath = {});
    // A track that hands its absolute value to a setter (an erosion amount, a tint...).
    KeyframeAnimation& AddValueTrack(std::string trackName, Setter setter, KeyframeTrack track);
    const KeyframeTrack* FindTrack(const std::string& trackName) const;

    // Called once per pass of the play head over the time, in time order (events at the same
    // time in the order added), even when one Update jumps over several.
    KeyframeAnimation& AddEvent(float time, Callback callback);
    // Called once when a non-looping animation reaches its end.
    KeyframeAnimation& OnComplete(Callback callback);

    // Endless loop: the play head wraps at the duration and events fire again every cycle.
    KeyframeAnimation& SetLoop(bool loop);
    bool Loop() const { return _loop; }
    KeyframeAnimation& SetSpeed(float speed);
    // Defaults to the latest key or event time.
    KeyframeAnimation& SetDuration(float seconds);
    float Duration() const;

    // Node tracks drive this node (held weakly: a node that is gone is no longer animated).
    void SetTarget(const Node::Ptr& node);

    // Captures the rest pose, starts at time 0 and applies it (events at 0 fire on the first
    // Update). Playing again restarts from the rest pose captured the first time if the
    // animation is still playing.
    void Play();
    // Advances by dt seconds (times the speed); applies values and fires the events passed.
    void Update(float dt);
    // Stops where it is; with restorePose the node tracks' nodes go back to their rest pose.
    void Stop(bool restorePose = true);
    // Jumps to the end: remaining events of this cycle fire, the end pose is applied and, for a
    // non-looping animation, OnComplete runs.
    void Complete();

    bool IsPlaying() const { return _playing; }
    // Ran to its end or was stopped since the last Play().
    bool Finished() const { return _finished; }
    float Time() const { return _time; }
    // Applies the pose at a time without firing events (relative to the captured rest pose).
    void ApplyAt(float time);

private:
    struct Track {
        std::string name;
        KeyProperty property = KeyProperty::Alpha;
        std::string nodePath;
        Setter setter;  // value tracks
        KeyframeTrack curve;
    };
    struct Event {
        float time;
        Callback callback;
    };
    struct Rest {
        std::weak_ptr<Node> node;
        std::string path;
        Vec3 position, rotation, scale;
        float alpha = 1;
    };
    KeyframeAnimation& Put(Track track);
    void CaptureRest();
    Rest* RestFor(const std::string& path);
    void FireEvents(float from, float to, bool includeFrom, unsigned generation);
    void Finish(bool completed);

    std::string _name;
    std::vector<Track> _tracks;
    std::vector<Event> _events;  // sorted by time, stable
    Callback _onComplete;
    std::weak_ptr<Node> _target;
    std::vector<Rest> _rest;
    bool _loop = false;
    float _speed = 1;
    float _duration = -1;  // < 0: from the keys and events
    float _time = 0;
    bool _playing = false;
    bool _finished = false;
    bool _startPending = false;  // events at time 0 still to fire
    unsigned _generation = 0;    // bumped by Play/Stop so callbacks can restart or stop safely
};

// The animations of one node by name; plays one at a time. A default animation (usually a
// looping idle) starts again whenever a one-shot ends.
class KeyframeAnimator {
public:
    explicit KeyframeAnimator(Node::Ptr target = nullptr);

    void SetTarget(const Node::Ptr& target);
    void Add(KeyframeAnimation animation);
    bool Has(const std::string& name) const;
    KeyframeAnimation* Find(const std::string& name);

    // Plays the default now when nothing else plays.
    void SetDefault(std::string name);
    // Stops the current animation (back to rest) and plays name; false when unknown.
    bool Play(const std::string& name);
    void Stop();
    void Update(float dt);
    // The playing animation's name, empty when none plays.
    std::string Current() const;

private:
    std::weak_ptr<Node> _target;
    std::vector<std::unique_ptr<KeyframeAnimation>> _animations;
    KeyframeAnimation* _current = nullptr;
    std::string _default;
};

}  // namespace mahjong
