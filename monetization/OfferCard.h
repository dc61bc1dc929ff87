#pragma once
// The set-up the offer and ad popups share: a dimmed popup, a cream card on it and the
// card's title near its top edge. The screens add their own rows and buttons to the card.
#include "gameplay/screens/ShellArt.h"

namespace mahjong {

struct OfferCardStyle {
    Vec2 size;
    float dim;        // alpha of the shade behind the popup
    float titleSize;  // font size of the title
    float titleDrop;  // distance from the card's top edge to the title's centre
};

// The tall card of an offer with its rewards or packs.
inline constexpr OfferCardStyle kOfferCardTall{{940, 1180}, 0.6f, 76, 100};
// The short card of a message with one button.
inline constexpr OfferCardStyle kOfferCardShort{{900, 620}, 0.55f, 72, 90};

struct OfferCard {
    UIPopup::Ptr view;
    Node::Ptr card;
    UILabel::Ptr title;  // empty; the screen sets its text when it relabels
};

// Builds the popup under parent.
OfferCard MakeOfferCard(const ShellArt& art, Node& parent, const OfferCardStyle& style);

}  // namespace mahjong
