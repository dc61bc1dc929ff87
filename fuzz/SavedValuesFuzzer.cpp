// Saved variables as the storage system reads them back from the preferences store: the
// first byte picks the kind, the rest is the stored text. Each variable then writes its
// value again, and that text must read back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config/ItemEntryArray.h"
#include "app/core/FrameUpdaters.h"
#include "app/variables/DictionaryVariable.h"
#include "app/variables/ProcessesVariable.h"
#include "app/variables/RecordVariable.h"
#include "app/variables/TimeUpdater.h"
#include "app/variables/TimerWithOffsetVariable.h"
#include "app/variables/ValueVariables.h"
#include "base/Clock.h"
#include "base/Dispatcher.h"
#include "fuzz/FuzzCommon.h"
#include "gameplay/shell/AttributionData.h"

using namespace mahjong;

namespace {

// Loads the text, then checks that what the variable saves reads back as itself.
template <class Variable, class... Extra>
Variable& LoadAndRewrite(Variable& variable, const std::string& text) {
    // The input text is not itself compared, because it may be malformed or written differently
    // from what the variable saves. The check starts from the variable's own output.
    variable.Serialized_Load(text);
    // Marked dirty before both saves, so the two texts are produced under the same conditions.
    variable.SetDirty();
    const std::string saved = variable.Serialized_Save();
    variable.DisplayValue();
    variable.Serialized_Load(saved);
    variable.SetDirty();
    // Compares saved texts rather than values, so the template works for every kind of variable
    // without needing an equality operator.
    if (variable.Serialized_Save() != saved) {
        std::fprintf(stderr, "saved text of %s does not read back: %s\n", variable.Key().c_str(),
                     saved.c_str());
        // Aborting makes the fuzzer report the input as a crash and keep it.
        std::abort();
    }
    // Returned so a caller can go on with the reloaded value, as the date case does.
    return variable;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no kind to pick, and data[0] and size - 1 below would be out
    // of range.
    if (size == 0) return 0;
    const std::string text = fuzz::Grow(fuzz::AsText(data + 1, size - 1));
    Dispatcher dispatcher;
    FakeClock clock;
    FrameUpdaters frameUpdaters;
    // The divisor must equal the number of cases. A first byte of 14 gives 14 % 11 = 3, the date
    // variable. Changing the divisor or the order gives existing inputs another meaning.
    switch (data[0] % 11) {
        case 0: {
            BoolVariable v(dispatcher, "PlayerData_Sounds", true);
            LoadAndRewrite(v, text);
            break;
        }
        case 1: {
            IntVariable v(dispatcher, "PlayerData_PlayerLevel", 0);
            LoadAndRewrite(v, text);
            break;
        }
        case 2: {
            StringVariable v(dispatcher, "PlayerData_LastVersion");
            LoadAndRewrite(v, text);
            break;
        }
        case 3: {
            DateTimeVariable v(dispatcher, "PlayerData_LastSessionDate");
            const DateTime t = LoadAndRewrite(v, text).Value();
            // The volatile sink keeps the compiler from dropping the calendar calculations, whose
            // result is otherwise unused.
            volatile int sink = t.Year() + t.Month() + t.Day() + t.Hour() + t.Minute() + t.Second();
            (void)sink;
            break;
        }
        case 4: {
            LanguageVariable v(dispatcher, "PlayerData_Language");
            LoadAndRewrite(v, text);
            break;
        }
        case 5: {
            ListVariable_String v(dispatcher, "PlayerData_ShownTutorials");
            LoadAndRewrite(v, text);
            v.Contains("effect_tiles");
            // The loaded list may already contain this entry, so both the new and the duplicate
            // case occur.
            v.AddUnique("effect_tiles");
            break;
        }
        case 6: {
            DictionaryVariable_LongInt v(dispatcher, "PlayerData_Offers");
            LoadAndRewrite(v, text);
            v.Get(0);
            break;
        }
        case 7: {
            ProcessesVariable v(dispatcher, "Processes");
            LoadAndRewrite(v, text);
            for (const auto& [name, entries] : v.processes())
                v.Count(name);
            v.AddProcess("blocker", 2);
            // Passes a larger number than the AddProcess call before it, to try a removal that
            // goes beyond what was just added.
            v.RemoveProcess("blocker", 3);
            if (!v.processes().empty()) v.RemoveProcess(v.processes().begin()->first);
            v.Clear();
            break;
        }
        case 8: {
            // Declared before the timer that is built on it, so it is destroyed after the timer.
            TimeUpdater updater(clock, frameUpdaters);
            TimerWithOffsetVariable v(dispatcher, updater, clock, "PlayerData_WisdomChallengeTimer");
            LoadAndRewrite(v, text);
            v.Now();
            v.GetRemainingTime();
            v.Start();
            // The clock moves by the same 1.5 that the frame tick reports, so the running timer
            // sees both sources of time agree.
            clock.Advance(1.5);
            frameUpdaters.Tick(1.5);
            v.Stop();
            break;
        }
        case 9: {
            RecordVariable<ItemEntryArray> v(dispatcher, "PlayerData_PendingReward");
            LoadAndRewrite(v, text);
            break;
        }
        case 10: {
            AttributionDataVariable v(dispatcher, "PlayerData_Attribution");
            LoadAndRewrite(v, text);
            break;
        }
    }
    // The chosen variable has already left its scope, so whatever is still queued is delivered
    // after its destruction.
    dispatcher.Drain();
    return 0;
}
