#pragma once
// The plain variable kinds and their saved text:
//   BoolVariable       "True" / "False"
//   IntVariable        decimal digits
//   StringVariable     the string itself
//   DateTimeVariable   "MM/dd/yyyy HH:mm:ss"
//   LanguageVariable   the enumerator's name ("English")
//   ListVariable_String  a JSON array of strings
#include <string>
#include <vector>

#include "app/variables/ReactiveVariable.h"
#include "app/variables/Serializers.h"

namespace mahjong {

class BoolVariable : public _reactiveVariable_CustomSerialized<bool, BoolSerializer> {
public:
    using _reactiveVariable_CustomSerialized::_reactiveVariable_CustomSerialized;
};

class IntVariable : public _reactiveVariable_CustomSerialized<int, IntSerializer> {
public:
    using _reactiveVariable_CustomSerialized::_reactiveVariable_CustomSerialized;
};

class StringVariable : public _reactiveVariable_CustomSerialized<std::string, StringSerializer> {
public:
    using _reactiveVariable_CustomSerialized::_reactiveVariable_CustomSerialized;
};

class DateTimeVariable : public _reactiveVariable_CustomSerialized<DateTime, DateTimeSerializer> {
public:
    using _reactiveVariable_CustomSerialized::_reactiveVariable_CustomSerialized;
};

class LanguageVariable : public _reactiveVariable_CustomSerialized<Language, LanguageSerializer> {
public:
    LanguageVariable(Dispatcher& dispatcher, std::string key, Language defaultValue = Language::English,
                     std::string name = {})
        : _reactiveVariable_CustomSerialized(dispatcher, std::move(key), defaultValue, std::move(name)) {}
};

class ListVariable_String
    : public _reactiveVariable_CustomSerialized<std::vector<std::string>,
                                                JsonSerializer<std::vector<std::string>>> {
public:
    using _reactiveVariable_CustomSerialized::_reactiveVariable_CustomSerialized;

    bool Contains(const std::string& item) const;
    // Appends and announces the change; returns false (and changes nothing) when present.
    bool AddUnique(const std::string& item);
};

}  // namespace mahjong
