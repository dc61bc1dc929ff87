#pragma once
// The loading screen: the game's title over a calm background and the loading bar, which
// fills while the framework starts and raises the loading-bar-filled event when full.
#include <functional>

#include "app/events/SimpleEvent.h"
#include "engine/Task.h"
#include "gameplay/screens/ShellScreen.h"

namespace mahjong {

class UIBehaviour_Loading final : public ShellScreen {
public:
    // The bar fills in no less than this, and only as far as WaitingShare until the game is
    // ready; the rest follows once it is.
    static constexpr double MinFillSeconds = 0.25;
    static constexpr float WaitingShare = 0.9f;
    static constexpr const char* BackgroundAtlas = "backgrounds/background_2";

    UIBehaviour_Loading(ScreenHost& host, UIStateBase& state, SimpleEvent& onLoadingBarFilledEvent);
    ~UIBehaviour_Loading() override;

    // The visuals the loading manager hides once the game is loaded.
    const Node::Ptr& Content() const { return _content; }
    float BarValue() const { return _value; }
    // What the bar waits for; without it the bar only takes its minimum time.
    void SetReadiness(std::function<bool()> ready) { _ready = std::move(ready); }

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;
    void OnLayout(const Scene& scene) override;

private:
    Task<> Fill();
    void SetValue(float value);

    SimpleEvent& _onLoadingBarFilledEvent;
    Node::Ptr _content;
    SpriteNode::Ptr _background;
    CoverFit _cover;
    SpriteNode::Ptr _fill;
    std::unique_ptr<ShadowedText> _title;
    UILabel::Ptr _subtitle;
    UILabel::Ptr _loadingText;
    std::function<bool()> _ready;
    Task<> _filling;
    float _value = 0;
};

}  // namespace mahjong
