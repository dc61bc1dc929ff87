#pragma once
// Broadcast events carrying one argument. Listeners take the argument by value or by
// const reference; HasListeners tells whether anybody listens.
#include <string>

#include "app/core/CallbackList.h"
#include "app/variables/DateTime.h"

namespace mahjong {

template <class T>
class _genericEvent : public CallbackList<const T&> {
public:
    using ArgumentType = T;
};

class BoolEvent : public _genericEvent<bool> {};
class IntEvent : public _genericEvent<int> {};
class StringEvent : public _genericEvent<std::string> {};
class DateTimeEvent : public _genericEvent<DateTime> {};

}  // namespace mahjong
