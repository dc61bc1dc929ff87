/*
 * Checks how touches move and scale the map's camera. The first tests call the pure pinch and pan
 * functions with plain numbers. The others feed touches to the controller one frame at a time and
 * read the result from the camera it was given. A gesture depends on the frames before it, so each
 * test sends its phases in order, from Began to Ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/input/MoveAndScale.h"

namespace mahjong {
namespace {
using namespace camera;

// Half of this height is 480 pixels, the distance over which a pan covers one orthographic size.
// It keeps the numbers below round.
constexpr float kScreenHeight = 960.0f;

Touch At(float x, float y, TouchPhase phase) {
    return Touch{Vec2{x, y}, phase};
}

TEST(CameraMath, PinchScalesInverselyWithTheFingerDistanceWithinLimits) {
    MoveAndScaleSettings settings;  // sizes 5..12, sensitivity 1
    struct Case {
        float initialSize, initialDistance, currentDistance, expected;
    };
    // The size is the start size times the start distance divided by the current one, then
    // clamped: 10 * 100 / 200 gives 5, and 6 * 200 / 100 gives 12.
    const Case cases[] = {
        {10.0f, 100.0f, 200.0f, 5.0f},                              // spread to twice: half the size
        {8.0f, 100.0f, 200.0f, 5.0f},                               // would be 4: never below the minimum
        {6.0f, 200.0f, 100.0f, 12.0f},                              // pinch in: at most the maximum
        {8.0f, 100.0f, 100.0f, 8.0f},  {8.0f, 0.0f, 100.0f, 8.0f},  // a zero start distance changes nothing
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(PinchCameraSize(settings, c.initialSize, c.initialDistance, c.currentDistance),
                        c.expected)
            << c.initialSize << " " << c.initialDistance << " " << c.currentDistance;
    }
    settings.zoomSensitivity = 0.5f;
    EXPECT_FLOAT_EQ(PinchCameraSize(settings, 10.0f, 100.0f, 400.0f), 5.0f);
}

TEST(CameraMath, PanMovesAgainstTheFingerAtSizePerHalfScreenAndClamps) {
    MoveAndScaleSettings settings;
    settings.minMoveLimit = {-3.0f, -2.0f};
    settings.maxMoveLimit = {3.0f, 2.0f};
    CameraState camera{{0.0f, 0.0f}, 6.0f};  // 6 units over 480 pixels: 1/80 unit per pixel
    // The finger goes 80 pixels right and 40 down in y. At 1/80 unit per pixel the camera moves by
    // -1 and +0.5.
    Vec2 moved = PanCamera(settings, camera, {100, 100}, {180, 60}, kScreenHeight);
    EXPECT_FLOAT_EQ(moved.x, -1.0f);
    EXPECT_FLOAT_EQ(moved.y, 0.5f);
    // 8000 pixels would be 100 units, so both axes stop at their limits, each on the side opposite
    // to the finger.
    moved = PanCamera(settings, camera, {0, 0}, {-8000, 8000}, kScreenHeight);
    EXPECT_FLOAT_EQ(moved.x, 3.0f);
    EXPECT_FLOAT_EQ(moved.y, -2.0f);
}

class MoveAndScaleTest : public ::testing::Test {
protected:
    MoveAndScale controller;
    CameraState camera{{0.0f, 0.0f}, 10.0f};
    std::vector<bool> ribbon;
    int scrolls = 0;

    void SetUp() override {
        controller.InitializeCamera(camera);
        controller.setRibbonShown = [this](bool shown) { ribbon.push_back(shown); };
        controller.onMapScrolled = [this] { ++scrolls; };
    }
    void Frame(std::vector<Touch> touches, bool overUI = false) {
        controller.Update(touches, overUI, kScreenHeight, 1.0 / 60.0);
    }
};

TEST_F(MoveAndScaleTest, OneFingerPansAndAFinishedMoveIsReported) {
    Frame({At(500, 500, TouchPhase::Began)});
    // 48 pixels at size 10 are 48 * 10 / 480, one unit, against the finger.
    Frame({At(548, 500, TouchPhase::Moved)});  // 10 units per 480 px
    EXPECT_FLOAT_EQ(camera.position.x, -1.0f);
    Frame({At(548, 500, TouchPhase::Ended)});
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(ribbon, (std::vector<bool>{false, true}));
    EXPECT_FALSE(controller.IsDragging());

    Frame({At(10, 10, TouchPhase::Began)});
    Frame({At(10, 10, TouchPhase::Ended)});  // a tap without movement is no scroll
    EXPECT_EQ(scrolls, 1);
}

TEST_F(MoveAndScaleTest, ATouchThatStartsOverAButtonDoesNotPan) {
    // Only the frame in which the touch begins decides. The later frames report no UI under the
    // finger, and the gesture still stays ignored.
    Frame({At(500, 500, TouchPhase::Began)}, /*overUI=*/true);
    Frame({At(600, 600, TouchPhase::Moved)}, /*overUI=*/false);
    Frame({At(600, 600, TouchPhase::Ended)});
    EXPECT_FLOAT_EQ(camera.position.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.position.y, 0.0f);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(MoveAndScaleTest, TwoFingersZoomAroundTheirMidpointWithoutAJump) {
    Frame({At(400, 500, TouchPhase::Began)});
    // The second finger shifts the midpoint from 400 to 450 without any movement. The gesture has
    // to start afresh from there, or the camera would jump.
    Frame({At(400, 500, TouchPhase::Stationary), At(500, 500, TouchPhase::Began)});
    EXPECT_FLOAT_EQ(camera.position.x, 0.0f);
    // The midpoint stays at (350 + 550) / 2 = 450, so only the size changes: 10 * 100 / 200 = 5.
    Frame({At(350, 500, TouchPhase::Moved), At(550, 500, TouchPhase::Moved)});  // distance 100 -> 200
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5.0f);
    EXPECT_FLOAT_EQ(camera.position.x, 0.0f);  // the midpoint did not move
    Frame({At(350, 500, TouchPhase::Ended), At(550, 500, TouchPhase::Stationary)});
    EXPECT_FALSE(controller.IsDragging());
    Frame({At(650, 500, TouchPhase::Moved)});  // the finger left over does not pan
    EXPECT_FLOAT_EQ(camera.position.x, 0.0f);
}

TEST_F(MoveAndScaleTest, ZoomAnimationsEaseToTheTargetAfterTheirDelay) {
    controller.DoCameraZoom(6.0f, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8.0f);  // zoom + 2 at once
    for (int i = 0; i < 12; ++i)
        Frame({});  // the delay
    EXPECT_NEAR(camera.orthographicSize, 8.0f, 0.2f);
    // With the 12 frames above this makes 52, about 0.87 s, which is past the 0.75 s of delay and
    // animation together.
    for (int i = 0; i < 40; ++i)
        Frame({});
    EXPECT_FLOAT_EQ(camera.orthographicSize, 6.0f);
    EXPECT_FALSE(controller.IsZooming());

    bool done = false;
    // With no duration and no delay the target is set and the callback runs inside the call,
    // before any frame.
    controller.DoCameraZoomUnNormalized(11.0f, 0.0f, 0.0f, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 11.0f);
    controller.SetCameraSize(100.0f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, controller.MinCameraZoom());
}

}  // namespace
}  // namespace mahjong
