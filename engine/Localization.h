#pragma once
// Localization tables: localization/<language>.json maps each key to its text. A missing
// key gives the key itself, so an untranslated text shows up plainly instead of as nothing.
// Formatted texts take {0}, {1}... placeholders; "{{" and "}}" stand for braces.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace mahjong {

class Assets;

class Localization {
public:
    explicit Localization(const Assets* assets = nullptr) : _assets(assets) {}

    // Loads <folder>/<language>.json; on failure (logged) the current table stays. With an
    // underneath language, keys the table lacks read that language's texts.
    bool Load(const std::string& language, const std::string& folder = "localization",
              const std::string& underneath = {});
    // A table from JSON text (an object of strings; other members are skipped).
    bool LoadFromText(const std::string& language, std::string_view json);
    const std::string& Language() const { return _language; }
    // Called with the language's name after each table is loaded (the fonts follow it).
    std::function<void(const std::string&)> onLoaded;

    bool Has(std::string_view key) const { return _table.find(key) != _table.end(); }
    std::string Get(std::string_view key) const;

    template <typename... Args>
    std::string Format(std::string_view key, const Args&... args) const {
        return FormatIndexed(Get(key), {fmt::to_string(args)...});
    }

    // Replaces {N} by args[N]; a placeholder without an argument, or malformed, stays as written.
    static std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    static std::optional<Table> Parse(const std::string& language, std::string_view json);
    static bool ValidName(const std::string& language);
    void Install(const std::string& language, Table table);

    const Assets* _assets;
    std::string _language;
    Table _table;
};

}  // namespace mahjong
