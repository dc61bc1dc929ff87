/*
 * Checks sound cues and haptics without an audio device or real waiting: a fake clock is moved by
 * hand and the log is captured. Play reports whether a cue passed the sound switch and its gap,
 * not whether it was heard.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Haptics.h"

namespace mahjong {
namespace {

TEST(AudioTest, CuesKeepTheirMinimumGapWithoutADevice) {
    FakeClock clock;
    Assets assets(MAHJONG_CONTENT_DIR);
    Audio audio(assets, clock);
    ScopedLogCapture capture;
    EXPECT_FALSE(audio.Init(false));
    EXPECT_FALSE(audio.DeviceOpen());
    AudioCue tap{"sfx/select_first", 0.1f, 1};
    AudioCue other{"sfx/select_second", 0.1f, 1};
    EXPECT_TRUE(audio.Play(tap));
    EXPECT_FALSE(audio.Play(tap));   // same frame: skipped
    EXPECT_TRUE(audio.Play(other));  // the gap is per cue
    clock.Advance(0.05);
    EXPECT_FALSE(audio.Play(tap));
    // 0.05 + 0.06 = 0.11 since the last accepted play, past the gap of 0.1; the refused try in
    // between did not restart it.
    clock.Advance(0.06);
    EXPECT_TRUE(audio.Play(tap));
    audio.SetSoundEnabled(false);
    // Well past the gap, so only the switch can refuse.
    clock.Advance(1);
    EXPECT_FALSE(audio.Play(tap));
    audio.SetMusicEnabled(false);
    audio.PlayMusic("music/home");  // nothing plays without a device
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_EQ(capture.Lines().size(), 1u);  // "no device", once
}

TEST(AudioTest, ACueWithoutItsFileIsLoggedOnceEvenWithoutADevice) {
    FakeClock clock;
    Assets assets(MAHJONG_CONTENT_DIR);
    Audio audio(assets, clock);
    // Before the capture, so its own message is not counted.
    audio.Init(false);
    ScopedLogCapture capture;
    for (int i = 0; i < 3; ++i) {
        // With a gap of 0 all three plays pass, so the single line comes from logging once.
        EXPECT_TRUE(audio.Play({"sfx/no_such_cue", 0, 1}));
        audio.PlayMusic("music/no_such_music");
    }
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_NE(capture.Lines()[0].find("Missing sound sfx/no_such_cue"), std::string::npos);
    EXPECT_NE(capture.Lines()[1].find("Missing music music/no_such_music"), std::string::npos);
}

TEST(HapticsTest, PresetsAreRecordedUnlessSwitchedOff) {
    LogHaptics haptics;
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.SetEnabled(false);
    haptics.LightImpact();
    EXPECT_EQ(haptics.History(), (std::vector<std::string>{"light", "medium"}));
}

}  // namespace
}  // namespace mahjong
