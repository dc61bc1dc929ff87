/*
 * Tests keyframe animation from the bottom up: single tracks, then animations that play tracks and
 * events on a node, then an animator that switches between animations. Time passes only through
 * the seconds given to Update, so each step lands on a known point of a track. The fixture's node
 * has a rest pose unlike the default one, which shows whether values are applied relative to it
 * and whether it comes back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KeyframeAnimation.h"

namespace mahjong {
namespace {

TEST(KeyframeTrackTest, InterpolatesEasesAndHoldsBeyondItsKeys) {
    KeyframeTrack track;
    // Added out of order: the track sorts its keys.
    track.Add(2, 20).Add(0, 0, Ease::Linear).Add(1, 10, Ease::InQuad);
    // A key's ease shapes the segment that starts at it. From the linear key, 0.5 gives 5; from
    // the InQuad key, 1.5 gives 10 + 10 * 0.25 = 12.5. Outside the keys the end values hold.
    struct Case {
        float time, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 12.5f}, {2, 20}, {5, 20}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(track.Evaluate(c.time), c.value) << "t=" << c.time;
    EXPECT_FLOAT_EQ(track.Duration(), 2);
    // A track without keys yields 0, and a single key yields its value at any time.
    EXPECT_FLOAT_EQ(KeyframeTrack().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(KeyframeTrack().Add(3, 7).Evaluate(0), 7);
}

TEST(KeyframeTrackTest, TwoKeysAtOneTimeMakeAJump) {
    KeyframeTrack track({{0, 0}, {1, 1}, {1, 5}, {2, 5}});
    EXPECT_FLOAT_EQ(track.Evaluate(0.999f), 0.999f);
    // At the shared time the later of the two keys wins, so keys with equal times must keep the
    // order they were given in.
    EXPECT_FLOAT_EQ(track.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(track.Evaluate(1.5f), 5);
}

class KeyframeAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        node->SetLocalPosition({3, 4, 0});
        node->SetLocalScale({2, 2, 1});
        node->SetLocalRotation({0, 0, 10});
        node->SetAlpha(0.5f);
        // The node owns its child too, so the child can be found by name from the animation's
        // target.
        node->AddChild(roof);
    }
    Node::Ptr node = Node::Create("building");
    Node::Ptr roof = Node::Create("roof");
};

TEST_F(KeyframeAnimationTest, NodeTracksAreRelativeToTheRestPoseAndStopRestoresIt) {
    KeyframeAnimation anim("Idle");
    // Position and rotation tracks are added to the rest pose, scale and alpha tracks multiply it.
    // The two scale tracks combine, so at 0.5 s y is 2 * 1.25 * 1.5 = 3.75. The last argument of
    // the roof track names the child it moves.
    anim.AddTrack("y", KeyProperty::PositionY, KeyframeTrack().Add(0, 0).Add(1, 1))
        .AddTrack("grow", KeyProperty::Scale, KeyframeTrack().Add(0, 1).Add(1, 1.5f))
        .AddTrack("stretch", KeyProperty::ScaleY, KeyframeTrack().Add(0, 1).Add(1, 2))
        .AddTrack("turn", KeyProperty::Rotation, KeyframeTrack().Add(0, 0).Add(1, 20))
        .AddTrack("fade", KeyProperty::Alpha, KeyframeTrack().Add(0, 1).Add(1, 0.5f))
        .AddTrack("roof", KeyProperty::PositionX, KeyframeTrack().Add(0, 0).Add(1, -2), "roof");
    anim.SetTarget(node);
    anim.Play();
    anim.Update(0.5f);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 3);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 4.5f);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2 * 1.25f);
    EXPECT_FLOAT_EQ(node->LocalScale().y, 2 * 1.25f * 1.5f);
    EXPECT_FLOAT_EQ(node->LocalRotation().z, 20);
    EXPECT_FLOAT_EQ(node->Alpha(), 0.5f * 0.75f);
    EXPECT_FLOAT_EQ(roof->LocalPosition().x, -1);

    // Stopping puts back the rest pose of the node and of the animated child, and counts as
    // finished.
    anim.Stop();
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_TRUE(anim.Finished());
    EXPECT_EQ(node->LocalPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(node->LocalScale(), Vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(node->LocalRotation().z, 10);
    EXPECT_FLOAT_EQ(node->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(roof->LocalPosition().x, 0);
}

TEST_F(KeyframeAnimationTest, EventsFireOnceInOrderEvenWhenAFrameJumpsPastSeveral) {
    std::vector<std::string> log;
    float erosion = -1;
    KeyframeAnimation anim("Fill");
    anim.AddValueTrack(
            "erosion", [&](float e) { erosion = e; }, KeyframeTrack().Add(0, 0.6f).Add(1, 1))
        .AddEvent(0.5f, [&] { log.push_back("b"); })
        .AddEvent(0, [&] { log.push_back("start"); })
        .AddEvent(0.2f, [&] { log.push_back("a"); })
        .AddEvent(1, [&] { log.push_back("end"); })
        .OnComplete([&] { log.push_back("complete"); });
    anim.SetTarget(node);
    anim.Play();
    // Play applies the tracks at time 0 at once, but an event at time 0 waits for the first
    // update.
    EXPECT_FLOAT_EQ(erosion, 0.6f);
    EXPECT_TRUE(log.empty());
    anim.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    anim.Update(0.6f);  // past 0.2 and 0.5 in one step
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "b"}));
    // The long step ends at the last key: the value stops at 1, and the final event runs before
    // the completion callback.
    anim.Update(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "b", "end", "complete"}));
    EXPECT_FLOAT_EQ(erosion, 1);
    EXPECT_TRUE(anim.Finished());
    // A finished animation stays silent, so nothing is fired twice.
    anim.Update(1);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(KeyframeAnimationTest, LoopingAnimationFiresItsEventsEveryCycleAndWraps) {
    int ticks = 0;
    KeyframeAnimation anim("Idle");
    // The last key sets the cycle length to 2 s. At 4.75 s the time wraps to 0.75, where the track
    // gives 7.5 on top of the resting 10 degrees.
    anim.AddTrack("sway", KeyProperty::Rotation, KeyframeTrack().Add(0, 0).Add(1, 10).Add(2, 0))
        .AddEvent(0.5f, [&] { ++ticks; })
        .SetLoop(true);
    anim.SetTarget(node);
    anim.Play();
    anim.Update(0.25f);
    EXPECT_EQ(ticks, 0);
    anim.Update(4.5f);  // to 4.75: passes 0.5, 2.5 and 4.5
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(anim.Time(), 0.75f, 1e-5f);
    EXPECT_NEAR(node->LocalRotation().z, 10 + 7.5f, 1e-4f);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_FALSE(anim.Finished());
}

TEST_F(KeyframeAnimationTest, AnEventThatStopsTheAnimationEndsTheFrame) {
    int later = 0;
    KeyframeAnimation anim;
    anim.AddTrack("x", KeyProperty::PositionX, KeyframeTrack().Add(0, 0).Add(1, 1));
    // The callback stops the animation from inside its own update. That update must then skip the
    // later event and must not write the pose again, or x would be 3.9 instead of the resting 3.
    anim.AddEvent(0.3f, [&] { anim.Stop(); }).AddEvent(0.6f, [&] { ++later; });
    anim.SetTarget(node);
    anim.Play();
    anim.Update(0.9f);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 3);
}

TEST_F(KeyframeAnimationTest, AnimatorReturnsToTheDefaultAfterAOneShot) {
    KeyframeAnimation idle("Idle");
    idle.AddTrack("breathe", KeyProperty::ScaleY, KeyframeTrack().Add(0, 1).Add(1, 1.1f).Add(2, 1))
        .SetLoop(true);
    KeyframeAnimation special("Idle_Special");
    // The hop ends at 0.5, not 0, so the node is back at rest afterwards only if the animator
    // restores it.
    special.AddTrack("hop", KeyProperty::PositionY, KeyframeTrack().Add(0, 0).Add(0.2f, 1).Add(0.4f, 0.5f));
    KeyframeAnimator animator(node);
    // The animations are moved in; from here on the animator holds them and they are reached by
    // name.
    animator.Add(std::move(idle));
    animator.Add(std::move(special));
    // Setting the default also starts it, without a call to Play.
    animator.SetDefault("Idle");
    EXPECT_EQ(animator.Current(), "Idle");
    animator.Update(0.5f);
    EXPECT_GT(node->LocalScale().y, 2);

    EXPECT_TRUE(animator.Play("Idle_Special"));
    EXPECT_FLOAT_EQ(node->LocalScale().y, 2);  // the idle let go of the node first
    animator.Update(0.2f);
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 5);
    animator.Update(0.3f);  // ends at 0.5 above rest; the idle starts again from rest
    EXPECT_EQ(animator.Current(), "Idle");
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 4);
    // An unknown name is refused and leaves the running animation as it is.
    EXPECT_FALSE(animator.Play("Missing"));
    EXPECT_EQ(animator.Current(), "Idle");
}

TEST_F(KeyframeAnimationTest, ANodeThatIsGoneIsNoLongerAnimated) {
    KeyframeAnimation anim;
    anim.AddTrack("x", KeyProperty::PositionX, KeyframeTrack().Add(0, 0).Add(1, 1));
    anim.SetTarget(node);
    anim.Play();
    roof.reset();
    // The fixture's pointers are dropped in the middle of playing, so the update and the stop
    // below have to cope with a target that no longer exists.
    node.reset();
    anim.Update(0.5f);
    anim.Stop();
    EXPECT_FALSE(anim.IsPlaying());
}

}  // namespace
}  // namespace mahjong
