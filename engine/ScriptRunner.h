#pragma once
// Scripts, headless on the fake clock or in a window on the real one: one command a line,
// words separated by spaces; blank lines and lines starting with '#' are skipped. The runner
// knows only its command table: the engine adds wait, tap, screenshot and quit
// (AddEngineCommands), the game adds its own.
//
// Exit codes: 0 after quit or the end of the script, 1 when a command fails (a failed
// expectation, a screenshot that could not be written), 2 for an unknown command or bad
// arguments. Errors go to the error stream as one line naming the script line.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mahjong {

class Engine;

class ScriptRunner {
public:
    struct Result {
        enum class Kind { Continue, Quit, Fail } kind = Kind::Continue;
        int exitCode = 0;
        std::string message;
        static Result Continue() { return {}; }
        static Result Quit(int code = 0) { return {Kind::Quit, code, {}}; }
        static Result Fail(int code, std::string message) { return {Kind::Fail, code, std::move(message)}; }
        static Result BadArguments(std::string message) { return Fail(2, std::move(message)); }
    };
    using Args = std::vector<std::string>;
    using Command = std::function<Result(const Args& args)>;

    // Replaces a command of the same name.
    void Register(const std::string& name, Command command, std::string usage = {});
    bool Has(const std::string& name) const { return _commands.count(name) > 0; }

    int Run(std::istream& script, std::ostream& errors);
    int RunFile(const std::string& path, std::ostream& errors);

    // A longer line ends the script with exit code 2.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    // Argument helpers: parse or explain. ParseInt takes 32-bit integers only.
    static bool ParseDouble(const std::string& text, double& out);
    static bool ParseInt(const std::string& text, long& out);
    // Text from the script as it may be echoed: bytes outside printable ASCII as \xNN,
    // cut after `limit` characters.
    static std::string Quote(std::string_view text, std::size_t limit = 200);

private:
    struct Entry {
        Command command;
        std::string usage;
    };
    std::map<std::string, Entry> _commands;
};

// wait SECONDS, tap X Y, screenshot PATH, quit.
void AddEngineCommands(ScriptRunner& runner, Engine& engine);

}  // namespace mahjong
