#pragma once
// Runs tweens once per frame and makes the common ones: node position (world or local),
// scale, rotation (local Euler degrees, each angle interpolated from its current value),
// colour, alpha, plain values, paths and punches.
//
// Every node tween targets its node (for KillTweensOf / IsTweening) and, once the node is
// destroyed, ends on its next step without completing (OnComplete never runs; OnKill does).
// That is what lets a screen's OnComplete capture the screen: its nodes go with it (a
// screen's root leaves the scene in its destructor and nothing else holds them). A tween on
// a node that may outlive the object its callbacks touch, a plain-value tween, or one with
// an OnKill that touches its owner, is held by that owner in a ScopedTween, which abandons
// it with no callback at all. Tweens made during a step start on the next step.
#include <functional>
#include <memory>
#include <vector>

#include "engine/CatmullRomPath.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace mahjong {

enum class PathOrient {
    None,
    ToPath,    // +z looks along the path (up stays towards +y)
    ToPath2D,  // rotation about z so +x points along the path
};

struct PathOptions {
    int resolution = 10;
    float lookAhead = 0.01f;  // fraction of the path used for the facing direction
    PathOrient orient = PathOrient::None;
    bool local = false;             // points are local positions
    bool startFromCurrent = false;  // prepend the node's position when the tween begins
};

class TweenManager {
public:
    // Advances every tween by dt; finished tweens are dropped.
    void Step(float dt);
    Tween::Ptr Add(Tween::Ptr tween);

    // Node tweens.
    Tween::Ptr Move(const Node::Ptr& node, Vec3 to, float duration);
    Tween::Ptr LocalMove(const Node::Ptr& node, Vec3 to, float duration);
    Tween::Ptr Scale(const Node::Ptr& node, Vec3 to, float duration);
    Tween::Ptr Scale(const Node::Ptr& node, float to, float duration) {
        return Scale(node, Vec3{to, to, to}, duration);
    }
    Tween::Ptr Rotate(const Node::Ptr& node, Vec3 eulerDegrees, float duration);
    Tween::Ptr ColorTo(const Node::Ptr& node, Color to, float duration);
    Tween::Ptr Fade(const Node::Ptr& node, float alpha, float duration);
    Tween::Ptr Path(const Node::Ptr& node, std::vector<Vec3> points, float duration,
                    PathOptions options = {});
    // Punches swing the value away by `punch` and back, `vibrato` oscillations per second,
    // decaying to the start; elasticity 1 swings as far behind the start, 0 never behind it.
    Tween::Ptr PunchPosition(const Node::Ptr& node, Vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
    Tween::Ptr PunchRotation(const Node::Ptr& node, Vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
    Tween::Ptr PunchScale(const Node::Ptr& node, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1);

    // Plain values.
    Tween::Ptr Value(float from, float to, float duration, std::function<void(float)> setter);
    template <typename T>
    Tween::Ptr To(std::function<T()> getter, std::function<void(T)> setter, T to, float duration);

    std::shared_ptr<Sequence> CreateSequence();

    // Kill or complete every tween whose target is given (a tween inside a sequence belongs to
    // the sequence and is not found here).
    int KillTweensOf(const void* target, bool complete = false);
    int CompleteTweensOf(const void* target) { return KillTweensOf(target, true); }
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);
    size_t ActiveCount() const;

private:
    Tween::Ptr NodeTween(const Node::Ptr& node, float duration, std::function<void(Node&)> begin,
                         std::function<void(Node&, float)> apply);

    std::vector<Tween::Ptr> _tweens;
    std::vector<Tween::Ptr> _pending;
};

// The punch wave at progress t in [0, 1]: 0 at both ends.
float PunchWave(float t, float oscillations, float elasticity);

template <typename T>
Tween::Ptr TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto from = std::make_shared<T>();
    auto tween = std::make_shared<FunctionTween>(
        duration, [getter, from] { *from = getter(); },
        [setter, from, to](float t) { setter(Lerp(*from, to, t)); });
    return Add(tween);
}

}  // namespace mahjong
