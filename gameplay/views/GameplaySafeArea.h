#pragma once
// Keeps a gameplay layout rectangle clear of the screen's notches and of the banner ad. The
// top inset is the part of the screen above the safe area; the bottom inset is the largest
// of the part below the safe area, a minimum and the banner's height, plus 50 while a banner
// is shown. Insets are in the layout's units (the UI's), converted from screen pixels.
#include <functional>

#include "engine/Scene.h"

namespace mahjong {

struct LayoutInsets {
    float top = 0;     // distance of the upper edge below the screen's top
    float bottom = 0;  // distance of the lower edge above the screen's bottom
};

class GameplaySafeArea {
public:
    static constexpr float BannerMargin = 50;

    // The banner's height in layout units as the ads policy reports it; 0: no banner.
    std::function<float()> bannerHeight;
    bool setTop = true;
    bool setBottom = true;
    float minBottomOffset = 0;

    // The insets for the scene's screen and safe area now; sides not set keep `current`.
    LayoutInsets Compute(const Scene& scene, LayoutInsets current = {}) const;
};

}  // namespace mahjong
