/*
 * Ties six remotely configured records to their keys and their JSON content defaults. Construction
 * reads the default files, so the content root must be usable by then; a file that is absent is
 * logged and its record starts from plain defaults. Enable is a separate step that switches on the
 * variables.
 */
#include "levels/LevelsRecords.h"

namespace mahjong {

// One key names both the variable and its default: levels_progression reads
// config/levels_progression.json. Members are initialised in the header's order, so keep this list
// in that order.
LevelsRecords::LevelsRecords(Dispatcher& dispatcher, RemoteConfigSystem& system, const ContentFiles& content)
    : levelsProgression(
          dispatcher, system, LevelsConfigKeys::LevelsProgression,
          ReadContentDefault<LevelsProgressionData>(content, LevelsConfigKeys::LevelsProgression)),
      levelsProgressionVariations(dispatcher, system, LevelsConfigKeys::LevelsProgressionVariations,
                                  ReadContentDefault<LevelsProgressionVariationsData>(
                                      content, LevelsConfigKeys::LevelsProgressionVariations)),
      effectTilesParameters(
          dispatcher, system, LevelsConfigKeys::EffectTilesParameters,
          ReadContentDefault<EffectTilesParameters>(content, LevelsConfigKeys::EffectTilesParameters)),
      tilesSchemes(dispatcher, system, LevelsConfigKeys::TilesSchemes,
                   ReadContentDefault<TilesSchemes>(content, LevelsConfigKeys::TilesSchemes)),
      tilesCollectionsDefinition(dispatcher, system, LevelsConfigKeys::TilesCollectionsDefinition,
                                 ReadContentDefault<TilesCollectionsDefinition>(
                                     content, LevelsConfigKeys::TilesCollectionsDefinition)),
      tilesCollectionsProgression(dispatcher, system, LevelsConfigKeys::TilesCollectionsProgression,
                                  ReadContentDefault<TilesCollectionsProgression>(
                                      content, LevelsConfigKeys::TilesCollectionsProgression)) {}

// A record added to the class needs a line here too.
void LevelsRecords::Enable() {
    levelsProgression.Enable();
    levelsProgressionVariations.Enable();
    effectTilesParameters.Enable();
    tilesSchemes.Enable();
    tilesCollectionsDefinition.Enable();
    tilesCollectionsProgression.Enable();
}

}  // namespace mahjong
