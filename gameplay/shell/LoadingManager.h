#pragma once
// The loading screen's rule: the game is loaded once the framework's main systems are
// ready, the loading bar is full and the themes are loaded, in whichever order these
// happen. Then the game-loaded event is raised, exactly once, and the loading visuals are
// hidden. Themes that never finish keep the loading screen up.
#include <memory>

#include "app/conditions/Condition.h"
#include "app/events/SimpleEvent.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "engine/Node.h"
#include "gameplay/board/IAnalyticsHandler.h"
#include "gameplay/themes/ThemesHandler.h"

namespace mahjong {

class LoadingManager {
public:
    struct Wiring {
        TessalyAutoInitializer& initializer;
        ThemesHandler& themesHandler;
        IAnalyticsHandler& analyticsHandler;
        const Condition& conditionIsFirstGame;
        SimpleEvent& onLoadingBarFilledEvent;
        SimpleEvent& onGameLoadedEvent;
    };

    explicit LoadingManager(Wiring wiring);
    ~LoadingManager();
    LoadingManager(const LoadingManager&) = delete;
    LoadingManager& operator=(const LoadingManager&) = delete;

    // The loading screen starts: both flags cleared, the three triggers listened to.
    void Start();
    void Stop();

    // The loading screen's visuals, hidden once loaded.
    void SetContent(const Node::Ptr& content) { _content = content; }

    bool Loaded() const { return _loaded; }
    // The systems are up and the themes loaded: all that the bar waits for.
    bool Ready() const;
    bool LoadingBarFilled() const { return _loadingBarFilled; }

private:
    void OnMainInitHandled();
    void OnLoadingBarFilled();
    void OnThemesInitialized();
    void TrySwitchState();

    TessalyAutoInitializer& _initializer;
    ThemesHandler& _themesHandler;
    IAnalyticsHandler& _analyticsHandler;
    const Condition& _conditionIsFirstGame;
    SimpleEvent& _onLoadingBarFilledEvent;
    SimpleEvent& _onGameLoadedEvent;
    std::weak_ptr<Node> _content;

    bool _loaded = false;
    bool _loadingBarFilled = false;
    bool _started = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace mahjong
