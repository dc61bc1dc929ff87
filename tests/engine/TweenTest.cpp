/*
 * Steps a TweenManager by hand in frames of 1/60 s and checks the values, callbacks and counts
 * that come out. Time passes only through Step, so the results don't depend on a real clock. The
 * manager's factory methods start tweens, and chained setters then give them easing, delay, loops
 * and callbacks before the first step. A sequence takes over tweens made by the same manager and
 * plays them on its own timeline, where each reads its start value when it is reached. Tweens end
 * by completing, by being killed, with their node, or with the ScopedTween that holds them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/TweenManager.h"

namespace mahjong {
namespace {

constexpr float kDt = 1.0f / 60;

class TweenTest : public ::testing::Test {
protected:
    // Rounds to whole frames, so 0.25 s is 15 steps. Truncation could lose a frame when the float
    // division lands just below a whole number.
    void Run(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i)
            tweens.Step(kDt);
    }
    TweenManager tweens;
    Node::Ptr node = Node::Create("node");
};

TEST_F(TweenTest, MovesLinearlyAndCompletesOnceAtTheExactEnd) {
    int completed = 0;
    // The factory returns a pointer and the setters a reference, hence one arrow and then dots.
    tweens.LocalMove(node, {10, 0, 0}, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Run(0.25f);
    EXPECT_NEAR(node->LocalPosition().x, 5, 0.2f);
    Run(0.25f);
    // Thirty steps of a rounded 1/60 need not add up to exactly 0.5, yet the end value must be
    // reached by then.
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 10);
    EXPECT_EQ(completed, 1);
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    tweens.LocalMove(node, {10, 0, 0}, 1)->SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_EQ(node->LocalPosition().x, 0);
    node->SetLocalPosition({6, 0, 0});  // moved during the delay
    // The first 0.25 s uses up the delay; the other 0.5 s is half the tween, 6 + (10 - 6) * 0.5 =
    // 8.
    Run(0.25f + 0.5f);
    EXPECT_NEAR(node->LocalPosition().x, 8, 0.1f);  // halfway from 6, not from 0
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float restart = -1, yoyo = -1;
    tweens.Value(0, 10, 1, [&](float v) { restart = v; })
        ->SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Restart);
    tweens.Value(0, 10, 1, [&](float v) { yoyo = v; })->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // Halfway through the second cycle both give 5, so only the next check, at 1.75 s, tells the
    // loop types apart: 7.5 going up again, 2.5 on the way back.
    Run(1.5f);
    EXPECT_NEAR(restart, 5, 0.2f);
    EXPECT_NEAR(yoyo, 5, 0.2f);
    Run(0.25f);
    EXPECT_NEAR(restart, 7.5f, 0.2f);
    EXPECT_NEAR(yoyo, 2.5f, 0.2f);
    // Runs to 2.25 s, past the two cycles, so the end values must also hold.
    Run(0.5f);
    EXPECT_FLOAT_EQ(restart, 10);
    EXPECT_FLOAT_EQ(yoyo, 0);  // an even number of yoyo cycles ends back at the start
}

TEST_F(TweenTest, EndlessLoopNeverCompletesUntilToldTo) {
    int completed = 0;
    // shared_from_this turns the reference returned by the setters back into a shared pointer,
    // which the test needs to query the tween after it ends.
    auto t = tweens.Scale(node, 2.0f, 0.5f)
                 ->SetLoops(-1, LoopType::Yoyo)
                 .OnComplete([&] { ++completed; })
                 .shared_from_this();
    // Twenty cycles of half a second.
    Run(10);
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(std::isinf(t->TotalDuration()));
    // An endless tween has no end of its own to reach, but Complete still finishes it and calls
    // OnComplete once.
    t->Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    auto other = Node::Create("other");
    int completed = 0, killed = 0;
    tweens.LocalMove(node, {4, 0, 0}, 1)->OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    tweens.Fade(node, 0, 1)->OnComplete([&] { ++completed; });
    tweens.LocalMove(other, {4, 0, 0}, 1);
    Run(0.1f);
    EXPECT_TRUE(tweens.IsTweening(node.get()));
    // Returns how many tweens it ended, here the move and the fade. Both jump to their end values,
    // and the tween on the other node is left alone.
    EXPECT_EQ(tweens.CompleteTweensOf(node.get()), 2);
    EXPECT_EQ(node->LocalPosition().x, 4);
    EXPECT_EQ(node->Alpha(), 0);
    EXPECT_EQ(completed, 2);
    // OnKill also fires for a tween that completes, after which the tween is gone.
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tweens.IsTweening(node.get()));
    EXPECT_EQ(tweens.KillTweensOf(other.get()), 1);
    float x = other->LocalPosition().x;
    Run(1);
    EXPECT_EQ(other->LocalPosition().x, x);  // killed where it was
}

TEST_F(TweenTest, ADestroyedNodeEndsItsTweensQuietly) {
    int completed = 0;
    tweens.LocalMove(node, {1, 1, 1}, 1)->OnComplete([&] { ++completed; });
    Run(0.2f);
    // The test gives up its reference here. A tween that kept the node alive would run on to its
    // end and count a completion.
    node.reset();
    Run(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Two ways to lose a ScopedTween's tween: assigning another kills the old one and calls OnKill,
// while leaving the scope abandons it with no callback at all, not even "kill 2".
TEST_F(TweenTest, AScopedTweenIsAbandonedWithItsOwnerAndKilledWhenReplaced) {
    std::vector<std::string> calls;
    Sequence::Ptr nestedOwner;
    {
        ScopedTween held = tweens.LocalMove(node, {10, 0, 0}, 0.5f);
        held->OnUpdate([&] { calls.push_back("update"); }).OnKill([&] { calls.push_back("kill"); });
        Run(0.1f);
        // Replacing a running tween kills it the usual way, callbacks included.
        held = tweens.LocalMove(node, {0, 10, 0}, 0.5f);
        EXPECT_EQ(calls.back(), "kill");
        held->OnComplete([&] { calls.push_back("complete"); }).OnKill([&] { calls.push_back("kill 2"); });

        auto sequence = std::make_shared<Sequence>();
        sequence->Append(tweens.Value(0, 1, 0.2f, [&](float) { calls.push_back("nested"); }));
        sequence->AppendCallback([&] { calls.push_back("sequence callback"); });
        sequence->Append(
            tweens.Value(0, 1, 0.2f, [](float) {})->OnKill([&] { calls.push_back("nested kill"); }));
        ScopedTween timeline = tweens.Add(sequence);
        // Keeps the sequence object alive beyond the scope so that its state can be read. This
        // plain pointer doesn't keep it running.
        nestedOwner = sequence;
        // Stops inside the first nested tween, so the sequence callback and the tween after it are
        // still to come when the owner goes. The log is then cleared to leave only later calls.
        Run(0.1f);
        calls.clear();
    }
    // Both went with their owner: no callback of theirs runs again, nested ones included.
    Run(1);
    // The message is evaluated only on failure, so front() is never called on an empty vector.
    EXPECT_TRUE(calls.empty()) << calls.front();
    EXPECT_FALSE(nestedOwner->IsActive());
    // Abandoned is neither active nor complete: the sequence did not jump to its end.
    EXPECT_FALSE(nestedOwner->IsComplete());
}

TEST_F(TweenTest, TweensMadeDuringAStepStartOnTheNext) {
    float value = -1;
    tweens.Value(0, 1, 0.05f, [](float) {})->OnComplete([&] {
        tweens.Value(5, 6, 1, [&](float v) { value = v; });
    });
    // Three steps. The third completes the first tween, whose callback adds another while the
    // manager is still stepping; the new one must not advance in that same step.
    Run(0.05f);
    EXPECT_EQ(value, -1);
    tweens.Step(kDt);
    EXPECT_GT(value, 5);
}

// The timeline: a moves from 0 to 0.5, b joins it from 0 to 0.25, and the interval runs on to
// 0.75. The inserted scale ends at 0.3, inside that span, so it adds nothing to the duration.
// Callbacks fire in order of time, not of adding, so b is logged before a.
TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndCallbacks) {
    std::vector<std::string> log;
    auto a = Node::Create("a"), b = Node::Create("b");
    auto seq = tweens.CreateSequence();
    seq->AppendCallback([&] { log.push_back("start"); });
    seq->Append(
        tweens.LocalMove(a, {1, 0, 0}, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); }));
    seq->Join(
        tweens.LocalMove(b, {0, 1, 0}, 0.25f)->SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); }));
    seq->AppendInterval(0.25f);
    seq->AppendCallback([&] { log.push_back("after interval"); });
    seq->Insert(0.2f, tweens.Scale(b, 3.0f, 0.1f)->SetEase(Ease::Linear));
    seq->OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
    Run(0.25f);
    EXPECT_NEAR(a->LocalPosition().x, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(b->LocalPosition().y, 1);
    EXPECT_NEAR(b->LocalScale().x, 2, 0.05f);  // the inserted scale runs from 0.2 to 0.3
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "b", "a", "after interval", "done"}));
    EXPECT_FALSE(tweens.IsTweening(a.get()));  // the sequence owns its children
}

TEST_F(TweenTest, SequenceChildrenReadStartValuesWhenReached) {
    auto seq = tweens.CreateSequence();
    seq->Append(tweens.LocalMove(node, {2, 0, 0}, 0.5f));
    seq->Append(tweens.LocalMove(node, {2, 3, 0}, 0.5f));  // starts from (2, 0), not from the origin
    // Halfway through the second move. Had it read its start at creation, x would be on its way
    // from 0 again instead of resting at 2.
    Run(0.75f);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 2);
    EXPECT_GT(node->LocalPosition().y, 0.5f);
    Run(0.25f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{2, 3, 0}));
}

TEST_F(TweenTest, LoopingSequenceReplaysFromTheStart) {
    auto seq = tweens.CreateSequence();
    seq->Append(tweens.Rotate(node, {0, 180, 0}, 0.5f)->SetEase(Ease::Linear));
    seq->Append(tweens.Rotate(node, {0, 0, 0}, 0.5f)->SetEase(Ease::Linear));
    seq->SetLoops(-1);
    // A cycle lasts 1 s, so this is 0.25 s into the second one, halfway from 0 to 180. One frame
    // turns 6 degrees, which the tolerance of 7 covers.
    Run(1.25f);
    EXPECT_NEAR(node->LocalRotation().y, 90, 7);
    Run(0.25f);
    EXPECT_NEAR(node->LocalRotation().y, 180, 7);
    seq->Kill();
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsEverythingToTheEnd) {
    int calls = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(tweens.LocalMove(node, {1, 0, 0}, 1));
    seq->AppendCallback([&] { ++calls; });
    seq->Append(tweens.Fade(node, 0.25f, 1));
    Run(0.1f);
    // Only the first move has begun. The callback and the fade not yet reached must still take
    // effect, the callback exactly once.
    seq->Complete();
    EXPECT_EQ(node->LocalPosition().x, 1);
    EXPECT_EQ(node->Alpha(), 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PunchSwingsAndSettlesAtTheStart) {
    node->SetLocalRotation({0, 0, 5});
    float maxZ = 5, minZ = 5;
    // The punch is added to the start angle of 5, so the swing may reach 5 + 10 = 15 at most, and
    // it must come back to exactly 5.
    tweens.PunchRotation(node, {0, 0, 10}, 0.5f, 10, 1)->OnUpdate([&] {
        maxZ = std::max(maxZ, node->LocalRotation().z);
        minZ = std::min(minZ, node->LocalRotation().z);
    });
    Run(0.5f);
    EXPECT_FLOAT_EQ(node->LocalRotation().z, 5);
    EXPECT_GT(maxZ, 12);
    EXPECT_LE(maxZ, 15);
    EXPECT_LT(minZ, 0);  // elasticity 1 swings behind the start
    // Elasticity 0 never goes behind the start.
    float minX = 0;
    tweens.PunchPosition(node, {2, 0, 0}, 0.5f, 10, 0)->OnUpdate([&] {
        minX = std::min(minX, node->LocalPosition().x);
    });
    Run(0.5f);
    EXPECT_GE(minX, 0);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0);
    // The wave is 0 at both ends, so a punch starts and finishes without a jump.
    EXPECT_FLOAT_EQ(PunchWave(0, 5, 1), 0);
    EXPECT_FLOAT_EQ(PunchWave(1, 5, 1), 0);
}

TEST_F(TweenTest, PathEndsAtItsLastPointAndFacesAlongIt) {
    PathOptions options;
    options.orient = PathOrient::ToPath2D;
    tweens.Path(node, {{0, 0, 0}, {0, 5, 0}, {0, 10, 0}}, 1, options);
    Run(0.5f);
    EXPECT_NEAR(node->Position().y, 5, 0.3f);
    // The path runs straight up, so the angle about z is 90 degrees.
    EXPECT_NEAR(node->LocalRotation().z, 90, 1e-3f);  // +x turned to point up the path
    Run(0.5f);
    EXPECT_EQ(node->Position(), (Vec3{0, 10, 0}));
    // From the current position, local points under a moved parent, 3D facing.
    auto parent = Node::Create("parent");
    parent->SetLocalPosition({100, 0, 0});
    parent->AddChild(node);
    // Set after AddChild, so the start is the local (1, 1, 0) however parenting treats the old
    // position.
    node->SetLocalPosition({1, 1, 0});
    PathOptions local;
    local.local = true;
    local.startFromCurrent = true;
    local.orient = PathOrient::ToPath;
    // Only the end point is given; the current position is put before it. Halfway from z 0 to 4 is
    // 2, and the parent's x of 100 shows only in the world position.
    tweens.Path(node, {{1, 1, 4}}, 1, local);
    Run(0.5f);
    EXPECT_NEAR(node->LocalPosition().z, 2, 0.05f);
    EXPECT_NEAR(node->Rotation().x, 0, 1e-3f);  // facing +z: no turn
    EXPECT_NEAR(node->Rotation().y, 0, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(node->Position(), (Vec3{101, 1, 4}));
}

TEST_F(TweenTest, CustomCurveAndGenericTo) {
    float v = 0;
    tweens.Value(0, 100, 1, [&](float x) { v = x; })
        ->SetEase(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}));
    Run(0.5f);
    EXPECT_NEAR(v, 100, 0.5f);  // the curve reaches 1 at the middle
    Vec2 target{0, 0};
    // Reads and writes through the two functions, so it can animate a plain variable. Half of 0.5
    // s gives half of (4, 8).
    tweens.To<Vec2>([&] { return target; }, [&](Vec2 p) { target = p; }, Vec2{4, 8}, 0.5f)
        ->SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(target.x, 2, 0.1f);
    EXPECT_NEAR(target.y, 4, 0.2f);
    float over = 0;
    // OutBack overshoots before it settles, so the eased value must not be clamped to the end
    // value.
    tweens.Value(0, 1, 1, [&](float x) { over = std::max(over, x); })->SetEase(Ease::OutBack);
    Run(1);
    EXPECT_GT(over, 1.05f);
}

}  // namespace
}  // namespace mahjong
