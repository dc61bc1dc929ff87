/*
 * Carries a board between its saved JSON text and the live object, and re-saves it when the
 * board-changed event is raised.
 */
#include "gameplay/board/BoardDataVariable.h"

#include <stdexcept>

namespace mahjong {

BoardDataVariable::BoardDataVariable(Dispatcher& dispatcher, std::string key,
                                     SimpleEvent& boardDataChangedEvent, const IClock& clock,
                                     std::string name)
    : ReactiveVariableBase(dispatcher, std::move(key), std::move(name)),
      _boardDataChangedEvent(boardDataChangedEvent),
      _clock(clock) {
    // The base is built before _value exists, so the starting text can only be taken here in the
    // body.
    _serialized = _value.ToJson();
}

void BoardDataVariable::Enable() {
    // A repeated Enable keeps the first subscription, so one raise never stamps and serializes
    // twice.
    if (_subscription) return;
    _subscription = _boardDataChangedEvent.SubscribeScoped([this] { OnBoardDataChanged(); });
}

void BoardDataVariable::Disable() {
    _subscription = Subscription();
}

void BoardDataVariable::Value(BoardData value) {
    _value = std::move(value);
    MarkChanged();
}

void BoardDataVariable::OnBoardDataChanged() {
    _value.GameSaveTimestamp = _clock.UtcNow();
    ForceSerialize();
}

void BoardDataVariable::AssignFromText(const std::string& text) {
    std::string error;
    auto board = BoardData::FromJson(text, &error);
    // Throws before _value is touched, so a failed parse leaves the current board as it was.
    if (!board) throw std::invalid_argument(error.empty() ? "not a saved board" : error);
    Value(std::move(*board));
}

}  // namespace mahjong
