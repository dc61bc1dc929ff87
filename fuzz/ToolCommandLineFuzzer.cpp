// The level designers' tool's command line, one argument a line. Besides not crashing,
// the tool keeps its contract for bad input: exit status 2, one line on the error stream,
// nothing on the output. Arguments naming another content folder or a level file are left
// out: reading arbitrary files is not what this target is about.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "apps/tool/Tool.h"
#include "fuzz/FuzzCommon.h"

using namespace mahjong;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string grown = fuzz::Grow(fuzz::AsText(data, size));
    const std::string_view text = grown;
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& arg : args) {
        if (arg.rfind("--content", 0) == 0 || arg.rfind("--level-file", 0) == 0) return 0;
    }
    // validate-content and count-levels read the whole content; one run says enough.
    if (!args.empty() && (args[0] == "validate-content" || args[0] == "count-levels")) return 0;

    DefaultRandom random(fuzz::SeedOf(text));
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunTool(args, out, err, random);
    const std::string errors = err.str();
    const bool oneLine = !errors.empty() && errors.find('\n') == errors.size() - 1;
    if (code == 1 || (code == 2 && (!out.str().empty() || !oneLine)) || code < 0 || code > 2) {
        std::fprintf(stderr, "tool exit %d, stdout %zu bytes, stderr: %s\n", code, out.str().size(),
                     errors.c_str());
        std::abort();
    }
    return 0;
}
