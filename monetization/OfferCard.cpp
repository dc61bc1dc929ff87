#include "monetization/OfferCard.h"

namespace mahjong {

OfferCard MakeOfferCard(const ShellArt& art, Node& parent, const OfferCardStyle& style) {
    OfferCard made;
    // Larger than any screen, so the shade covers the whole app.
    made.view = UIPopup::Create("popup", {6000, 6000}, style.dim);
    parent.AddChild(made.view);
    made.card = MakePanel(art, "card", style.size, ShellColors::Cream, 64);
    made.view->Content()->AddChild(made.card);
    made.title = MakeLabel("title", "", style.titleSize, ShellColors::Ink, true);
    made.title->SetLocalPosition({0, style.size.y / 2 - style.titleDrop, 0});
    made.card->AddChild(made.title);
    return made;
}

}  // namespace mahjong
