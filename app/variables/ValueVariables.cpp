/*
 * Searches the string list from front to back and announces a change only when an item was really
 * added.
 */
#include "app/variables/ValueVariables.h"

#include <algorithm>

namespace mahjong {

bool ListVariable_String::Contains(const std::string& item) const {
    return std::find(_value.begin(), _value.end(), item) != _value.end();
}

bool ListVariable_String::AddUnique(const std::string& item) {
    if (Contains(item)) return false;
    _value.push_back(item);
    MarkChanged();
    return true;
}

}  // namespace mahjong
