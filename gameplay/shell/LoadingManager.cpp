/*
 * Each trigger ends in TrySwitchState, which tests the bar, the systems and the themes afresh, so
 * their order of arrival does not matter. The bar has a flag here because it is known from its
 * event, while the other two can be asked for their state. Start arms the gate again, and Stop
 * drops the subscriptions but leaves the flags readable.
 */
#include "gameplay/shell/LoadingManager.h"

#include "base/Log.h"

namespace mahjong {

LoadingManager::LoadingManager(Wiring w)
    : _initializer(w.initializer),
      _themesHandler(w.themesHandler),
      _analyticsHandler(w.analyticsHandler),
      _conditionIsFirstGame(w.conditionIsFirstGame),
      _onLoadingBarFilledEvent(w.onLoadingBarFilledEvent),
      _onGameLoadedEvent(w.onGameLoadedEvent) {}

LoadingManager::~LoadingManager() {
    Stop();
}

void LoadingManager::Start() {
    // Dropping earlier subscriptions first keeps a second Start from handling each trigger twice.
    Stop();
    _started = true;
    _loaded = false;
    _loadingBarFilled = false;
    _subscriptions.push_back(_initializer.mainInitHandled.SubscribeScoped([this] { OnMainInitHandled(); }));
    _subscriptions.push_back(_onLoadingBarFilledEvent.SubscribeScoped([this] { OnLoadingBarFilled(); }));
    _subscriptions.push_back(_themesHandler.OnInitialized.SubscribeScoped([this] { OnThemesInitialized(); }));
}

void LoadingManager::Stop() {
    if (!_started) return;
    _started = false;
    _subscriptions.clear();
}

void LoadingManager::OnMainInitHandled() {
    if (_conditionIsFirstGame.IsValid()) _analyticsHandler.SendFtueEvent("first_app_start");
    // The systems may be the last of the three to get ready: without this try a bar that
    // filled and themes that loaded earlier would leave the loading screen up for good.
    TrySwitchState();
}

void LoadingManager::OnLoadingBarFilled() {
    _loadingBarFilled = true;
    TrySwitchState();
}

void LoadingManager::OnThemesInitialized() {
    TrySwitchState();
}

bool LoadingManager::Ready() const {
    return _initializer.MainSystemsInitialized() && _themesHandler.IsInitialized;
}

void LoadingManager::TrySwitchState() {
    if (_loaded) return;
    if (!_loadingBarFilled || !_initializer.MainSystemsInitialized()) return;
    // Set before the event goes out, so a listener that sets off another trigger returns at the
    // top and the event is not raised again.
    _loaded = _themesHandler.IsInitialized;
    if (!_loaded) return;
    Log::Info("Game loaded");
    if (auto content = _content.lock()) content->SetVisible(false);
    _onGameLoadedEvent.Invoke();
}

}  // namespace mahjong
