#pragma once
// A saved board slot: a persistent reactive variable holding a BoardData in its saved JSON
// form. While enabled it listens to the board-changed event; each raise stamps the board's
// GameSaveTimestamp with the current UTC second and forces the variable to serialize, so the
// save loop stores it.
//
// Unreadable saved text is logged and leaves an empty board.
#include <string>

#include "app/events/SimpleEvent.h"
#include "app/variables/ReactiveVariableBase.h"
#include "base/Clock.h"
#include "board/BoardData.h"

namespace mahjong {

class BoardDataVariable final : public ReactiveVariableBase {
public:
    BoardDataVariable(Dispatcher& dispatcher, std::string key, SimpleEvent& boardDataChangedEvent,
                      const IClock& clock, std::string name = {});
    void Enable();
    void Disable();

    const BoardData& Value() const { return _value; }
    // The live board; the controller changes it in place and raises the board-changed event.
    BoardData& ValueRef() { return _value; }
    // Replaces the board and announces it on the next dispatcher pass.
    void Value(BoardData value);

    // The board-changed event: stamp and store.
    void OnBoardDataChanged();

    void SetDefaultValue() override { _value = BoardData(); }
    std::string DisplayValue() const override { return _value.ToJson(); }
    std::string DisplayDefaultValue() const override { return BoardData().ToJson(); }

protected:
    std::string SerializeValue() const override { return _value.ToJson(); }
    void AssignFromText(const std::string& text) override;

private:
    SimpleEvent& _boardDataChangedEvent;
    const IClock& _clock;
    BoardData _value;
    Subscription _subscription;
};

}  // namespace mahjong
