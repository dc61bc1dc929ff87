#pragma once
// The win screen's quote: the onboarding list first, one entry per win in order, then a
// regular "win_quote_{n}" drawn uniformly from those the record does not exclude.
#include <string>

#include "app/variables/ValueVariables.h"
#include "base/Random.h"
#include "features/wisdom/WisdomChallengeConfig.h"

namespace mahjong {

struct WinQuotes {
    static constexpr int TotalQuotes = 183;

    // index: the saved position in the onboarding list, advanced when an entry is used.
    static std::string Pick(const OnboardingQuotesConfig& config, IntVariable& index, IRandom& random,
                            int totalQuotes = TotalQuotes);
};

}  // namespace mahjong
