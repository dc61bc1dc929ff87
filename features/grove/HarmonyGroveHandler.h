#pragma once
// The harmony grove: tiles collected on won boards are spent on the current expansion of a
// grove that grows area after area. The handler owns the saved record, reads the grove's
// two remote records and its area map, answers what the screens ask, pays chests through
// the rewards popup (called by the screens) and loads expansion pictures one at a time.
//
// The current expansion is the first available one (config order) that is not completed,
// so a remote reorder of the list never skips or repeats one.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/events/GenericEvent.h"
#include "app/events/SimpleEvent.h"
#include "app/ui/UIStateBase.h"
#include "app/variables/ValueVariables.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "features/grove/HarmonyGroveConfig.h"
#include "gameplay/flow/IHarmonyGroveHandler.h"
#include "services/assets/AssetDelivery.h"

namespace mahjong {

// An expansion's picture with its growth map (grey: a pixel shows once the reveal amount
// passes its value), and the finished picture as a texture.
struct HarmonyGroveExpansionPicture {
    Image picture;
    Image erosion;
    std::shared_ptr<Texture> texture;
};
using ExpansionPicturePtr = std::shared_ptr<HarmonyGroveExpansionPicture>;
using ExpansionDelivery = AssetDelivery<HarmonyGroveExpansionPicture>;

class HarmonyGroveHandler final : public IHarmonyGroveHandler {
public:
    static constexpr const char* RewardsPlacement = "harmony_grove_rewards";

    HarmonyGroveHandler(Dispatcher& dispatcher, const HarmonyGroveConfigVariable_Configurable& config,
                        const HarmonyGroveFlowConfigVariable_Configurable& flowConfig,
                        IntVariable& playerLevelVariable, std::map<int, std::vector<std::string>> areas);
    HarmonyGroveHandler(const HarmonyGroveHandler&) = delete;
    HarmonyGroveHandler& operator=(const HarmonyGroveHandler&) = delete;

    // Collaborators made after the handler; each may stay unset in tests.
    struct Links {
        UIStateBase* groveState = nullptr;
        ExpansionDelivery* delivery = nullptr;
        std::function<bool()> currentBoardIsAdventure;
        std::function<void(int)> sendTilesCollected;
        std::function<void(int)> sendTilesSpent;
        std::function<void(const std::string&)> sendExpansionComplete;
        // (action, opened from home)
        std::function<void(const std::string&, bool)> sendGroveAction;
        std::function<void(const std::string&)> sendFtue;
        std::function<void(const std::string&)> sendMilestone;
    };
    void Connect(Links links) { _links = std::move(links); }

    // Preloads the picture of the expansion the grove opens on.
    void OnSystemsInitialized();

    const HarmonyGroveData& Data() const { return _data.Value(); }
    HarmonyGroveDataVariable& DataVariable() { return _data; }
    const HarmonyGroveConfig& GlobalConfig() const { return _config.Value(); }
    const HarmonyGroveFlowConfig& FlowConfig() const { return _flowConfig.Value(); }
    const std::map<int, std::vector<std::string>>& Areas() const { return _areas; }

    bool IsActive() const { return GlobalConfig().enabled; }
    bool IsLevelUnlocked() const;
    bool IsLevelIconUnlocked() const;
    bool IsLevelRewardsUpgradeUnlocked() const;
    bool IsUnlockedForAdventures() const override;
    bool HasUncompletedExpansion() const;
    bool CanPlay() const { return IsActive() && IsLevelUnlocked() && HasUncompletedExpansion(); }
    // The configured expansions some area lists, in config order.
    std::vector<const HarmonyGroveExpansion*> AvailableExpansions() const;
    const HarmonyGroveExpansion* CurrentExpansion() const;
    // The last completed expansion still available.
    const HarmonyGroveExpansion* PreviousExpansion() const;
    // The current expansion, else the previous one: what the camera looks at.
    const HarmonyGroveExpansion* ActiveExpansion() const;
    int TilesCount() const { return Data().PlayerTiles; }
    int PlayerTiles() const { return Data().PlayerTiles; }
    int TilesToCompleteCurrentExpansion() const;
    int TilesRequiredForUpgrade() const;
    bool HasEnoughTilesForUpgrade() const { return TilesCount() >= TilesRequiredForUpgrade(); }
    bool UpgradeInProgress() const { return Data().UpgradeInProgress; }
    // Opened at start-up: an upgrade is ready or running.
    bool UpgradePending() const { return CanPlay() && (HasEnoughTilesForUpgrade() || UpgradeInProgress()); }
    int AddedTilesCount() const { return _addedTilesCount; }
    bool AllowBackButton() const { return _allowBackButton; }
    bool BackToAdventureMode() const { return _backToAdventureMode; }

    void AddTiles(int count) override;
    void AddPlayerTiles(int amount);
    void SetPlayerTiles(int amount);
    // The only way tiles leave the player: see the .cpp.
    void SpendTiles(int count);

    // 1 completed, 0 not current, else the spent share, at most 0.99.
    float UnlockValue(const std::string& id) const;
    // The share as the labels show it, 0 to 100; 100 only once completed.
    int UnlockPercent(const std::string& id) const;
    bool IsExpansionCompleted(const std::string& id) const;
    // 0 when no area lists the id.
    int GetExpansionArea(const std::string& id) const;
    bool IsAreaUnlocked(int area) const;
    bool IsFirstExpansionInArea(const std::string& id) const;
    std::optional<ItemEntryArray> GetUpgradeRewards() const;
    std::optional<ItemEntryArray> GetCompletedExpansionRewards() const;

    void ShowHarmonyGrove(bool allowBackButton, bool backToAdventureMode);
    void ShowHarmonyGrove(bool allowBackButton);
    // A grove popup was claimed plainly.
    void OnRewardsClaimed();
    void SendGroveAction(const std::string& action) const;
    void SendFtue(const std::string& step) const;
    void SendMilestone(const std::string& id) const;

    // The picture of an expansion, from the cache or the asset delivery (address "textures/"
    // + id), one fetch at a time; done gets nullptr when it could not be fetched.
    void LoadExpansion(const std::string& id, std::function<void(ExpansionPicturePtr)> done);
    ExpansionPicturePtr CachedExpansion(const std::string& id) const;
    bool IsLoading() const { return _loading; }

    void Save() { _data.ForceSerialize(); }

    SimpleEvent tilesChanged;
    StringEvent expansionUpgraded;
    SimpleEvent expansionCompleted;

private:
    const HarmonyGroveExpansion* Find(const std::string& id) const;
    bool IsListed(const std::string& id) const;
    void LoadNext();

    const HarmonyGroveConfigVariable_Configurable& _config;
    const HarmonyGroveFlowConfigVariable_Configurable& _flowConfig;
    IntVariable& _playerLevelVariable;
    std::map<int, std::vector<std::string>> _areas;
    HarmonyGroveDataVariable _data;
    Links _links;
    int _addedTilesCount = 0;
    bool _allowBackButton = false;
    bool _backToAdventureMode = false;

    struct Load {
        std::string id;
        std::function<void(ExpansionPicturePtr)> done;
    };
    std::map<std::string, ExpansionPicturePtr> _pictures;
    std::vector<Load> _loads;
    bool _loading = false;
    // The fetch under way; last, so the handler's going calls its answer off first.
    Subscription _fetch;
};

}  // namespace mahjong
