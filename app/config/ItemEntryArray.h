#pragma once
// The reward format of the inventory: a list of {item name, amount, id}.
#include <string>
#include <vector>

#include "app/events/GenericEvent.h"
#include "app/variables/JsonRecord.h"

namespace mahjong {

struct ItemEntry {
    std::string item;
    int amount = 0;
    int id = 0;
};
MAHJONG_JSON_RECORD(ItemEntry, item, amount, id)

struct ItemEntryArray {
    std::vector<ItemEntry> itemEntries;
};
MAHJONG_JSON_RECORD(ItemEntryArray, itemEntries)

class ItemEntryArrayEvent : public _genericEvent<ItemEntryArray> {};

}  // namespace mahjong
