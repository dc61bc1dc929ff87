/*
 * Turns touches into camera movement and runs timed zooms on the same camera. Each Update first
 * advances the zoom, then passes the touches to HandleTouches, which starts, continues or finishes
 * a drag. Pans are measured from _previousTouchPosition, which moves on with every step, while a
 * pinch is measured from the distance and size stored when the second finger landed. Both write
 * through _camera, so a pan made after a size change uses the new scale.
 */
#include "gameplay/input/MoveAndScale.h"

#include <algorithm>
#include <cmath>

namespace mahjong {
// Own namespace: these touch and vector types are the camera's, not the engine's.
namespace camera {
namespace {

constexpr float kEpsilon = 1e-4f;

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
Vec2 Midpoint(Vec2 a, Vec2 b) {
    return Vec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}
bool Starts(const Touch& t) {
    return t.phase == TouchPhase::Began;
}
bool Moves(const Touch& t) {
    return t.phase == TouchPhase::Moved;
}
bool Ends(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// The camera zooms decelerate towards their target.
float EaseOutQuad(float t) {
    // Fast at first, slow at the end: at t = 0.5 the result is already 0.75.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace

float ClampCameraSize(const MoveAndScaleSettings& settings, float size) {
    // std::clamp requires the upper bound not to be below the lower one; with the limits reversed,
    // the minimum becomes the only allowed size.
    return std::clamp(size, settings.minCameraSize, std::max(settings.minCameraSize, settings.maxCameraSize));
}

float PinchCameraSize(const MoveAndScaleSettings& settings, float initialSize, float initialDistance,
                      float currentDistance) {
    // Protects the division below, and keeps the power from collapsing to zero when the fingers
    // started on one spot.
    if (std::fabs(initialDistance) < kEpsilon || std::fabs(currentDistance) < kEpsilon) return initialSize;
    // With sensitivity 1, size 10 and fingers spreading from 200 to 250 pixels, the size becomes
    // 10 * 0.8 = 8, which is closer in.
    return ClampCameraSize(
        settings, initialSize * std::pow(initialDistance / currentDistance, settings.zoomSensitivity));
}

Vec2 PanCamera(const MoveAndScaleSettings& settings, const CameraState& camera, Vec2 previous, Vec2 current,
               float screenHeight) {
    if (screenHeight <= 0.0f) return camera.position;
    // The orthographic size is half the visible height: size 5 on a 1000-pixel screen gives 5 /
    // 500 = 0.01 units per pixel, so dragging 100 pixels right moves the camera 1 unit left.
    const float unitsPerPixel = camera.orthographicSize / (screenHeight / 2.0f);
    Vec2 next{camera.position.x - (current.x - previous.x) * unitsPerPixel,
              camera.position.y - (current.y - previous.y) * unitsPerPixel};
    next.x = std::clamp(next.x, settings.minMoveLimit.x,
                        std::max(settings.minMoveLimit.x, settings.maxMoveLimit.x));
    next.y = std::clamp(next.y, settings.minMoveLimit.y,
                        std::max(settings.minMoveLimit.y, settings.maxMoveLimit.y));
    return next;
}

// The built-in camera serves until InitializeCamera supplies another, so _camera is never null.
MoveAndScale::MoveAndScale(MoveAndScaleSettings settings) : _settings(settings), _camera(&_ownCamera) {}

void MoveAndScale::InitializeCamera(CameraState& camera) {
    // Only the address is kept, so the caller's camera has to outlive its use here.
    _camera = &camera;
}

void MoveAndScale::SetCameraSize(float size) {
    _camera->orthographicSize = ClampCameraSize(_settings, size);
}

void MoveAndScale::SetCameraPosition(Vec2 screenPosition) {
    // The pan needs the old touch position, so that is replaced only afterwards. It is replaced
    // even when the camera is held at a limit, so dragging back moves the camera at once.
    _camera->position = PanCamera(_settings, *_camera, _previousTouchPosition, screenPosition, _screenHeight);
    _previousTouchPosition = screenPosition;
}

void MoveAndScale::DoCameraZoom(float zoom, float duration, float delay) {
    _camera->orthographicSize = zoom + 2.0f;
    DoCameraZoomUnNormalized(zoom, duration, delay);
}

void MoveAndScale::DoCameraZoomUnNormalized(float zoom, float duration, float delay,
                                            std::function<void()> onComplete) {
    // Replaces any zoom still running, whose onComplete is then not called.
    _zoom =
        ZoomAnimation{true, _camera->orthographicSize, zoom, std::max(0.0f, duration), std::max(0.0f, delay),
                      0.0f, std::move(onComplete)};
    // A zero-length step applies the start at once; with neither delay nor duration the zoom ends
    // here, and onComplete runs before this call returns.
    AdvanceZoom(0.0);
}

void MoveAndScale::AdvanceZoom(double deltaSeconds) {
    if (!_zoom.active) return;
    _zoom.elapsed += static_cast<float>(deltaSeconds);
    const float t = _zoom.elapsed - _zoom.delay;
    if (t < 0.0f) return;
    // True on the step that crosses the end of the delay: with a delay of 1, going from 0.9 to 1.1
    // gives t = 0.1, and 0.1 - 0.2 is negative.
    if (_zoom.delay > 0.0f && t - static_cast<float>(deltaSeconds) < 0.0f) {
        // The tween starts from wherever the camera is when its delay ends.
        _zoom.from = _camera->orthographicSize;
    }
    // A zero duration counts as finished, which also avoids dividing by it.
    const float progress = _zoom.duration <= 0.0f ? 1.0f : std::min(1.0f, t / _zoom.duration);
    _camera->orthographicSize = _zoom.from + (_zoom.to - _zoom.from) * EaseOutQuad(progress);
    if (progress >= 1.0f) {
        // The callback is moved out and the animation cleared before the call, so a new zoom
        // started from the callback is not wiped out.
        auto done = std::move(_zoom.onComplete);
        _zoom = ZoomAnimation{};
        if (done) done();
    }
}

void MoveAndScale::Update(const std::vector<Touch>& touches, bool firstTouchOverUI, float screenHeight,
                          double deltaSeconds) {
    _screenHeight = screenHeight;
    AdvanceZoom(deltaSeconds);
    // The zoom above has already advanced, so touching the interface does not stop an animation.
    if (!touches.empty() && firstTouchOverUI) return;
    HandleTouches(touches);
}

void MoveAndScale::HandleTouches(const std::vector<Touch>& touches) {
    if (touches.size() == 1) {
        const Touch& touch = touches[0];
        if (Starts(touch)) {
            OnActionsStarted(touch.position);
        } else if (Moves(touch) && _isDragging) {
            OnActionsUpdate(touch.position);
        } else if (Ends(touch)) {
            OnActionsFinished();
        }
        return;
    }
    if (touches.size() < 2) return;
    const Touch& a = touches[0];
    const Touch& b = touches[1];
    const Vec2 midpoint = Midpoint(a.position, b.position);
    // Either finger landing restarts the gesture, with new reference values for the pinch.
    if (Starts(a) || Starts(b)) {
        _initialDistance = Distance(a.position, b.position);
        _initialCameraSize = _camera->orthographicSize;
        _initialMidpoint = midpoint;
        // Pan from the midpoint, not from where the first finger was, so the map does not
        // jump when the second finger lands.
        _previousTouchPosition = midpoint;
        _isDragging = true;
        _isMoved = false;
    } else if (Ends(a) || Ends(b)) {
        // Lifting one finger ends the whole gesture; the other finger's moves are ignored until a
        // new touch begins, since _isDragging is now false.
        OnActionsFinished();
    } else if ((Moves(a) || Moves(b)) && _isDragging) {
        // The size changes before the pan, because PanCamera takes its units per pixel from the
        // current size.
        if (std::fabs(_initialDistance) >= kEpsilon) {
            _camera->orthographicSize = PinchCameraSize(_settings, _initialCameraSize, _initialDistance,
                                                        Distance(a.position, b.position));
        }
        OnActionsUpdate(midpoint);
    }
}

void MoveAndScale::OnActionsStarted(Vec2 position) {
    _previousTouchPosition = position;
    _isDragging = true;
    _isMoved = false;
}

void MoveAndScale::OnActionsUpdate(Vec2 position) {
    _isMoved = true;
    SetCameraPosition(position);
    if (setRibbonShown) setRibbonShown(false);
}

void MoveAndScale::OnActionsFinished() {
    // Only a drag that had at least one update counts as a scroll; a plain tap just shows the
    // ribbon again.
    if (_isMoved && onMapScrolled) onMapScrolled();
    _isMoved = false;
    _isDragging = false;
    if (setRibbonShown) setRibbonShown(true);
}

}  // namespace camera
}  // namespace mahjong
