/*
 * Clears the variable banks, either all of them at start-up or the game's own state for gameinit,
 * and passes expression problems on to the diagnostics.
 */
#include "script/variables.h"

#include "core/diagnostics.h"

namespace veskar {

void Variables::clearAll() {
    ints.fill(0);
    F.clearAll();
    E.clearAll();
    T.clearAll();
    gallery.clearAll();
    recollection.clearAll();
    readMarks.clearAll();
}

void Variables::clearV() {
    // Goes through V(), so each i lands at ints[kVBase + i].
    for (int i = 0; i < 1000; ++i)
        V(i) = 0;
}

void Variables::clearGameState() {
    F.clearAll();
    T.clearAll();
    clearV();
}

void Variables::report(std::string_view message, std::string_view text, std::string_view engineWords) const {
    diagnostics_.scriptProblem(message, text, engineWords);
}

} // namespace veskar
