#pragma once
// What the grove's spend button does, stepped by the frame loop. Hold mode: while held,
// every 0.03 s it sends ceil(f × the expansion's requirement) tiles (f from 0.0002, ×1.1 a
// step, single precision); tap mode: one press sends everything, in steps of
// max(10, total / 50) every 0.02 s. Each spend flies for 0.3 s before the handler spends it,
// and the tiles in flight keep later steps from giving more than is owned or needed.
#include <functional>
#include <string>
#include <vector>

#include "features/grove/HarmonyGroveHandler.h"

namespace mahjong {

class HarmonyGroveSpender {
public:
    static constexpr float FlightSeconds = 0.3f;
    static constexpr float HoldStepSeconds = 0.03f;
    static constexpr float TapStepSeconds = 0.02f;
    static constexpr float HeldSeconds = 1.0f;
    static constexpr float StartFactor = 0.0002f;
    static constexpr float FactorGrowth = 1.1f;

    explicit HarmonyGroveSpender(HarmonyGroveHandler& handler) : _handler(handler) {}

    // A spend has started flying (camera, particles).
    std::function<void(int)> onSpendStarted;
    // Every tile given and nothing in flight, or nothing left to build.
    std::function<void()> onAllTilesSpent;
    // The hint bubble asking to hold longer is shown (true) or hidden (false).
    std::function<void(bool)> onHintBubble;
    // Tap mode blocks input while it gives ("spend_hg_tiles").
    std::function<void(bool)> blockInput;

    void Press();
    void Release();
    // Leaving the button stops spending like a release that is no click.
    void Cancel();
    void Update(float dt);
    // Cancels steps and flights (the screen is gone); tiles in flight are not spent.
    void Reset();
    void OnExpansionCompleted() { ShowBubble(false); }

    int TilesInFlight() const { return _inFlight; }
    bool Holding() const { return _holding; }
    bool Spending() const { return _spending || _tapping; }
    bool Held() const { return _held; }
    bool BubbleShown() const { return _bubble; }
    // Every amount sent, in order.
    const std::vector<int>& Sent() const { return _sent; }

private:
    int Room() const;
    void Send(int n);
    void StepHold();
    void ShowBubble(bool shown);

    HarmonyGroveHandler& _handler;
    struct Flight {
        float left;
        int tiles;
    };
    std::vector<Flight> _flights;
    std::vector<int> _sent;
    int _inFlight = 0;
    bool _holding = false;   // the finger is on the button
    bool _spending = false;  // hold steps are running
    bool _held = false;
    bool _firstStep = true;
    float _holdTime = 0;
    float _stepTime = 0;
    float _factor = StartFactor;
    bool _tapping = false;
    int _tapLeft = 0;
    int _tapStep = 0;
    int _clicksSinceBubble = 0;
    bool _bubble = false;
    bool _hadSpent = false;
};

}  // namespace mahjong
