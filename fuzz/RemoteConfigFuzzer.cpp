// Remote configuration: the values text (one JSON object of key to value, as the cached
// fetch in the preferences store, the override file and a fetched file hold it) goes to
// the remote configuration service; every remote-configured record of the game then loads
// its key as it does at start-up, after a fetch and after attribution, and the lookups the
// handlers make on the records run.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/config/RemoteRecords.h"
#include "app/core/FrameUpdaters.h"
#include "app/remote/RecordVariable_Configurable.h"
#include "app/remote/RemoteConfigSystem.h"
#include "app/storage/MemoryPreferencesStore.h"
#include "base/Clock.h"
#include "base/Dispatcher.h"
#include "board/GameData.h"
#include "fuzz/FuzzCommon.h"
#include "gameplay/board/AutoCompleteData.h"
#include "gameplay/board/TileFeedbackData.h"
#include "gameplay/powerups/PowerUpsData.h"
#include "levels/LevelsRecords.h"
#include "monetization/offers/PackData.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/remoteconfig/RemoteConfigValues.h"
#include "services/store/StoreService.h"

using namespace mahjong;

namespace {

// The daily challenge's record, as its handler declares it (the handler itself is not
// needed here).
struct DailyChallengeRecord {
    // Until a value for the key loads, these defaults apply, so later reads see a disabled
    // challenge with no buckets.
    bool enabled = false;
    int unlock_level = 0;
    std::vector<int> buckets;
    std::string difficulty;
};
// The macro is given the field names one by one, so a field added to the struct has to be named
// here too to take part in its JSON form.
MAHJONG_JSON_RECORD(DailyChallengeRecord, enabled, unlock_level, buckets, difficulty)

template <class R>
using Configurable = RecordVariable_Configurable<R>;

// Holds one variable per configuration key, all built on the same dispatcher and remote
// configuration system. Both arrive by reference, so they must outlive this struct. A new record
// needs three edits that belong together: its field, its key in the constructor, and its call in
// Enable.
struct Records {
    Records(Dispatcher& d, RemoteConfigSystem& s)
        : interstitials(d, s, ConfigKeys::InterstitialPlacements),
          specialAdOffers(d, s, ConfigKeys::SpecialAdOffers),
          delayNoAdOption(d, s, ConfigKeys::DelayNoAdOption),
          noAdsOffers(d, s, ConfigKeys::NoAdsOffers),
          settingsDefaults(d, s, ConfigKeys::SettingsDefaults),
          debugMenu(d, s, ConfigKeys::DebugMenu),
          supportMessage(d, s, ConfigKeys::SupportMessage),
          firstLaunchToGameplay(d, s, ConfigKeys::FirstLaunchToGameplay),
          levelsProgression(d, s, LevelsConfigKeys::LevelsProgression),
          variations(d, s, LevelsConfigKeys::LevelsProgressionVariations),
          effectTiles(d, s, LevelsConfigKeys::EffectTilesParameters),
          tilesSchemes(d, s, LevelsConfigKeys::TilesSchemes),
          collections(d, s, LevelsConfigKeys::TilesCollectionsDefinition),
          collectionsProgression(d, s, LevelsConfigKeys::TilesCollectionsProgression),
          autoComplete(d, s, "auto_complete_data"),
          tileFeedback(d, s, "tile_feedback_data"),
          powerUps(d, s, PowerUpsConfigKeys::PowerUpsData),
          callToAction(d, s, PowerUpsConfigKeys::CallToActionData),
          shufflePack(d, s, PowerUpsConfigKeys::ShufflePack),
          dailyChallenge(d, s, "daily_challenge"),
          qaDevice(d, s, "qa_device"),
          removeAdsPack(d, s, "iap_no_ads"),
          starterPack(d, s, "starter_pack") {}

    // A step apart from construction: the caller runs it once all variables exist and before the
    // system is initialized. A variable left out here would be built but not enabled, and
    // UseRecords would still read it without complaint.
    void Enable() {
        interstitials.Enable();
        specialAdOffers.Enable();
        delayNoAdOption.Enable();
        noAdsOffers.Enable();
        settingsDefaults.Enable();
        debugMenu.Enable();
        supportMessage.Enable();
        firstLaunchToGameplay.Enable();
        levelsProgression.Enable();
        variations.Enable();
        effectTiles.Enable();
        tilesSchemes.Enable();
        collections.Enable();
        collectionsProgression.Enable();
        autoComplete.Enable();
        tileFeedback.Enable();
        powerUps.Enable();
        callToAction.Enable();
        shufflePack.Enable();
        dailyChallenge.Enable();
        qaDevice.Enable();
        removeAdsPack.Enable();
        starterPack.Enable();
    }

    // C++ initializes members in this declaration order, whatever the constructor's list says, so
    // the two lists are kept in the same order.
    InterstitialPlacementsDataVariable_Configurable interstitials;
    SpecialAdOffersDataVariable_Configurable specialAdOffers;
    DelayNoAdOptionDataVariable_Configurable delayNoAdOption;
    NoAdsOffersConfigurable noAdsOffers;
    SettingsDefaultsVariable_Configurable settingsDefaults;
    DebugMenuDataVariable_Configurable debugMenu;
    SupportMessageConfigurable supportMessage;
    BoolVariable_Configurable firstLaunchToGameplay;
    LevelsProgressionVariable_Configurable levelsProgression;
    LevelsProgressionVariationsVariable_Configurable variations;
    EffectTilesParametersVariable_Configurable effectTiles;
    TilesSchemesVariable_Configurable tilesSchemes;
    TilesCollectionsDefinitionVariable_Configurable collections;
    TilesCollectionsProgressionVariable_Configurable collectionsProgression;
    Configurable<AutoCompleteData> autoComplete;
    Configurable<TileFeedbackData> tileFeedback;
    PowerUpsDataVariable_Configurable powerUps;
    CallToActionDataVariable_Configurable callToAction;
    Configurable<PowerUpPackData> shufflePack;
    Configurable<DailyChallengeRecord> dailyChallenge;
    BoolVariable_Configurable qaDevice;
    Configurable<PackDataWithNoAds> removeAdsPack;
    Configurable<StarterPackData> starterPack;
};

// Results are thrown away because only the calls matter: each lookup has to cope with whatever the
// loaded text put into the records. The random source is used only to pick tile sets.
void UseRecords(const Records& r, IRandom& random) {
    // Covers the ends of the int range, the values around zero, and some ordinary levels, so that
    // level arithmetic and range searches meet their extremes.
    const int levels[] = {INT_MIN, -1, 0, 1, 2, 3, 17, 250, INT_MAX};
    const LevelsProgressionData& progression = r.levelsProgression.Value();
    for (int level : levels) {
        // A null result means there is no entry for this level. The entry's difficulty, type and
        // scheme are free text from the configuration, and the scheme comes from another key, so
        // it may name one that does not exist.
        if (const ProgressionData* entry = progression.GetProgressionData(level)) {
            GameData::ParseLevelDifficulty(entry->difficulty);
            GameData::ParseLevelType(entry->type);
            r.tilesSchemes.Value().GetTilesInScheme(entry->tile_scheme);
        }
        // Outside the null check, as collection names come from their own record and are looked up
        // even for a level without a progression entry.
        r.collectionsProgression.Value().GetTilesCollectionName(level);
    }
    // Looks each variation up by its own id. When two variations share an id, the one found need
    // not be the one being visited.
    for (const LevelsProgressionData& variation : r.variations.Value().data) {
        if (const LevelsProgressionData* found = r.variations.Value().GetData(variation.variation_id)) {
            for (int level : levels)
                found->GetProgressionData(level);
        }
    }
    // Also reaches the schemes that no progression entry above refers to.
    for (const TilesSchemes::Data& scheme : r.tilesSchemes.Value().schemes)
        r.tilesSchemes.Value().GetTilesInScheme(scheme.id);
    const TilesCollectionsDefinition& collections = r.collections.Value();
    for (const TilesCollectionsDefinition::Collection& c : collections.definitions) {
        // Runs over the enum as integers, with both ends included, so it relies on the values from
        // Dot to Season being consecutive.
        for (int type = static_cast<int>(TileType::Dot); type <= static_cast<int>(TileType::Season); ++type)
            collections.GetTileSet(c.tiles_collection_name, static_cast<TileType>(type), random);
        // The ids the collection reports as used are fed back with the same collection name, so
        // the two lookups are checked against each other's data.
        for (const std::string& id : collections.GetUsedTileSetsIds(c.tiles_collection_name))
            collections.GetLimitsPercent(c.tiles_collection_name, id);
    }
    // A power-up may have no entry in the loaded record; Get then returns an empty optional and
    // the power-up is skipped.
    for (PowerUps p : AllPowerUps) {
        if (std::optional<PowerUpData> entry = r.powerUps.Value().Get(p)) {
            entry->IsBomb();
            entry->CountersByAd();
        }
    }
    GameData::ParseLevelDifficulty(r.dailyChallenge.Value().difficulty);
    for (const char* placement : {"level_start", "level_restart", "level_end"})
        InterstitialPlacementsData::Lists(r.interstitials.Value().Progression, placement);
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

// Everything is built anew for each input, so nothing carries over from one run to the next. The
// declaration order matters: locals are destroyed in reverse, so the records go before the system,
// service and dispatcher they were built on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Grow(fuzz::AsText(data, size));
    // The text's reading as the values of a fetched file, and of each of its members as
    // the value of a "<key>.json" file.
    if (std::optional<RemoteConfigValues> values = ParseRemoteConfigValues(text)) {
        for (const auto& [key, value] : *values)
            RemoteConfigValueText(value);
    }
    // Tried even when the text did not parse as a set of values, since a single-value file may
    // hold any text.
    RemoteConfigValueText(text);

    Dispatcher dispatcher;
    FakeClock clock;
    FrameUpdaters frameUpdaters;
    MemoryPreferencesStore store;
    // Stored before the service is constructed, so the cached text is in place whenever the
    // service reads it.
    store.SetString(RemoteConfigService::kCacheKey, text);
    RemoteConfigService::Options options;
    // A plain pointer to the local store; moving the options copies only the pointer, so the store
    // is declared before the service to outlive it.
    options.cache = &store;
    RemoteConfigService service(dispatcher, std::move(options));
    RemoteConfigSystem system(service, clock, frameUpdaters);
    Records records(dispatcher, system);
    records.Enable();
    system.Initialize();
    dispatcher.Drain();
    // A second pass delivers anything the first one left queued.
    dispatcher.Drain();
    // Runs after the start-up values have been delivered, and is drained in turn, so UseRecords
    // sees the records as they stand after attribution.
    system.ResyncForFinalAttribution();
    dispatcher.Drain();

    // Seeded from the text, so the same input draws the same numbers and a failure can be
    // repeated.
    DefaultRandom random(fuzz::SeedOf(text));
    UseRecords(records, random);
    return 0;
}
