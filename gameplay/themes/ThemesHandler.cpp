/*
 * Loads tile and background atlases and picks sprites and materials from them. Main-init starts
 * Initialize, which loads the chosen background, then the chosen face set, then starts loads for
 * the current collections. Each load copies named sprites from an atlas into TileAssets or
 * BackgroundAssets, and the getters read only those maps. The two loading sets record what is in
 * flight, so requests for the same id share one load. A getter returns no sprite until its load is
 * done, and the callback lists tell listeners when to ask again.
 */
#include "gameplay/themes/ThemesHandler.h"

#include <cctype>

#include <fmt/format.h>

#include "base/Log.h"
#include "base/Saturating.h"
#include "board/BoardData.h"
#include "board/GameData.h"
#include "board/TileData.h"

namespace mahjong {

namespace {

// Only names listed here, and the tile faces, are copied out of a tile atlas, so a sprite missing
// from this list cannot be found by the getters even if the atlas holds it.
constexpr const char* kFixedTileSprites[] = {
    "tile_daily_yang", "tile_daily_yin", "tile_firework", "tile_frame_beige", "tile_frame_blue",
    "tile_frame_gold", "tile_frame_light_blue", "tile_frame_wooden", "tile_outline", "tile_shadow_soft",
    "tile_shadow_strong", "tile_frozen_01", "tile_frozen_02", "tile_frozen_03", "tile_frozen_04",
    // The body art of our renderer: plate, thickness, back, and the selection and hint rims.
    "tile_body", "tile_side", "tile_back", "tile_select", "tile_hint"};

// The same rule holds for backgrounds: GetBackgroundSprite finds only these names.
constexpr const char* kBackgroundSprites[] = {"gameplay_background", "gameplay_background_item",
                                              "gameplay_background_item2"};

// A null map and an unknown name both give no sprite, so callers can pass ChosenFaceSet()
// unchecked.
std::optional<Sprite> Find(const ThemesHandler::SpriteMap* map, std::string_view name) {
    if (!map) return std::nullopt;
    auto it = map->find(name);
    if (it == map->end()) return std::nullopt;
    return it->second;
}

TileMaterial Material(const char* name, Color tint) {
    return TileMaterial{name, tint};
}

}  // namespace

// Stores references and builds the colour tables; no load starts before Enable. The referenced
// objects must outlive the handler.
ThemesHandler::ThemesHandler(Assets& assets, TaskRunner& tasks, TessalyAutoInitializer& initializer,
                             IntVariable& tileFaceIdVariable, IntVariable& backgroundIdVariable,
                             IntVariable& playerLevelVariable, BoolVariable& highlightFreeTilesVariable)
    : _assets(assets),
      _tasks(tasks),
      _initializer(initializer),
      _tileFaceIdVariable(tileFaceIdVariable),
      _backgroundIdVariable(backgroundIdVariable),
      _playerLevelVariable(playerLevelVariable),
      _highlightFreeTilesVariable(highlightFreeTilesVariable) {
    // Free tiles keep the art's own colours; blocked tiles, when they are told apart, are
    // multiplied towards a cool grey so the free ones stand out.
    _faceColors = {Color::White(), Color(0.70f, 0.70f, 0.74f)};
    _wisdomColors = {Color::White(), Color(0.66f, 0.64f, 0.62f)};
    _outlineColors = {Color::Rgb8(92, 70, 44, 200), Color::Rgb8(52, 50, 56, 220)};

    _materialTile = Material("tile", Color::White());
    _materialTileLocked = Material("tile_locked", Color(0.74f, 0.74f, 0.78f));
    _materialTileTransition = Material("tile_transition", Color::White());
    _materialTileBottom = Material("tile_bottom", Color::White());
    _materialTileBottomLocked = Material("tile_bottom_locked", Color(0.68f, 0.68f, 0.72f));
    _materialTileBottomTransition = Material("tile_bottom_transition", Color::White());
    // Event tiles carry their colour on the body: jade for adventure targets, gold and beige
    // for rare and regular wisdom pieces (blue variants for the blue event art), peach for
    // the daily tile. Their dimmed forms keep the hue at a lower value.
    _materialTileAdventure = Material("tile_adventure", Color::Rgb8(178, 236, 214));
    _materialTileAdventureLocked = Material("tile_adventure_locked", Color::Rgb8(104, 140, 128));
    _materialTileWisdom = Material("tile_wisdom", Color::Rgb8(255, 214, 120));
    _materialTileWisdomRegular = Material("tile_wisdom_regular", Color::Rgb8(244, 226, 190));
    _materialTileWisdomLocked = Material("tile_wisdom_locked", Color::Rgb8(156, 132, 84));
    _materialTileWisdomRegularLocked = Material("tile_wisdom_regular_locked", Color::Rgb8(150, 140, 120));
    _materialTileWisdomBlue = Material("tile_wisdom_blue", Color::Rgb8(150, 196, 255));
    _materialTileWisdomBlueRegular = Material("tile_wisdom_blue_regular", Color::Rgb8(206, 226, 255));
    _materialTileDaily = Material("tile_daily", Color::Rgb8(255, 206, 188));
    _materialTileDailyLocked = Material("tile_daily_locked", Color::Rgb8(156, 124, 114));
    _materialHighlighted = Material("tile_highlighted", Color::Rgb8(255, 240, 140));
    // A blocker blinks between a strong and a pale red.
    _materialsTileBlocking = {Material("tile_blocking_strong", Color::Rgb8(255, 96, 86)),
                              Material("tile_blocking_pale", Color::Rgb8(255, 196, 190))};
}

void ThemesHandler::Enable() {
    // Listeners on the two lists cleared here must be added after Enable, or they are lost.
    // OnInitialized is not cleared.
    IsInitialized = false;
    OnBackgroundLoaded.Clear();
    OnTileAssetsLoaded.Clear();
    // Existing subscriptions are kept when Enable is called again, so an event is not handled
    // twice.
    if (!_mainInitListener)
        _mainInitListener = _initializer.mainInitHandled.SubscribeScoped([this] { OnMainInitHandled(); });
    // A level change before initialization does nothing, because LoadTilesCollection returns while
    // IsInitialized is false.
    if (!_playerLevelListener)
        _playerLevelListener = _playerLevelVariable.SubscribeScoped([this] { LoadTilesCollection(); });
    // Enabled after the systems came up: start at once.
    if (_initializer.MainSystemsInitialized()) OnMainInitHandled();
}

void ThemesHandler::Disable() {
    _mainInitListener.Reset();
    _playerLevelListener.Reset();
    _initializeTask.Cancel();
}

void ThemesHandler::OnMainInitHandled() {
    // The event and the direct call in Enable can both arrive here; a run in progress is left
    // alone, while a finished one is followed by a fresh start.
    if (_initializeTask.Valid() && !_initializeTask.IsDone()) return;
    _initializeTask = _tasks.Start(Initialize());
}

// IsInitialized turns true only when a background and a face set are both loaded. If the saved
// choice and slot 0 both fail, the task ends early and OnInitialized is not raised.
Task<> ThemesHandler::Initialize() {
    TileAssets.clear();
    // Slots are indexed by background id, so all of them exist, empty, before the first load.
    BackgroundAssets.assign(BackgroundSlots, {});
    // A saved choice that no longer loads (an art set removed by an update, a damaged save)
    // falls back to the first slot instead of keeping the game on the loading screen.
    // (Each co_await result goes to a variable first: g++ 12 miscompiles a co_await inside
    // an if condition whose branch returns.)
    bool loaded = co_await LoadBackground(BackgroundId());
    // A failed id 0 is not tried again, since it is the fallback itself.
    if (!loaded && BackgroundId() != 0) {
        loaded = co_await LoadBackground(0);
        if (loaded) {
            Log::Warning("Background {} is not available; using background 0", BackgroundId());
            // Written after the warning, which still reads the failed id from this variable, and
            // only once background 0 has really loaded.
            _backgroundIdVariable.Value(0);
        }
    }
    if (!loaded) co_return;
    loaded = co_await LoadTileAssets(std::to_string(TilesFaceId()));
    if (!loaded && TilesFaceId() != 0) {
        loaded = co_await LoadTileAssets("0");
        if (loaded) {
            Log::Warning("Tile face set {} is not available; using face set 0", TilesFaceId());
            _tileFaceIdVariable.Value(0);
        }
    }
    if (!loaded) co_return;
    IsInitialized = true;
    // Must follow IsInitialized = true, or it would return without loading anything.
    LoadTilesCollection();
    OnInitialized.Invoke();
}

// The choice changes at once but the sprites arrive later. Until then lookups in the chosen set
// find nothing, and OnTileAssetsLoaded marks the moment to refresh.
void ThemesHandler::SetFaceId(int id) {
    _tileFaceIdVariable.Value(id);
    _tasks.Start(LoadTileAssets(std::to_string(id)));
}

void ThemesHandler::SetBackgroundId(int id) {
    _backgroundIdVariable.Value(id);
    _tasks.Start(LoadBackground(id));
}

Task<bool> ThemesHandler::LoadBackground(int id) {
    // Valid ids are 0 to 4; this check also protects the indexing below.
    if (id < 0 || id >= BackgroundSlots) {
        Log::Warning("No background slot {}", id);
        co_return false;
    }
    // A load can be requested before Initialize has sized the slots.
    if (BackgroundAssets.size() < BackgroundSlots) BackgroundAssets.resize(BackgroundSlots);
    if (_loadingBackgrounds.count(id)) {
        // A second request for the same id waits for the first and reports whether the slot got
        // filled. It raises no callback itself, as the first request does that.
        co_await WaitWhile([this, id] { return _loadingBackgrounds.count(id) > 0; });
        co_return !BackgroundAssets[static_cast<size_t>(id)].empty();
    }
    if (!BackgroundAssets[static_cast<size_t>(id)].empty()) {
        // Raised even though nothing was read, so switching back to a loaded background still
        // reaches the listeners.
        OnBackgroundLoaded.Invoke();
        co_return true;
    }
    // Marked before the task suspends, so a request arriving during that frame joins this load
    // instead of reading the atlas twice.
    _loadingBackgrounds.insert(id);
    co_await NextFrame();
    auto atlas = _assets.LoadAtlas(BackgroundAtlasAddress(id));
    // Cleared on failure too, which releases waiters and allows a retry. The task does not suspend
    // again before the map is filled, so a waiter sees the final result.
    _loadingBackgrounds.erase(id);
    if (!atlas) {
        Log::Warning("Background atlas {} could not be loaded", BackgroundAtlasAddress(id));
        co_return false;
    }
    auto& map = BackgroundAssets[static_cast<size_t>(id)];
    for (const char* name : kBackgroundSprites)
        if (auto sprite = atlas->Find(name)) map[name] = *sprite;
    // One matching sprite is enough. An empty slot counts as not loaded, so a later request reads
    // the atlas again.
    if (map.empty()) {
        Log::Warning("Background atlas {} has none of the background sprites", BackgroundAtlasAddress(id));
        co_return false;
    }
    OnBackgroundLoaded.Invoke();
    co_return true;
}

// Follows the same steps as LoadBackground, keyed by face set id. The id is taken by value because
// the coroutine suspends and may outlive the caller's string, such as a std::to_string temporary.
Task<bool> ThemesHandler::LoadTileAssets(std::string id) {
    if (_loadingTileSets.count(id)) {
        co_await WaitWhile([this, id] { return _loadingTileSets.count(id) > 0; });
        co_return IsTileSetLoaded(id);
    }
    if (IsTileSetLoaded(id)) {
        OnTileAssetsLoaded.Invoke();
        co_return true;
    }
    _loadingTileSets.insert(id);
    co_await NextFrame();
    auto atlas = _assets.LoadAtlas(TileAtlasAddress(id));
    _loadingTileSets.erase(id);
    if (!atlas) {
        Log::Warning("Tile atlas {} could not be loaded", TileAtlasAddress(id));
        co_return false;
    }
    auto& map = TileAssets[id];
    // A missing fixed sprite is skipped silently, while a missing face below is logged.
    for (const char* name : kFixedTileSprites)
        if (auto sprite = atlas->Find(name)) map[name] = *sprite;
    for (const auto& face : GameData::GetAllTiles()) {
        std::string name = FaceSpriteName(face.Type, face.Value);
        if (auto sprite = atlas->Find(name))
            map[name] = *sprite;
        else
            Log::Warning("Tile atlas {} has no face {}", TileAtlasAddress(id), name);
    }
    OnTileAssetsLoaded.Invoke();
    co_return true;
}

// Collects the collections of the current level and of the adventure, then starts a load for each
// tile set they use that is not yet available.
void ThemesHandler::LoadTilesCollection() {
    if (!IsInitialized) return;
    std::vector<std::string> names;
    // The stored level is one below the visible number: a value of 11 asks for the collection of
    // level 12.
    if (collectionNameForLevel)
        names.push_back(collectionNameForLevel(SaturatingAdd(_playerLevelVariable.Value(), 1)));
    if (adventureCollectionName) names.push_back(adventureCollectionName());
    for (const auto& name : names) {
        if (name.empty() || !usedTileSetIds) continue;
        for (const auto& setId : usedTileSetIds(name)) {
            // Loading an already loaded set would raise OnTileAssetsLoaded again for no change, so
            // such sets are skipped along with those in flight.
            if (setId.empty() || IsTileSetLoaded(setId) || _loadingTileSets.count(setId)) continue;
            _tasks.Start(LoadTileAssets(setId));
        }
    }
}

// An entry with no sprites counts as not loaded.
bool ThemesHandler::IsTileSetLoaded(std::string_view id) const {
    auto it = TileAssets.find(id);
    return it != TileAssets.end() && !it->second.empty();
}

// Null while the chosen set has no entry. The pointer refers into TileAssets, so it must not be
// kept across Initialize, which clears that map.
const ThemesHandler::SpriteMap* ThemesHandler::ChosenFaceSet() const {
    auto it = TileAssets.find(std::to_string(TilesFaceId()));
    return it == TileAssets.end() ? nullptr : &it->second;
}

std::string ThemesHandler::FaceSpriteName(TileType type, int value) {
    std::string name = ToString(type);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Values are padded to two digits, so 7 becomes "07" and 12 stays "12".
    return fmt::format("{}_{:02}", name, value);
}

std::string ThemesHandler::TileAtlasAddress(std::string_view faceSetId) {
    return fmt::format("tiles/tiles_assets_{}", faceSetId);
}

std::string ThemesHandler::BackgroundAtlasAddress(int backgroundId) {
    return fmt::format("backgrounds/background_{}", backgroundId);
}

std::optional<Sprite> ThemesHandler::GetSpriteFromActiveAtlas(std::string_view name,
                                                              std::string_view tileSet) const {
    // The fallback works per set, not per sprite: a set that is not loaded gives way to the chosen
    // one, but a loaded set lacking this name yields no sprite.
    if (!tileSet.empty()) {
        auto it = TileAssets.find(tileSet);
        if (it != TileAssets.end() && !it->second.empty()) return Find(&it->second, name);
    }
    return Find(ChosenFaceSet(), name);
}

// Fireworks and daily tiles use fixed sprites, the wisdom icon comes from its callback and ignores
// tileSet, and other types are looked up by face name.
std::optional<Sprite> ThemesHandler::GetTileFace(TileType type, int value, std::string_view tileSet) const {
    switch (type) {
        case TileType::Firework:
            return GetSpriteFromActiveAtlas("tile_firework", tileSet);
        case TileType::DailyChallenge:
            // Value 1 is yin; any other value gives yang.
            return GetSpriteFromActiveAtlas(value == 1 ? "tile_daily_yin" : "tile_daily_yang", tileSet);
        case TileType::WisdomChallenge:
            return wisdomChallengeDarkIcon ? wisdomChallengeDarkIcon() : std::nullopt;
        default:
            return GetSpriteFromActiveAtlas(FaceSpriteName(type, value), tileSet);
    }
}

std::optional<Sprite> ThemesHandler::GetTileShadowSprite(bool soft) const {
    return GetSpriteFromActiveAtlas(soft ? "tile_shadow_soft" : "tile_shadow_strong");
}

std::optional<Sprite> ThemesHandler::GetTileOutlineSprite() const {
    return GetSpriteFromActiveAtlas("tile_outline");
}

std::optional<Sprite> ThemesHandler::GetTileFreezeSprite(int state) const {
    if (state <= 0) return std::nullopt;
    // State 3 becomes "tile_frozen_03". A state above 4 finds nothing, since only four stages are
    // copied at load.
    return GetSpriteFromActiveAtlas(fmt::format("tile_frozen_0{}", state));
}

std::optional<Sprite> ThemesHandler::GetWisdomChallengeSprite(const TileData& tile) const {
    if (tile.IsWisdomChallenge())
        return GetWisdomChallengeSprite(isRareWisdomTile && isRareWisdomTile(tile), false);
    if (tile.IsDailyChallenge()) return GetSpriteFromActiveAtlas("tile_frame_wooden");
    // A firework tile borrows the rare gold frame, matching GetFireworkTopMaterial, which uses the
    // rare wisdom body.
    if (tile.IsFireworkEffect()) return GetWisdomChallengeSprite(true, false);
    return std::nullopt;
}

std::optional<Sprite> ThemesHandler::GetWisdomChallengeSprite(bool isRare, bool useBlueVersion) const {
    if (isRare) return GetSpriteFromActiveAtlas(useBlueVersion ? "tile_frame_blue" : "tile_frame_gold");
    return GetSpriteFromActiveAtlas(useBlueVersion ? "tile_frame_light_blue" : "tile_frame_beige");
}

std::optional<Sprite> ThemesHandler::GetBackgroundSprite(std::string_view name) const {
    int id = BackgroundId();
    // Covers a saved id out of range as well as calls made before the slots exist.
    if (id < 0 || static_cast<size_t>(id) >= BackgroundAssets.size()) return std::nullopt;
    return Find(&BackgroundAssets[static_cast<size_t>(id)], name);
}

// Interactable tiles are not dimmed. For the others either the player's setting or the board's
// forced highlight is enough; with no board, the setting alone decides.
bool ThemesHandler::IsDimmed(const TileData& tile) const {
    if (tile.IsInteractable()) return false;
    const BoardData* board = activeBoard ? activeBoard() : nullptr;
    return _highlightFreeTilesVariable.Value() || (board && board->ForceHighlightFreeTile);
}

// The order of the checks is the priority: a highlighted tile shows the highlight even when
// dimmed, then come wisdom, daily, firework and adventure, and finally the default.
TileMaterial ThemesHandler::GetTopMaterial(const TileData& tile) const {
    bool dimmed = IsDimmed(tile);
    if (tile.IsHighlighted()) return _materialHighlighted;
    if (tile.IsWisdomChallenge()) {
        bool rare = isRareWisdomTile && isRareWisdomTile(tile);
        if (rare) return dimmed ? _materialTileWisdomLocked : _materialTileWisdom;
        return dimmed ? _materialTileWisdomRegularLocked : _materialTileWisdomRegular;
    }
    if (tile.IsDailyChallenge()) return dimmed ? _materialTileDailyLocked : _materialTileDaily;
    if (tile.IsFireworkEffect()) return GetFireworkTopMaterial(dimmed);
    const BoardData* board = activeBoard ? activeBoard() : nullptr;
    // Adventure tiles get their own colour only under these two objectives; with another objective
    // or no board they look like ordinary tiles.
    if (tile.IsAdventure() && board &&
        (board->Objective == LevelObjective::target_tiles ||
         board->Objective == LevelObjective::frozen_tiles))
        return GetAdventureTopMaterial(dimmed);
    return GetDefaultTopMaterial(dimmed);
}

// The bottom carries no event or highlight colour, so a highlighted tile that is dimmed still has
// the locked bottom under its highlighted top.
TileMaterial ThemesHandler::GetBottomMaterial(const TileData& tile) const {
    return IsDimmed(tile) ? _materialTileBottomLocked : _materialTileBottom;
}

TileMaterials ThemesHandler::GetTileMaterials(const TileData& tile) const {
    return {GetTopMaterial(tile), GetBottomMaterial(tile)};
}

}  // namespace mahjong
