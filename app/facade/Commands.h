#pragma once
// Names of the commands and service events the game uses on the command bus, and the
// arguments of those that take more than a string.
#include <string>
#include <vector>

namespace mahjong {

namespace LocalizationCommands {
// Argument: the text key (std::string). Result: the localized string.
inline constexpr const char* Localize = "LocalizationCommands.Localize";
// Argument: LocalizeFormattedArgument. Result: the localized string.
inline constexpr const char* LocalizeFormatted = "LocalizationCommands.LocalizeFormatted";
}  // namespace LocalizationCommands

namespace LocalizationEvents {
inline constexpr const char* LanguageChanged = "LocalizationEvents.LanguageChanged";
}

namespace IAPCommands {
// Argument: the offer view that receives purchase results.
inline constexpr const char* AddPurchaseProcessor = "IAPCommands.AddPurchaseProcessor";
inline constexpr const char* RemovePurchaseProcessor = "IAPCommands.RemovePurchaseProcessor";
}  // namespace IAPCommands

namespace AttributionCommands {
// Argument: the event name (std::string).
inline constexpr const char* TrackEvent = "AttributionCommands.TrackEvent";
}  // namespace AttributionCommands

namespace AttributionEvents {
inline constexpr const char* OnAttributionUpdate = "AttributionEvents.OnAttributionUpdate";
}

namespace GamesManagerCommands {
// No argument. Result: bool.
inline constexpr const char* IsQADevice = "GamesManagerCommands.IsQADevice";
}  // namespace GamesManagerCommands

namespace GamesManagerEvents {
inline constexpr const char* OnSetQADevice = "GamesManagerEvents.OnSetQADevice";
}

namespace AppReviewCommands {
inline constexpr const char* AskForReview = "AppReviewCommands.AskForReview";
}

namespace AdsEvents {
inline constexpr const char* BannerLoad = "AdsEvents.BannerLoad";
}

namespace WayfarerCommands {
// Argument: the milestone id (std::string).
inline constexpr const char* FireMilestone = "WayfarerCommands.FireMilestone";
}  // namespace WayfarerCommands

struct LocalizeFormattedArgument {
    std::string key;
    std::vector<std::string> arguments;
};

}  // namespace mahjong
