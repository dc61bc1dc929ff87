#pragma once
// The localization service behind the localization commands: it answers Localize and
// LocalizeFormatted from the engine's table of the chosen language, and follows the
// language variable (the languages screen writes it). Languages without a table of their
// own, or whose script no installed font shows, read English; a key missing from a table
// reads its English text. The player is offered only languages whose table is complete,
// each named in its own language. On a first launch the device's language is taken when
// it is offered.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/conditions/Condition.h"
#include "app/core/CallbackList.h"
#include "app/facade/Facade.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "app/variables/ValueVariables.h"
#include "engine/Assets.h"
#include "engine/Fonts.h"
#include "engine/Localization.h"

namespace mahjong {

// The table name of a language ("en", "es", "zh-Hans"); Icelandic (19) stands for Tagalog.
std::string LanguageTableName(Language language);
// The localization key of a language's own name ("english"); "tagalog" for 19.
std::string LanguageLabelKey(Language language);
// The languages of the list, in list order (every value but Unknown); the service offers
// those of them that have a complete table.
std::vector<Language> SelectableLanguages();
// The device's preferred language that the list knows, if the platform tells.
std::optional<Language> DeviceLanguage();

class LocalizationService {
public:
    static constexpr const char* Folder = "localization";
    static constexpr Language Fallback = Language::English;

    LocalizationService(Localization& localization, const Assets& assets, Facade& facade,
                        LanguageVariable& languageVariable, TessalyAutoInitializer& initializer,
                        const Condition& isFirstGameCondition);
    ~LocalizationService();
    LocalizationService(const LocalizationService&) = delete;
    LocalizationService& operator=(const LocalizationService&) = delete;

    // The language a first launch starts with, when it has a table; unset: the default.
    std::optional<Language> deviceLanguage;

    // Registers the commands, loads the current language and follows its variable.
    void Enable();
    void Disable();

    // Null: every script counts as shown (tests without text).
    Fonts* fonts = nullptr;

    bool HasTable(Language language) const;
    // The table has a text for every key of the English one.
    bool HasCompleteTable(Language language) const;
    // The languages the player may choose, in list order: a complete table whose own
    // name the fonts can show.
    std::vector<Language> OfferedLanguages() const;
    // The language's name in its own table ("Français"); from the loaded table when it
    // has none.
    std::string OwnName(Language language) const;
    // Keys of the English table that the language's table lacks (all of them without one).
    std::vector<std::string> MissingKeys(Language language) const;
    // The language whose table is loaded (English for a language without one).
    Language LoadedLanguage() const { return _loaded; }
    Localization& Table() { return _localization; }
    std::string Get(const std::string& key) const { return _localization.Get(key); }

    // Raised after a new table was loaded (also as LocalizationEvents.LanguageChanged).
    CallbackList<> onLanguageChanged;

private:
    struct TableInfo {
        bool present = false;
        std::vector<std::string> missing;
        std::string ownName;
    };
    const TableInfo& Info(Language language) const;
    bool CanShow(Language language) const;
    void Apply();
    void OnMainInitHandled();

    Localization& _localization;
    const Assets& _assets;
    Facade& _facade;
    LanguageVariable& _languageVariable;
    TessalyAutoInitializer& _initializer;
    const Condition& _isFirstGameCondition;
    Language _loaded = Language::Unknown;
    bool _enabled = false;
    // Read once per run: the tables ship with the app.
    mutable std::map<Language, TableInfo> _tables;
    mutable std::vector<std::string> _englishKeys;
    std::vector<Subscription> _subscriptions;
};

}  // namespace mahjong
