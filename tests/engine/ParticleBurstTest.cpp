/*
 * Steps particle bursts by hand in frames of 1/60 s and reads their particles back as child nodes.
 * Randomness comes from a seeded generator passed in at creation, which makes runs repeatable. The
 * tests cover that repeatability, the burst's removal from its parent, and the flight to a target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ParticleBurst.h"

namespace mahjong {
namespace {

std::vector<Vec3> Positions(const ParticleBurst& burst) {
    std::vector<Vec3> out;
    for (const auto& child : burst.Children())
        out.push_back(child->LocalPosition());
    return out;
}

// Each run gets a new generator, so equal seeds start from the same state; a shared one would
// carry on where the last run stopped.
std::vector<Vec3> RunFor(uint32_t seed, int frames) {
    DefaultRandom random(seed);
    ParticleBurstSettings s;
    s.count = 8;
    s.emitRadius = 0.2f;
    auto burst = ParticleBurst::Create(s, random);
    for (int i = 0; i < frames; ++i)
        burst->Update(1 / 60.0f);
    return Positions(*burst);
}

TEST(ParticleBurstTest, TheSameSeedGivesTheSameBurst) {
    auto a = RunFor(7, 20);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a, RunFor(7, 20));
    EXPECT_NE(a, RunFor(8, 20));
}

TEST(ParticleBurstTest, RemovesItselfFromItsParentWhenTheLastParticleDies) {
    DefaultRandom random(3);
    ParticleBurstSettings s;
    s.count = 5;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.5f;
    auto parent = Node::Create("layer");
    int done = 0;
    std::weak_ptr<ParticleBurst> weak;
    {
        auto burst = ParticleBurst::Create(s, random);
        burst->OnDone([&] { ++done; });
        parent->AddChild(burst);
        weak = burst;
    }
    // Only the parent owns it now: the update that removes it must survive its own release.
    for (int i = 0; i < 60 && !weak.expired(); ++i) {
        // This pointer keeps the burst alive through its own removal, so Done can still be read
        // after the update.
        auto burst = weak.lock();
        burst->Update(1 / 60.0f);
        if (!burst->Done()) {
            EXPECT_EQ(burst->Parent(), parent.get());
            EXPECT_GT(burst->AliveCount(), 0);
        }
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_EQ(done, 1);
}

TEST(ParticleBurstTest, ParticlesFlyingToATargetArriveThereAsTheyFade) {
    DefaultRandom random(11);
    ParticleBurstSettings s;
    s.count = 6;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.target = Vec2{4, 6};
    auto burst = ParticleBurst::Create(s, random);
    // 29 frames are 0.483 s of a 0.5 s life: the particles are already at the target and almost
    // faded out.
    for (int i = 0; i < 29; ++i)
        burst->Update(1 / 60.0f);  // just before the end of life
    for (const auto& child : burst->Children()) {
        EXPECT_FLOAT_EQ(child->LocalPosition().x, 4);
        EXPECT_FLOAT_EQ(child->LocalPosition().y, 6);
        EXPECT_LT(child->Alpha(), 0.1f);
    }
}

}  // namespace
}  // namespace mahjong
