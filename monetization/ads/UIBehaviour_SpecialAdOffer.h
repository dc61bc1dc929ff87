#pragma once
// The special ad offer's popup ("special_offer"): the offer's rewards, a button to watch the
// ad for them (`claim`) and one to turn it down (`close`). Once the ad has paid, the rewards
// fly off and the popup closes.
#include "base/Random.h"
#include "engine/Task.h"
#include "gameplay/input/InputsHandler.h"
#include "gameplay/screens/ShellScreen.h"
#include "monetization/ads/SpecialAdOffersHandler.h"

namespace mahjong {

class UIBehaviour_SpecialAdOffer final : public ShellScreen {
public:
    UIBehaviour_SpecialAdOffer(ScreenHost& host, UIStateBase& state, SpecialAdOffersHandler& handler,
                               InputsHandler& inputsHandler, IRandom& random);
    ~UIBehaviour_SpecialAdOffer() override;

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;
    void Update() override;

private:
    Task<> ClaimAnimation();

    SpecialAdOffersHandler& _handler;
    InputsHandler& _inputsHandler;
    IRandom& _random;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _description;
    Node::Ptr _items;
    std::vector<Node::Ptr> _itemViews;
    UIButton::Ptr _accept;
    UIButton::Ptr _reject;
    bool _animating = false;
    Task<> _routine;
};

}  // namespace mahjong
