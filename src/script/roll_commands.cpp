// The closing sequences' commands.

#include "script/commands.h"
#include "shell/engine.h"

namespace veskar {

Flow Commands::roll(const CommandCall& call) {
    engine_.input.StopSkipAndAuto(true);
    engine_.rolls.RunRollSequence(call.args);
    return Flow::EndStep;
}

Flow Commands::sroll(const CommandCall&) {
    engine_.rolls.StaffScroll();
    return Flow::EndStep;
}

Flow Commands::special(const CommandCall& call) {
    if (effectCut()) return Flow::EndStep;
    engine_.rolls.RunSpecial(call.args);
    // Closing the window during the end roll ends it; the question comes now.
    return afterInterruptibleEffect(Flow::EndStep);
}

} // namespace veskar
