/*
 * Turns the language variable into a loaded table. A change of the variable runs Apply, which
 * falls back to English where needed, loads the table and then tells the listeners. Whether a
 * language can be offered is judged separately by Info, which compares its file with the English
 * keys and remembers the result. A first launch joins the same path by writing the device's
 * language into the variable, so Enable must have run before the main systems report ready.
 */
#include "gameplay/shell/LocalizationService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/facade/Commands.h"
#include "base/Log.h"
#include "engine/Engine.h"

namespace mahjong {

namespace {

// ISO 639-1 codes by Language value; 19 stands for Tagalog.
constexpr const char* kTableNames[kLanguageCount] = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en",      "et",      "fo", "fi", "fr",
    "de", "el", "he", "hu", "tl", "id", "it", "ja", "ko", "lv", "lt",      "no",      "pl", "pt", "ro",
    "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-Hans", "zh-Hant", "",
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

// A value outside the list gives an empty name, which HasTable and Info both treat as having no
// table.
std::string LanguageTableName(Language language) {
    const int index = static_cast<int>(language);
    return index >= 0 && index < kLanguageCount ? kTableNames[index] : "";
}

std::string LanguageLabelKey(Language language) {
    // The platform's list has no Tagalog; its Icelandic slot stands for it.
    if (language == Language::Icelandic) return "tagalog";
    return Lower(LanguageName(language));
}

std::vector<Language> SelectableLanguages() {
    std::vector<Language> languages;
    for (int i = 0; i < kLanguageCount; ++i) {
        if (static_cast<Language>(i) != Language::Unknown) languages.push_back(static_cast<Language>(i));
    }
    return languages;
}

std::optional<Language> DeviceLanguage() {
    for (const std::string& tag : Engine::PreferredLocales()) {
        // A tag is a language code, with the country after a dash or underscore ("zh-TW").
        const std::size_t dash = tag.find_first_of("-_");
        // Without a separator the position is npos, and substr then keeps the whole tag: "fr"
        // stays "fr", and "FR-ca" becomes "fr".
        const std::string code = Lower(tag.substr(0, dash));
        if (code == "zh") {
            // The tables are by script: Taiwan, Hong Kong and Macau write traditional characters.
            std::string country = dash == std::string::npos ? "" : tag.substr(dash + 1);
            // Upper case lets "zh_tw" match as "TW". A plain "zh" leaves the country empty and so
            // gets simplified characters.
            for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const bool traditional = country == "TW" || country == "HK" || country == "MO";
            return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
        }
        // Tags are tried in the order of preference. With "xx-YY" before "fr-CA", the first finds
        // no entry and the second returns index 14, French.
        for (int i = 0; i < kLanguageCount; ++i) {
            if (code == kTableNames[i]) return static_cast<Language>(i);
        }
    }
    return std::nullopt;
}

LocalizationService::LocalizationService(Localization& localization, const Assets& assets, Facade& facade,
                                         LanguageVariable& languageVariable,
                                         TessalyAutoInitializer& initializer,
                                         const Condition& isFirstGameCondition)
    : _localization(localization),
      _assets(assets),
      _facade(facade),
      _languageVariable(languageVariable),
      _initializer(initializer),
      _isFirstGameCondition(isFirstGameCondition) {}

LocalizationService::~LocalizationService() {
    Disable();
}

void LocalizationService::Enable() {
    if (_enabled) return;
    _enabled = true;
    _facade.RegisterCommand(
        LocalizationCommands::Localize,
        [this](const std::any& argument) -> CommandResult {
            // The pointer form of any_cast gives null for another type instead of throwing, so an
            // argument that is not a std::string, a string literal for instance, is answered with
            // an empty result.
            if (const auto* key = std::any_cast<std::string>(&argument)) return _localization.Get(*key);
            return std::monostate{};
        },
        this);
    _facade.RegisterCommand(
        LocalizationCommands::LocalizeFormatted,
        [this](const std::any& argument) -> CommandResult {
            if (const auto* a = std::any_cast<LocalizeFormattedArgument>(&argument)) {
                return Localization::FormatIndexed(_localization.Get(a->key), a->arguments);
            }
            return std::monostate{};
        },
        this);
    _subscriptions.push_back(_languageVariable.SubscribeScoped([this] { Apply(); }));
    _subscriptions.push_back(_initializer.mainInitHandled.SubscribeScoped([this] { OnMainInitHandled(); }));
    // The subscription covers later changes; this call loads the table for the value the variable
    // already has.
    Apply();
}

void LocalizationService::Disable() {
    if (!_enabled) return;
    _enabled = false;
    // The command handlers capture this, so they have to be gone before the object is. The
    // destructor relies on this call for that.
    _facade.UnregisterCommands(this);
    _subscriptions.clear();
}

bool LocalizationService::HasTable(Language language) const {
    const std::string name = LanguageTableName(language);
    if (name.empty()) return false;
    auto path = _assets.Resolve(std::string(Folder) + "/" + name + ".json");
    // With an error code the file check does not throw; a failed check counts as no table.
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

// Builds the entry on first request and answers from the map afterwards. The returned reference
// stays valid while other languages are added, because std::map does not move its nodes and
// nothing here erases them.
const LocalizationService::TableInfo& LocalizationService::Info(Language language) const {
    if (auto it = _tables.find(language); it != _tables.end()) return it->second;
    const auto read = [this](Language l) {
        nlohmann::json doc;
        const std::string name = LanguageTableName(l);
        if (name.empty() || !HasTable(l)) return doc;
        // Exceptions are off, so broken JSON comes back as a discarded value. That is not an
        // object, and the file is then treated like an absent one.
        if (auto text = _assets.ReadText(std::string(Folder) + "/" + name + ".json"))
            doc = nlohmann::json::parse(*text, nullptr, false);
        return doc.is_object() ? doc : nlohmann::json();
    };
    // The English keys are the yardstick for every table and are gathered once. Entries whose
    // value is not a string are left out. If nothing could be read, the list stays empty and the
    // next uncached request tries again.
    if (_englishKeys.empty()) {
        const nlohmann::json english = read(Fallback);
        if (english.is_object())
            for (auto it = english.begin(); it != english.end(); ++it)
                if (it.value().is_string()) _englishKeys.push_back(it.key());
    }
    TableInfo info;
    const nlohmann::json table = read(language);
    info.present = table.is_object();
    for (const std::string& key : _englishKeys) {
        const auto it = info.present ? table.find(key) : table.end();
        // An empty text counts as missing too. With English keys "play" and "quit", a table
        // holding "play" as "" and no "quit" misses both. The order of the tests matters: the
        // iterator may be read only once it is known not to be the end.
        if (!info.present || it == table.end() || !it->is_string() || it->get<std::string>().empty())
            info.missing.push_back(key);
    }
    if (info.present) {
        const auto own = table.find(LanguageLabelKey(language));
        if (own != table.end() && own->is_string()) info.ownName = own->get<std::string>();
    }
    return _tables.emplace(language, std::move(info)).first->second;
}

bool LocalizationService::HasCompleteTable(Language language) const {
    const TableInfo& info = Info(language);
    // The own name is asked for separately, because the languages screen needs it and the missing
    // list covers just the keys English has.
    return info.present && info.missing.empty() && !info.ownName.empty();
}

std::vector<std::string> LocalizationService::MissingKeys(Language language) const {
    return Info(language).missing;
}

bool LocalizationService::CanShow(Language language) const {
    const std::string& name = Info(language).ownName;
    // The language's own name serves as the sample of its script. Without a name there is nothing
    // to test, and the language passes.
    return fonts == nullptr || name.empty() || fonts->CanShow(name);
}

std::vector<Language> LocalizationService::OfferedLanguages() const {
    std::vector<Language> offered;
    for (Language language : SelectableLanguages())
        if (HasCompleteTable(language) && CanShow(language)) offered.push_back(language);
    return offered;
}

std::string LocalizationService::OwnName(Language language) const {
    const std::string& name = Info(language).ownName;
    return name.empty() ? _localization.Get(LanguageLabelKey(language)) : name;
}

void LocalizationService::OnMainInitHandled() {
    if (!_isFirstGameCondition.IsValid() || !deviceLanguage) return;
    if (!HasCompleteTable(*deviceLanguage) || !CanShow(*deviceLanguage)) return;
    // Writing the variable instead of loading here keeps it and the loaded table in step: the
    // subscription made in Enable runs Apply.
    if (_languageVariable.Value() != *deviceLanguage) _languageVariable.Value(*deviceLanguage);
}

void LocalizationService::Apply() {
    Language wanted = _languageVariable.Value();
    if (!HasTable(wanted)) {
        wanted = Fallback;
    } else if (!CanShow(wanted)) {
        Log::Warning("No installed font shows {} text (install fonts-noto-cjk); English is used",
                     LanguageName(wanted));
        wanted = Fallback;
    }
    // Compared after the fallbacks, so switching between two languages that both end up in English
    // neither reloads nor raises an event.
    if (wanted == _loaded) return;
    if (!_localization.Load(LanguageTableName(wanted), Folder, LanguageTableName(Fallback))) {
        Log::Error("The {} localization table could not be loaded", LanguageName(wanted));
        return;
    }
    // Recorded only after a successful load, so a failed one is tried again on the next Apply, and
    // set before the events so that listeners already read the new language.
    _loaded = wanted;
    onLanguageChanged.Invoke();
    _facade.RaiseEvent(LocalizationEvents::LanguageChanged);
}

}  // namespace mahjong
