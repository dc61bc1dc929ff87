#pragma once
// A broadcast event without argument. Listeners run synchronously, in subscription order,
// on the thread that raises it (always the main thread in the game).
#include "app/core/CallbackList.h"

namespace mahjong {

class SimpleEvent : public CallbackList<> {};

}  // namespace mahjong
