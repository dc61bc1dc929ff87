#pragma once
// A persistent variable whose value is a plain record struct, saved as its field JSON
// (define the record's JSON with MAHJONG_JSON_RECORD). Declaring one for a new record
// takes no more than:
//
//   struct DailyChallengeData { ... };
//   MAHJONG_JSON_RECORD(DailyChallengeData, ...)
//   RecordVariable<DailyChallengeData> data{dispatcher, "PlayerData_DailyChallenge"};
//
// Reading saved text builds a fresh record: members missing from the text keep the
// struct's construction defaults, not the variable's configured default.
#include "app/variables/JsonRecord.h"
#include "app/variables/ReactiveVariable.h"
#include "app/variables/Serializers.h"

namespace mahjong {

template <class R>
class RecordVariable : public _reactiveVariable_CustomSerialized<R, JsonSerializer<R>> {
public:
    using _reactiveVariable_CustomSerialized<R, JsonSerializer<R>>::_reactiveVariable_CustomSerialized;
};

}  // namespace mahjong
