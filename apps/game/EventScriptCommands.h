#pragma once
// Script commands about time and what the game reported:
//   advance-clock SECONDS          the clock jumps; what expires fires on the next frame
//   expect-event NAME [P=V ...]    the event log holds such an event from this run
//   dump-state KEY PATH            the saved text of one variable, written to PATH
//   notifications granted|refused  the player's answer to the notification permission
#include <functional>
#include <optional>
#include <string>

#include "engine/ScriptRunner.h"
#include "services/eventlog/EventLog.h"
#include "services/notifications/LocalNotificationService.h"

namespace mahjong {

class Engine;

// The saved text of the variable with that key; null when there is none.
using SavedTextLookup = std::function<std::optional<std::string>(const std::string& key)>;

void AddEventScriptCommands(ScriptRunner& runner, Engine& engine, const EventLog& events,
                            SavedTextLookup savedText, LocalNotificationService& notifications);

// The check behind expect-event: empty when `events` holds an event of that name whose
// parameters have those values (as text), else what was found that comes closest.
std::string MissingEvent(const std::vector<EventRecord>& events, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace mahjong
