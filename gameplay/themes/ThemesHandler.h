#pragma once
// The player's tile face set and background: keeps both choices, loads their atlases, and
// hands faces, frames, shadows, outlines, freeze stages and body materials to the tile views.
//
// Face set s is the atlas "tiles/tiles_assets_<s>"; background b is "backgrounds/background_<b>".
// Loads are tasks on the main thread: an atlas is read one frame after it is asked for, so
// several sets can be in flight at once. Loaded atlases stay for the whole run.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/CallbackList.h"
#include "app/systems/TessalyAutoInitializer.h"
#include "app/variables/ValueVariables.h"
#include "board/BoardEnums.h"
#include "engine/Assets.h"
#include "engine/Task.h"
#include "gameplay/themes/TileMaterial.h"

namespace mahjong {

class BoardData;
class TileData;

class ThemesHandler {
public:
    using SpriteMap = std::map<std::string, Sprite, std::less<>>;
    static constexpr int BackgroundSlots = 5;

    ThemesHandler(Assets& assets, TaskRunner& tasks, TessalyAutoInitializer& initializer,
                  IntVariable& tileFaceIdVariable, IntVariable& backgroundIdVariable,
                  IntVariable& playerLevelVariable, BoolVariable& highlightFreeTilesVariable);
    ThemesHandler(const ThemesHandler&) = delete;
    ThemesHandler& operator=(const ThemesHandler&) = delete;

    // Collaborators of the layers above, each optional (unset: none).
    // The board on screen, for its forced highlight and objective.
    std::function<const BoardData*()> activeBoard;
    // The running wisdom challenge's dark icon, and whether a wisdom tile is a rare piece.
    std::function<std::optional<Sprite>()> wisdomChallengeDarkIcon;
    std::function<bool(const TileData&)> isRareWisdomTile;
    // Tile collections: the collection of a player-visible level number, the current adventure
    // progression step's collection, and the tile sets (face set ids) a collection uses.
    std::function<std::string(int visibleLevel)> collectionNameForLevel;
    std::function<std::string()> adventureCollectionName;
    std::function<std::vector<std::string>(const std::string& collection)> usedTileSetIds;

    // Subscribes to the initializer and the player level; the loads begin on main-init.
    void Enable();
    void Disable();

    int TilesFaceId() const { return _tileFaceIdVariable.Value(); }
    int BackgroundId() const { return _backgroundIdVariable.Value(); }
    int CurrentId(ThemeType type) const { return type == ThemeType::Face ? TilesFaceId() : BackgroundId(); }
    IntVariable& ChoiceVariable(ThemeType type) {
        return type == ThemeType::Face ? _tileFaceIdVariable : _backgroundIdVariable;
    }

    bool IsInitialized = false;
    std::map<std::string, SpriteMap, std::less<>> TileAssets;
    std::vector<SpriteMap> BackgroundAssets;
    CallbackList<> OnBackgroundLoaded;
    CallbackList<> OnTileAssetsLoaded;
    CallbackList<> OnInitialized;

    void SetFaceId(int id);
    void SetBackgroundId(int id);
    void SetId(ThemeType type, int id) { type == ThemeType::Face ? SetFaceId(id) : SetBackgroundId(id); }

    // Loads of the collections the player meets now (only once initialised); nothing waits.
    void LoadTilesCollection();

    // Sprites.
    std::optional<Sprite> GetTileFace(TileType type, int value, std::string_view tileSet) const;
    // From the given face set, or the chosen one when tileSet is empty or not loaded.
    std::optional<Sprite> GetSpriteFromActiveAtlas(std::string_view name,
                                                   std::string_view tileSet = {}) const;
    std::optional<Sprite> GetTileShadowSprite(bool soft) const;
    std::optional<Sprite> GetTileOutlineSprite() const;
    // Stage 1 to 4; none for 0.
    std::optional<Sprite> GetTileFreezeSprite(int state) const;
    // Frame of a feature tile (wisdom, daily, firework effect); none for other tiles.
    std::optional<Sprite> GetWisdomChallengeSprite(const TileData& tile) const;
    std::optional<Sprite> GetWisdomChallengeSprite(bool isRare, bool useBlueVersion) const;
    // A sprite of the current background.
    std::optional<Sprite> GetBackgroundSprite(std::string_view name) const;

    // Face sprite names: "dot_07", "dragon_03".
    static std::string FaceSpriteName(TileType type, int value);
    static std::string TileAtlasAddress(std::string_view faceSetId);
    static std::string BackgroundAtlasAddress(int backgroundId);

    // Materials.
    // Not interactable while free tiles are highlighted (the setting, or forced by the board).
    bool IsDimmed(const TileData& tile) const;
    TileMaterials GetTileMaterials(const TileData& tile) const;
    TileMaterial GetTopMaterial(const TileData& tile) const;
    TileMaterial GetBottomMaterial() const { return _materialTileBottom; }
    TileMaterial GetBottomMaterial(const TileData& tile) const;
    TileMaterial GetDefaultTopMaterial(bool locked) const {
        return locked ? _materialTileLocked : _materialTile;
    }
    TileMaterial GetAdventureTopMaterial(bool locked) const {
        return locked ? _materialTileAdventureLocked : _materialTileAdventure;
    }
    TileMaterial GetFireworkTopMaterial(bool locked) const {
        return locked ? _materialTileWisdomLocked : _materialTileWisdom;
    }
    TileMaterials GetWisdomChallengeMaterials(bool isRare) const {
        return {isRare ? _materialTileWisdom : _materialTileWisdomRegular, _materialTileBottom};
    }
    TileMaterials GetWisdomChallengeBlueMaterials(bool isRare) const {
        return {isRare ? _materialTileWisdomBlue : _materialTileWisdomBlueRegular, _materialTileBottom};
    }
    TileMaterials GetMainMaterials() const { return {_materialTile, _materialTileBottom}; }
    TileMaterials GetTransitionMaterials() const {
        return {_materialTileTransition, _materialTileBottomTransition};
    }
    const std::vector<TileMaterial>& GetTileBlockingMaterials() const { return _materialsTileBlocking; }
    const TileMaterial& GetHighlightedMaterial() const { return _materialHighlighted; }

    Color GetFaceColor(bool locked) const { return _faceColors.Get(locked); }
    Color GetWisdomColor(bool locked) const { return _wisdomColors.Get(locked); }
    Color GetOutlineColor(bool locked) const { return _outlineColors.Get(locked); }

    // The routines behind the loads, for tests that drive them directly. Each resolves to
    // true when the sprites are in place (already loaded counts).
    Task<bool> LoadBackground(int id);
    Task<bool> LoadTileAssets(std::string id);

private:
    Task<> Initialize();
    void OnMainInitHandled();
    bool IsTileSetLoaded(std::string_view id) const;
    const SpriteMap* ChosenFaceSet() const;

    Assets& _assets;
    TaskRunner& _tasks;
    TessalyAutoInitializer& _initializer;
    IntVariable& _tileFaceIdVariable;
    IntVariable& _backgroundIdVariable;
    IntVariable& _playerLevelVariable;
    BoolVariable& _highlightFreeTilesVariable;

    StateColors _faceColors;
    StateColors _wisdomColors;
    StateColors _outlineColors;
    TileMaterial _materialTile;
    TileMaterial _materialTileLocked;
    TileMaterial _materialTileTransition;
    TileMaterial _materialTileBottom;
    TileMaterial _materialTileBottomLocked;
    TileMaterial _materialTileBottomTransition;
    TileMaterial _materialTileAdventure;
    TileMaterial _materialTileAdventureLocked;
    TileMaterial _materialTileWisdom;
    TileMaterial _materialTileWisdomRegular;
    TileMaterial _materialTileWisdomLocked;
    TileMaterial _materialTileWisdomRegularLocked;
    TileMaterial _materialTileWisdomBlue;
    TileMaterial _materialTileWisdomBlueRegular;
    TileMaterial _materialTileDaily;
    TileMaterial _materialTileDailyLocked;
    TileMaterial _materialHighlighted;
    std::vector<TileMaterial> _materialsTileBlocking;

    std::set<std::string, std::less<>> _loadingTileSets;
    std::set<int> _loadingBackgrounds;
    Subscription _mainInitListener;
    Subscription _playerLevelListener;
    Task<> _initializeTask;
};

}  // namespace mahjong
