/*
 * Turns presses on the spend button into small batches of tiles, which fly before the handler is
 * charged for them. A press starts either a hold run or a tap run; the frame update then paces its
 * steps and lands the flights. Tiles in flight count as reserved, so both modes measure what they
 * may still send against the same total.
 */
#include "features/grove/HarmonyGroveSpender.h"

#include <algorithm>
#include <cmath>

namespace mahjong {

// The handler's counts change only on landing, so flights are taken off both limits: 100 owned, 40
// needed and 15 in flight leave min(85, 25) = 25.
int HarmonyGroveSpender::Room() const {
    return std::max(0, std::min(_handler.TilesCount() - _inFlight,
                                _handler.TilesToCompleteCurrentExpansion() - _inFlight));
}

void HarmonyGroveSpender::Press() {
    if (!_handler.CurrentExpansion()) {
        if (onAllTilesSpent) onAllTilesSpent();
        return;
    }
    if (_handler.TilesToCompleteCurrentExpansion() < 0) {
        _handler.SpendTiles(0);
        return;
    }
    _hadSpent = _hadSpent || _handler.Data().TotalTilesSpent > 0;
    if (_handler.FlowConfig().button_mode_is_tap) {
        if (_tapping) return;
        const int total = Room();
        if (total == 0) return;
        if (blockInput) blockInput(true);
        _tapping = true;
        _tapLeft = total;
        // 1000 tiles go 20 a step; 120 go 10 a step, over 12 steps.
        _tapStep = std::max(10, total / 50);
        _stepTime = 0;
        _handler.SendGroveAction("tiles_consumed");
        ShowBubble(false);
        return;
    }
    _holding = true;
    _spending = true;
    _held = false;
    _firstStep = true;
    _holdTime = 0;
    _stepTime = 0;
    _factor = StartFactor;
    // The first step runs at once, so even a very short click sends tiles.
    StepHold();
}

void HarmonyGroveSpender::StepHold() {
    const HarmonyGroveExpansion* current = _handler.CurrentExpansion();
    if (!current) {
        _spending = false;
        return;
    }
    const int room = Room();
    int n = static_cast<int>(std::ceil(_factor * static_cast<float>(current->tiles_required)));
    // With 12000 required, the first step is ceil(2.4) = 3. Room is applied last, so a room of 0
    // beats the minimum of 1 and ends the run.
    n = std::min(std::max(n, 1), room);
    if (n <= 0) {
        _spending = false;
        return;
    }
    if (_firstStep) {
        _handler.SendGroveAction("tiles_consumed");
        ShowBubble(false);
        _firstStep = false;
    }
    Send(n);
    _factor *= FactorGrowth;
}

void HarmonyGroveSpender::Release() {
    const bool wasHolding = _holding || _held;
    const bool click = !_held && !_handler.FlowConfig().button_mode_is_tap;
    _holding = false;
    _spending = false;
    if (!wasHolding && !_handler.FlowConfig().button_mode_is_tap) return;
    if (!click) {
        _held = false;
        return;
    }
    _handler.SendFtue("tap_hg_button");
    _handler.SendGroveAction("hold_button_tapped");
    ++_clicksSinceBubble;
    const bool neverSpent = !_hadSpent;
    _hadSpent = true;
    // A player who has never spent sees the bubble on the first click, then on every second one;
    // others see it on clicks 2, 4 and so on.
    if ((neverSpent && _clicksSinceBubble == 1) || _clicksSinceBubble >= 2) {
        _clicksSinceBubble = 0;
        _handler.SendFtue("hold_longer_bubble");
        _handler.SendGroveAction("hold_longer_popup_shown");
        ShowBubble(true);
    }
}

// With both hold flags cleared, a later release in hold mode returns early and isn't counted as a
// click. Flights still land.
void HarmonyGroveSpender::Cancel() {
    _holding = false;
    _spending = false;
    _held = false;
}

void HarmonyGroveSpender::Send(int n) {
    _inFlight += n;
    _sent.push_back(n);
    _flights.push_back({FlightSeconds, n});
    if (onSpendStarted) onSpendStarted(n);
}

void HarmonyGroveSpender::Update(float dt) {
    if (_holding) {
        _holdTime += dt;
        if (!_held && _holdTime >= HeldSeconds) {
            _held = true;
            _handler.SendFtue("hold_hg_button");
            _handler.SendGroveAction("hold_button_holded");
            ShowBubble(false);
        }
        _stepTime += dt;
        // A long frame catches up: 0.1 s runs three steps and carries about 0.01 s over. The
        // tolerance absorbs float rounding.
        while (_spending && _stepTime >= HoldStepSeconds - 1e-6f) {
            _stepTime -= HoldStepSeconds;
            StepHold();
        }
    }
    if (_tapping) {
        _stepTime += dt;
        while (_tapping && _stepTime >= TapStepSeconds - 1e-6f) {
            _stepTime -= TapStepSeconds;
            const int n = std::min(_tapStep, _tapLeft);
            if (n > 0) Send(n);
            _tapLeft -= n;
            if (_tapLeft <= 0) {
                _tapping = false;
                if (blockInput) blockInput(false);
            }
        }
    }
    // Flights land in the order they left.
    for (Flight& flight : _flights)
        flight.left -= dt;
    while (!_flights.empty() && _flights.front().left <= 1e-6f) {
        // Copied first, because erasing the flight destroys it.
        const int tiles = _flights.front().tiles;
        _flights.erase(_flights.begin());
        _inFlight -= tiles;
        _handler.SpendTiles(tiles);
        if (_handler.TilesCount() == 0 && _inFlight == 0 && onAllTilesSpent) onAllTilesSpent();
    }
}

void HarmonyGroveSpender::Reset() {
    // Input is released only if a tap run had blocked it.
    if (_tapping && blockInput) blockInput(false);
    _tapping = false;
    _holding = false;
    _spending = false;
    _held = false;
    _flights.clear();
    _inFlight = 0;
    ShowBubble(false);
}

void HarmonyGroveSpender::ShowBubble(bool shown) {
    if (shown == _bubble) return;
    _bubble = shown;
    if (onHintBubble) onHintBubble(shown);
}

}  // namespace mahjong
