// A headless script: the runner's line and word splitting and the argument checks of the
// commands, with commands that only check their arguments (the real ones drive a running
// game, write screenshots and stop the process).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/ScriptRunner.h"
#include "fuzz/FuzzCommon.h"

using namespace mahjong;

namespace {

using Result = ScriptRunner::Result;
using Args = ScriptRunner::Args;

// Checks the count first, then stops at the first argument that does not parse. With a count of 2,
// the arguments "3" and "x" give "not a number: x".
Result Numbers(const Args& args, std::size_t count, bool integers) {
    if (args.size() != count) return Result::BadArguments("wrong number of arguments");
    for (const std::string& arg : args) {
        double d = 0;
        long l = 0;
        // The parsed values are dropped; only the success of the chosen parser counts.
        if (integers ? !ScriptRunner::ParseInt(arg, l) : !ScriptRunner::ParseDouble(arg, d))
            return Result::BadArguments("not a number: " + arg);
    }
    return Result::Continue();
}

ScriptRunner MakeRunner() {
    ScriptRunner runner;
    runner.Register(
        "wait",
        [](const Args& a) {
            double s = 0;
            // The size test comes first, so a[0] is read only when it exists. Both 0 and 86400, a
            // full day, are accepted.
            if (a.size() != 1 || !ScriptRunner::ParseDouble(a[0], s) || s < 0 || s > 24 * 3600)
                return Result::BadArguments("expected a number of seconds");
            return Result::Continue();
        },
        "wait SECONDS");
    runner.Register(
        "tap", [](const Args& a) { return Numbers(a, 2, false); }, "tap X Y");
    runner.Register(
        "tap-tile", [](const Args& a) { return Numbers(a, 1, true); }, "tap-tile ID");
    runner.Register(
        "expect-level", [](const Args& a) { return Numbers(a, 1, true); }, "expect-level N");
    runner.Register(
        "expect-tiles-left", [](const Args& a) { return Numbers(a, 1, true); }, "expect-tiles-left N");
    runner.Register(
        "screenshot",
        [](const Args& a) {
            return a.empty() ? Result::BadArguments("expected a file path") : Result::Continue();
        },
        "screenshot PATH");
    // Both commands take any single word, since there is no screen or button here to match it
    // with.
    for (const char* name : {"press", "expect-screen"}) {
        runner.Register(name, [](const Args& a) {
            return a.size() == 1 ? Result::Continue() : Result::BadArguments("expected one name");
        });
    }
    runner.Register("play-hint", [](const Args& a) {
        return a.empty() ? Result::Continue() : Result::BadArguments("takes no arguments");
    });
    // Ends with status 1, with the first argument as message if there is one.
    runner.Register("fail", [](const Args& a) { return Result::Fail(1, a.empty() ? "" : a[0]); });
    // Lets a script reach the runner's handling of a command that throws. The return type is
    // spelled out because a body that only throws would be deduced as void.
    runner.Register("throw", [](const Args&) -> Result { throw std::runtime_error("thrown by a command"); });
    runner.Register(
        "quit",
        [](const Args& a) {
            return a.empty() ? Result::Quit(0) : Result::BadArguments("takes no arguments");
        },
        "quit");
    return runner;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and shared by all inputs. The commands capture nothing, so they carry no state
    // from one script to the next.
    static ScriptRunner runner = MakeRunner();
    std::istringstream script(fuzz::Grow(fuzz::AsText(data, size)));
    std::ostringstream errors;
    const int code = runner.Run(script, errors);
    // The quit command asks for 0 and fail for 1; a status outside 0 to 2 counts as a failure of
    // the runner, whatever the script contains.
    if (code < 0 || code > 2) __builtin_trap();
    return 0;
}
