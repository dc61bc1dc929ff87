/*
 * Turns the safe area and banner height into layout insets.
 */
#include "gameplay/views/GameplaySafeArea.h"

#include <algorithm>

namespace mahjong {

LayoutInsets GameplaySafeArea::Compute(const Scene& scene, LayoutInsets current) const {
    // The floor of 1 avoids dividing by a zero screen height.
    float unitsPerPixel = scene.UiSize().y / static_cast<float>(std::max(1, scene.ScreenHeight()));
    Rect safe = scene.SafeArea();
    if (setTop) current.top = std::max(0.0f, safe.y) * unitsPerPixel;
    if (setBottom) {
        float belowSafeArea =
            std::max(0.0f, static_cast<float>(scene.ScreenHeight()) - safe.Bottom()) * unitsPerPixel;
        float banner = bannerHeight ? bannerHeight() : 0.0f;
        float b = std::max({belowSafeArea, minBottomOffset, banner});
        // With 30 below the safe area, a minimum of 20 and a banner of 90, this gives 140.
        current.bottom = banner != 0 ? b + BannerMargin : b;
    }
    return current;
}

}  // namespace mahjong
