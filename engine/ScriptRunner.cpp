/*
 * Runs a text script one line at a time: the first word selects a registered command and the
 * remaining words become its arguments. Run stops at the first quit, failure, unknown command or
 * overlong line, and its return value serves as the exit code, with 0 for reaching the end.
 * Commands have to be registered before Run looks them up; AddEngineCommands supplies those that
 * drive the engine, and they hold a reference to it, so the engine must outlive their use.
 */
#include "engine/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "engine/Engine.h"

namespace mahjong {

// Registering a name again replaces the earlier command and its usage text.
void ScriptRunner::Register(const std::string& name, Command command, std::string usage) {
    _commands[name] = Entry{std::move(command), std::move(usage)};
}

bool ScriptRunner::ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not reset it, so a stale value would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "1.5x" fails. The isfinite test turns away "inf" and
    // "nan", which strtod accepts. On failure out stays untouched.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ScriptRunner::ParseInt(const std::string& text, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed: "010" reads as 10, and "0x10" fails because parsing stops at the x.
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    // Callers hand the number on as an int: a wider one would wrap (4294967297 to 1).
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = v;
    return true;
}

std::string ScriptRunner::Quote(std::string_view text, std::size_t limit) {
    std::string quoted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Checked before each character, so the result can pass the limit by part of an escape and
        // the dots: with limit 10, an escape added at length 9 makes 13, then 16 with the dots.
        if (quoted.size() >= limit) {
            quoted += "...";
            break;
        }
        // Unsigned, because a negative char would give a negative index into the hex digits below.
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so an escape in the output cannot be confused with the
        // same characters in the input. Byte 0x1b becomes \x1b.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            quoted += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 0xf];
        }
    }
    return quoted;
}

namespace {

enum class LineRead { Line, End, TooLong };

// std::getline would take a line of any length into memory.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return LineRead::End;
    // Tells an empty line from the end of input, and lets a last line without a newline still
    // count.
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) return any ? LineRead::Line : LineRead::End;
        any = true;
        if (c == '\n') return LineRead::Line;
        // Tested after the newline check, so a line of exactly limit bytes is accepted.
        if (line.size() >= limit) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}

}  // namespace

int ScriptRunner::Run(std::istream& script, std::ostream& errors) {
    std::string line;
    int number = 0;
    for (;;) {
        const LineRead read = ReadLine(script, line, kMaxLineBytes);
        if (read == LineRead::End) break;
        // Blank and comment lines count as well, so reported numbers match the script's own lines.
        ++number;
        if (read == LineRead::TooLong) {
            errors << "script line " << number << ": longer than " << kMaxLineBytes << " bytes\n";
            return 2;
        }
        // Scripts with CRLF line ends leave a carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        Args args;
        std::string word;
        while (words >> word)
            args.push_back(word);
        // Extraction with >> never yields an empty word, so front().front() is valid once args is
        // not empty. A # starts a comment only at the first word.
        if (args.empty() || args.front().front() == '#') continue;
        std::string name = args.front();
        args.erase(args.begin());
        auto it = _commands.find(name);
        if (it == _commands.end()) {
            errors << "script line " << number << ": unknown command \"" << Quote(name) << "\"\n";
            return 2;
        }
        Result r;
        // An exception derived from std::exception becomes an ordinary failure with exit code 1,
        // reported with the line number like any other.
        try {
            r = it->second.command(args);
        } catch (const std::exception& e) {
            r = Result::Fail(1, e.what());
        }
        if (r.kind == Result::Kind::Quit) return r.exitCode;
        if (r.kind == Result::Kind::Fail) {
            errors << "script line " << number << ": " << Quote(name) << ": " << Quote(r.message, 4000);
            // Exit code 2 goes with misuse of a command, so only then is the usage text added.
            if (r.exitCode == 2 && !it->second.usage.empty())
                errors << " (usage: " << it->second.usage << ")";
            errors << "\n";
            return r.exitCode;
        }
    }
    return 0;
}

int ScriptRunner::RunFile(const std::string& path, std::ostream& errors) {
    std::ifstream in(path);
    if (!in) {
        errors << "cannot read script " << path << "\n";
        return 2;
    }
    return Run(in, errors);
}

void AddEngineCommands(ScriptRunner& runner, Engine& engine) {
    using Result = ScriptRunner::Result;
    runner.Register(
        "wait",
        [&engine](const ScriptRunner::Args& a) {
            double s = 0;
            // ParseDouble has already refused NaN, so these comparisons bound the wait to 0
            // through 86400 seconds.
            if (a.size() != 1 || !ScriptRunner::ParseDouble(a[0], s) || s < 0 || s > 24 * 3600)
                return Result::BadArguments("expected a number of seconds");
            engine.AdvanceSeconds(s);
            // A quit requested by the time the wait is over ends the script with code 0, skipping
            // the remaining lines.
            return engine.QuitRequested() ? Result::Quit(0) : Result::Continue();
        },
        "wait SECONDS");
    runner.Register(
        "tap",
        [&engine](const ScriptRunner::Args& a) {
            double x = 0, y = 0;
            if (a.size() != 2 || !ScriptRunner::ParseDouble(a[0], x) || !ScriptRunner::ParseDouble(a[1], y))
                return Result::BadArguments("expected X Y in screen pixels");
            engine.Tap({static_cast<float>(x), static_cast<float>(y)});
            return Result::Continue();
        },
        "tap X Y");
    runner.Register(
        "screenshot",
        [&engine](const ScriptRunner::Args& a) {
            if (a.empty()) return Result::BadArguments("expected a file path");
            // The line was split at whitespace, so the words are joined again with one space
            // between each pair.
            std::string path = a[0];  // the rest of the line: a path may hold spaces
            for (size_t i = 1; i < a.size(); ++i)
                path += " " + a[i];
            if (!engine.Screenshot(path)) return Result::Fail(1, "could not write " + path);
            return Result::Continue();
        },
        "screenshot PATH");
    runner.Register(
        "quit",
        [&engine](const ScriptRunner::Args& a) {
            if (!a.empty()) return Result::BadArguments("takes no arguments");
            // Tells the engine to quit as well; the returned result only ends the script.
            engine.RequestQuit();
            return Result::Quit(0);
        },
        "quit");
}

}  // namespace mahjong
