#pragma once
// A persistent variable holding a map, saved as a JSON object with decimal keys. Callers
// change the map in place through ValueRef() and then call ForceSerialize() so that the
// change is saved and announced.
#include <cstdint>
#include <map>

#include "app/variables/ReactiveVariable.h"
#include "app/variables/Serializers.h"

namespace mahjong {

template <class K, class V>
class _dictionaryVariable_Generic
    : public _reactiveVariable_CustomSerialized<std::map<K, V>, IntegerKeyMapSerializer<K, V>> {
public:
    using Base = _reactiveVariable_CustomSerialized<std::map<K, V>, IntegerKeyMapSerializer<K, V>>;
    using Base::Base;

    // The entry's value, or `fallback` when the key is absent.
    V Get(const K& key, V fallback = V{}) const {
        auto it = this->_value.find(key);
        return it == this->_value.end() ? fallback : it->second;
    }
};

class DictionaryVariable_LongInt : public _dictionaryVariable_Generic<int64_t, int> {
public:
    using _dictionaryVariable_Generic::_dictionaryVariable_Generic;
};

}  // namespace mahjong
