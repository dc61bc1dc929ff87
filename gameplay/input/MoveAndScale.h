#pragma once
// Pan and pinch-zoom of the grove map's orthographic camera: one finger pans, two fingers
// zoom and pan around their midpoint, within configured limits. The arithmetic is plain
// functions over CameraState; MoveAndScale adds the per-frame touch handling and the zoom
// animations, driven by Update.
#include <functional>
#include <vector>

namespace mahjong {
// Own namespace: these touch and vector types are the camera's, not the engine's.
namespace camera {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct CameraState {
    // Local position; z is always 0.
    Vec2 position;
    float orthographicSize = 5.0f;
};

struct MoveAndScaleSettings {
    float zoomSensitivity = 1.0f;
    float zoomSensitivityEditor = 0.05f;  // mouse-wheel zoom on desktop test builds
    float minCameraSize = 5.0f;
    float maxCameraSize = 12.0f;
    Vec2 minMoveLimit{-10.0f, -10.0f};
    Vec2 maxMoveLimit{10.0f, 10.0f};
};

// The size clamped to [minCameraSize, maxCameraSize].
float ClampCameraSize(const MoveAndScaleSettings& settings, float size);

// Size after a pinch: initialSize * (initialDistance / currentDistance) ^ zoomSensitivity,
// clamped. Returns the initial size unchanged when either distance is about 0.
float PinchCameraSize(const MoveAndScaleSettings& settings, float initialSize, float initialDistance,
                      float currentDistance);

// The camera position after the finger moved from `previous` to `current` (screen pixels):
// world units per pixel = size / (screen height / 2); the camera moves against the finger
// and stays within the move limits.
Vec2 PanCamera(const MoveAndScaleSettings& settings, const CameraState& camera, Vec2 previous, Vec2 current,
               float screenHeight);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class MoveAndScale {
public:
    explicit MoveAndScale(MoveAndScaleSettings settings = {});

    void InitializeCamera(CameraState& camera);
    const MoveAndScaleSettings& Settings() const { return _settings; }
    void SetSettings(const MoveAndScaleSettings& settings) { _settings = settings; }

    // The farthest zoom.
    float MinCameraZoom() const { return _settings.maxCameraSize; }
    void SetCameraSize(float size);
    // Pans by the finger's movement since the previous touch position.
    void SetCameraPosition(Vec2 screenPosition);
    // Size jumps to zoom + 2, then eases to zoom over `duration` after `delay` seconds.
    void DoCameraZoom(float zoom, float duration, float delay);
    // Eases the size to zoom over `duration` after `delay`; onComplete when done.
    void DoCameraZoomUnNormalized(float zoom, float duration, float delay,
                                  std::function<void()> onComplete = {});
    bool IsZooming() const { return _zoom.active; }

    // One frame: the touches of this frame (first touch first), whether the first touch is
    // over a user-interface element, the screen height in pixels and the frame duration.
    void Update(const std::vector<Touch>& touches, bool firstTouchOverUI, float screenHeight,
                double deltaSeconds);

    void OnActionsStarted(Vec2 position);
    void OnActionsUpdate(Vec2 position);
    void OnActionsFinished();

    bool IsDragging() const { return _isDragging; }
    bool IsMoved() const { return _isMoved; }

    // The grove screen's hooks: the ribbon hides while the map moves; a finished move is
    // reported to analytics (step "scroll_map_harmony", grove action "scroll").
    std::function<void(bool shown)> setRibbonShown;
    std::function<void()> onMapScrolled;

private:
    struct ZoomAnimation {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        std::function<void()> onComplete;
    };

    void AdvanceZoom(double deltaSeconds);
    void HandleTouches(const std::vector<Touch>& touches);

    MoveAndScaleSettings _settings;
    CameraState* _camera = nullptr;
    CameraState _ownCamera;
    float _screenHeight = 0.0f;
    bool _isDragging = false;
    bool _isMoved = false;
    float _initialDistance = 0.0f;
    float _initialCameraSize = 0.0f;
    Vec2 _initialMidpoint;
    Vec2 _previousTouchPosition;
    ZoomAnimation _zoom;
};

}  // namespace camera
}  // namespace mahjong
