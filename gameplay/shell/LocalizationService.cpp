#include "gameplay/shell/LocalizationService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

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
    for (const std::string& language : Engine::PreferredLocales()) {
        const std::string code = Lower(language);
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
    _languageVariable.Subscribe(this, &LocalizationService::Apply);
    _initializer.mainInitHandled.Subscribe(this, &LocalizationService::OnMainInitHandled);
    Apply();
}

void LocalizationService::Disable() {
    if (!_enabled) return;
    _enabled = false;
    _facade.UnregisterCommands(this);
    _languageVariable.Unsubscribe(this, &LocalizationService::Apply);
    _initializer.mainInitHandled.Unsubscribe(this, &LocalizationService::OnMainInitHandled);
}

bool LocalizationService::HasTable(Language language) const {
    const std::string name = LanguageTableName(language);
    if (name.empty()) return false;
    auto path = _assets.Resolve(std::string(Folder) + "/" + name + ".json");
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

void LocalizationService::OnMainInitHandled() {
    if (!_isFirstGameCondition.IsValid() || !deviceLanguage || !HasTable(*deviceLanguage)) return;
    if (_languageVariable.Value() != *deviceLanguage) _languageVariable.Value(*deviceLanguage);
}

void LocalizationService::Apply() {
    Language wanted = _languageVariable.Value();
    if (!HasTable(wanted)) wanted = Fallback;
    if (wanted == _loaded) return;
    if (!_localization.Load(LanguageTableName(wanted), Folder)) {
        Log::Error("The {} localization table could not be loaded", LanguageName(wanted));
        return;
    }
    _loaded = wanted;
    onLanguageChanged.Invoke();
    _facade.RaiseEvent(LocalizationEvents::LanguageChanged);
}

}  // namespace mahjong
