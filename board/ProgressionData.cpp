/*
 * Looks up progression records by linear search; the pointers returned point into the searched
 * lists and last only while those stay unchanged.
 */
#include "board/ProgressionData.h"

#include <algorithm>

namespace mahjong {

const ProgressionData* LevelsProgressionData::GetProgressionData(int32_t level) const {
    for (const ProgressionData& entry : onboarding) {
        if (entry.id == level) return &entry;
    }
    if (after_onboarding.empty()) return nullptr;
    // With 3 onboarding and 2 later entries, level 4 gives index 0 and level 8 gives 4, wrapping
    // to 0.
    const int64_t index = std::max<int64_t>(0, int64_t{level} - static_cast<int64_t>(onboarding.size()) - 1);
    return &after_onboarding[static_cast<std::size_t>(index % static_cast<int64_t>(after_onboarding.size()))];
}

const LevelsProgressionData* LevelsProgressionVariationsData::GetData(std::string_view variationId) const {
    for (const LevelsProgressionData& progression : data) {
        if (progression.variation_id == variationId) return &progression;
    }
    return nullptr;
}

}  // namespace mahjong
