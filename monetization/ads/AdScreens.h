#pragma once
// The screens of the simulated ad network and of the ads policy: the full-screen
// placeholder ad ("ad"), and the popups for a rewarded ad that could not be shown
// ("no_ad": none available, "no_connection": the device is offline).
#include "gameplay/screens/ShellScreen.h"
#include "monetization/ads/AdPlaceholder.h"

namespace mahjong {

class UIBehaviour_AdPlaceholder final : public ShellScreen {
public:
    UIBehaviour_AdPlaceholder(ScreenHost& host, UIStateBase& state, AdPlaceholder& ad);

protected:
    void Build() override;
    void Relabel() override;
    void Update() override;
    void OnLayout(const Scene& scene) override;

private:
    AdPlaceholder& _ad;
    SpriteNode::Ptr _backdrop;
    UILabel::Ptr _title;
    UILabel::Ptr _subtitle;
    UILabel::Ptr _countdown;
    UIButton::Ptr _close;
    int _shownSeconds = -1;
};

class UIBehaviour_AdMessagePopup final : public ShellScreen {
public:
    UIBehaviour_AdMessagePopup(ScreenHost& host, UIStateBase& state, std::string titleKey,
                               std::string messageKey);

protected:
    void Build() override;
    void Activated() override;
    void Relabel() override;

private:
    std::string _titleKey;
    std::string _messageKey;
    UIPopup::Ptr _view;
    UILabel::Ptr _title;
    UILabel::Ptr _message;
    UIButton::Ptr _close;
};

}  // namespace mahjong
