#include "features/wisdom/WinQuotes.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace mahjong {

std::string WinQuotes::Pick(const OnboardingQuotesConfig& config, IntVariable& index, IRandom& random,
                            int totalQuotes) {
    const int at = index.Value();
    if (config.enabled && at >= 0 && at < static_cast<int>(config.onboarding_quotes_list.size())) {
        index.Value(at + 1);
        return config.onboarding_quotes_list[static_cast<size_t>(at)];
    }
    // Drawing among the allowed numbers is the same as redrawing excluded ones, and ends
    // even when the record excludes every quote.
    std::vector<int> allowed;
    for (int n = 1; n <= totalQuotes; ++n) {
        const std::string key = fmt::format("win_quote_{}", n);
        const auto& excluded = config.exclude_from_regular_pool;
        if (std::find(excluded.begin(), excluded.end(), key) == excluded.end()) allowed.push_back(n);
    }
    if (allowed.empty()) return fmt::format("win_quote_{}", random.Range(1, std::max(1, totalQuotes) + 1));
    return fmt::format("win_quote_{}",
                       allowed[static_cast<size_t>(random.Range(0, static_cast<int>(allowed.size())))]);
}

}  // namespace mahjong
