#pragma once
// The support-message switch. The game reads only isActive; the other members are kept as
// the service sends them.
#include <vector>

#include "app/variables/JsonRecord.h"
#include "app/variables/Language.h"

namespace mahjong {

struct SupportMessageData {
    bool isActive = false;
    std::vector<Language> languages;
    OrderedJson topics = OrderedJson::array();
};
MAHJONG_JSON_RECORD(SupportMessageData, isActive, languages, topics)

}  // namespace mahjong
