/*
 * Runs tweens from two lists: Add queues into _pending, and Step moves the queue into _tweens
 * before walking it, so callbacks can add tweens without changing the list being walked. The tween
 * factories pair a begin function, which records the start value, with an apply function that
 * blends from it, so the start is read when the tween begins, not when it is made. Tweens marked
 * _nested are neither stepped, counted nor killed here, and Step drops them from the list.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace mahjong {

// A sine that shrinks linearly to nothing, with its negative half scaled by elasticity. For one
// oscillation and elasticity 0.5, t = 0.25 gives 1 * 0.75 = 0.75, and t = 0.75 gives -1 * 0.25 *
// 0.5 = -0.125.
float PunchWave(float t, float oscillations, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    float wave = std::sin(2 * kPi * oscillations * t) * (1 - t);
    return wave < 0 ? wave * Clamp01(elasticity) : wave;
}

void TweenManager::Step(float dt) {
    for (auto& t : _pending)
        _tweens.push_back(std::move(t));
    _pending.clear();
    for (size_t i = 0; i < _tweens.size(); ++i) {
        Tween::Ptr t = _tweens[i];  // a callback may kill or add tweens
        if (!t->_nested) t->Step(dt);
    }
    // Removal waits until the walk is over so that indexes stay put; a killed tween stays listed,
    // inactive, until this point.
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(),
                                 [](const Tween::Ptr& t) { return t->_nested || !t->IsActive(); }),
                  _tweens.end());
}

Tween::Ptr TweenManager::Add(Tween::Ptr tween) {
    if (tween) _pending.push_back(tween);
    return tween;
}

// Both wrappers lock the weak pointer on each call and do nothing once the node is gone, so a
// tween never keeps its node alive. The raw target pointer serves only for comparison in
// KillTweensOf and IsTweening.
Tween::Ptr TweenManager::NodeTween(const Node::Ptr& node, float duration, std::function<void(Node&)> begin,
                                   std::function<void(Node&, float)> apply) {
    std::weak_ptr<Node> weak = node;
    auto tween = std::make_shared<FunctionTween>(
        duration,
        [weak, begin] {
            if (auto n = weak.lock()) begin(*n);
        },
        [weak, apply](float t) {
            if (auto n = weak.lock()) apply(*n, t);
        });
    tween->SetTarget(node.get()).SetOwner(std::weak_ptr<const void>(node));
    return Add(tween);
}

Tween::Ptr TweenManager::Move(const Node::Ptr& node, Vec3 to, float duration) {
    // Shared because begin writes the start value and apply reads it, from two separate lambdas.
    auto from = std::make_shared<Vec3>();
    return NodeTween(
        node, duration, [from](Node& n) { *from = n.Position(); },
        [from, to](Node& n, float t) { n.SetPosition(Lerp(*from, to, t)); });
}

Tween::Ptr TweenManager::LocalMove(const Node::Ptr& node, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    return NodeTween(
        node, duration, [from](Node& n) { *from = n.LocalPosition(); },
        [from, to](Node& n, float t) { n.SetLocalPosition(Lerp(*from, to, t)); });
}

Tween::Ptr TweenManager::Scale(const Node::Ptr& node, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    return NodeTween(
        node, duration, [from](Node& n) { *from = n.LocalScale(); },
        [from, to](Node& n, float t) { n.SetLocalScale(Lerp(*from, to, t)); });
}

// Angles are blended as plain numbers, not the shortest way round: from 350 to 10 degrees, halfway
// is 180.
Tween::Ptr TweenManager::Rotate(const Node::Ptr& node, Vec3 euler, float duration) {
    auto from = std::make_shared<Vec3>();
    return NodeTween(
        node, duration, [from](Node& n) { *from = n.LocalRotation(); },
        [from, euler](Node& n, float t) { n.SetLocalRotation(Lerp(*from, euler, t)); });
}

Tween::Ptr TweenManager::ColorTo(const Node::Ptr& node, Color to, float duration) {
    auto from = std::make_shared<Color>();
    return NodeTween(
        node, duration, [from](Node& n) { *from = n.GetColor(); },
        [from, to](Node& n, float t) { n.SetColor(Lerp(*from, to, t)); });
}

Tween::Ptr TweenManager::Fade(const Node::Ptr& node, float alpha, float duration) {
    auto from = std::make_shared<float>();
    return NodeTween(
        node, duration, [from](Node& n) { *from = n.Alpha(); },
        [from, alpha](Node& n, float t) { n.SetAlpha(Lerp(*from, alpha, t)); });
}

Tween::Ptr TweenManager::Path(const Node::Ptr& node, std::vector<Vec3> points, float duration,
                              PathOptions options) {
    auto path = std::make_shared<CatmullRomPath>();
    auto given = std::make_shared<std::vector<Vec3>>(std::move(points));
    auto tween = NodeTween(
        node, duration,
        [path, given, options](Node& n) {
            // A copy, so the given points stay unchanged and a second run of begin would not
            // prepend the start twice.
            std::vector<Vec3> pts = *given;
            if (options.startFromCurrent)
                pts.insert(pts.begin(), options.local ? n.LocalPosition() : n.Position());
            *path = CatmullRomPath(std::move(pts), options.resolution);
        },
        [path, options](Node& n, float t) {
            Vec3 p = path->PointAtPercent(t);
            if (options.local)
                n.SetLocalPosition(p);
            else
                n.SetPosition(p);
            if (options.orient == PathOrient::None) return;
            Vec3 dir = path->DirectionAt(t, options.lookAhead);
            if (dir == Vec3{}) return;
            // A local path's direction is in the parent's space, so the parent's matrix turns it
            // into a world direction before the angles are computed.
            if (options.local && n.Parent())
                dir = n.Parent()->WorldMatrix().TransformVector(dir).Normalized();
            Vec3 euler = options.orient == PathOrient::ToPath2D
                             ? Vec3{0, 0, std::atan2(dir.y, dir.x) * kRadToDeg}
                             : Mat4::LookRotation(dir).EulerDegrees();
            n.SetRotation(euler);
        });
    // The tween is only queued so far, so an ease set here, or by the caller afterwards, is in
    // place before its first step.
    tween->SetEase(Ease::Linear);
    return tween;
}

namespace {
using Getter = Vec3 (Node::*)() const;
using Setter = void (Node::*)(Vec3);
}  // namespace

static Tween::Ptr Punch(TweenManager& m, const Node::Ptr& node, Vec3 punch, float duration, int vibrato,
                        float elasticity, Getter get, Setter set);

Tween::Ptr TweenManager::PunchPosition(const Node::Ptr& node, Vec3 punch, float duration, int vibrato,
                                       float elasticity) {
    return Punch(*this, node, punch, duration, vibrato, elasticity, &Node::LocalPosition,
                 &Node::SetLocalPosition);
}
Tween::Ptr TweenManager::PunchRotation(const Node::Ptr& node, Vec3 punch, float duration, int vibrato,
                                       float elasticity) {
    return Punch(*this, node, punch, duration, vibrato, elasticity, &Node::LocalRotation,
                 &Node::SetLocalRotation);
}
Tween::Ptr TweenManager::PunchScale(const Node::Ptr& node, Vec3 punch, float duration, int vibrato,
                                    float elasticity) {
    return Punch(*this, node, punch, duration, vibrato, elasticity, &Node::LocalScale,
                 static_cast<Setter>(&Node::SetLocalScale));
}

// Each step sets the stored start plus an offset instead of adding to the current value, so swings
// do not accumulate. PunchWave is 0 at t = 1, which leaves the value where it began.
static Tween::Ptr Punch(TweenManager& m, const Node::Ptr& node, Vec3 punch, float duration, int vibrato,
                        float elasticity, Getter get, Setter set) {
    auto from = std::make_shared<Vec3>();
    // Converts swings per second to a total: 10 over 0.3 s gives 3. The floor keeps one whole
    // swing, so 2 over 0.25 s gives 1, not 0.5.
    float oscillations = std::max(1.0f, static_cast<float>(vibrato) * duration);
    std::weak_ptr<Node> weak = node;
    auto tween = std::make_shared<FunctionTween>(
        duration,
        [weak, from, get] {
            if (auto n = weak.lock()) *from = ((*n).*get)();
        },
        [weak, from, punch, oscillations, elasticity, set](float t) {
            if (auto n = weak.lock()) ((*n).*set)(*from + punch * PunchWave(t, oscillations, elasticity));
        });
    tween->SetTarget(node.get()).SetOwner(std::weak_ptr<const void>(node)).SetEase(Ease::Linear);
    return m.Add(tween);
}

// No target is set, so KillTweensOf cannot find this tween unless the caller gives it one.
Tween::Ptr TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto tween = std::make_shared<FunctionTween>(duration, nullptr,
                                                 [from, to, setter](float t) { setter(Lerp(from, to, t)); });
    return Add(tween);
}

std::shared_ptr<Sequence> TweenManager::CreateSequence() {
    auto s = std::make_shared<Sequence>();
    Add(s);
    return s;
}

// Kill may run callbacks that add tweens, so the loop uses indexes and holds its own pointer. Such
// additions land in _pending, which is walked last with its size read afresh, so new ones on the
// same target are killed too.
int TweenManager::KillTweensOf(const void* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    for (auto* list : {&_tweens, &_pending})
        for (size_t i = 0; i < list->size(); ++i) {
            Tween::Ptr t = (*list)[i];
            if (t->IsActive() && !t->_nested && t->Target() == target) {
                t->Kill(complete);
                ++count;
            }
        }
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const auto* list : {&_tweens, &_pending})
        for (const auto& t : *list)
            if (t->IsActive() && !t->_nested && t->Target() == target) return true;
    return false;
}

// Works from a snapshot of both lists, so tweens that a callback adds meanwhile are left running.
void TweenManager::KillAll(bool complete) {
    auto all = _tweens;
    all.insert(all.end(), _pending.begin(), _pending.end());
    for (auto& t : all)
        if (!t->_nested) t->Kill(complete);
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&_tweens, &_pending})
        for (const auto& t : *list)
            if (t->IsActive() && !t->_nested) ++n;
    return n;
}

}  // namespace mahjong
