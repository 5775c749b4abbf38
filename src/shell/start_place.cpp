// Starting a game somewhere else than the top of `main`, and telling where it
// stands: the two ends of vsktool play's restart after an edit.

#include "core/files.h"
#include "core/sjis.h"
#include "shell/engine.h"

namespace veskar {

// options.startAt is "script" or "script:label". For "intro:scene2", the script "intro" is loaded
// and then the label "scene2" is jumped to. A name that fails conversion to CP932, is empty, or
// does not load is reported, and play falls back to main.
void Engine::goToStartPlace() {
    const std::string_view place = options.startAt;
    const auto colon = place.find(':');
    const auto script = utf8ToCp932(place.substr(0, colon));
    if (!script || script->empty() || !interp.loadMainScript(*script)) {
        diagnostics.report("the start place '" + std::string(place) + "' names no script; starting at main");
        interp.loadMainScript("main");
        return;
    }
    // currentScript is only changed once the load has succeeded, so a failed start place leaves
    // main recorded.
    interp.state().currentScript = *script;
    // Without a colon, play starts at the top of the named script.
    if (colon == std::string_view::npos) return;
    const auto label = utf8ToCp932(place.substr(colon + 1));
    // An unknown label keeps the script loaded and starts at its top; only the report differs.
    if (!label || !interp.gotoLabel(*label))
        diagnostics.report("the start place '" + std::string(place) +
                           "' names no label; starting at the top of " + std::string(place.substr(0, colon)));
}

// The file is written only when the standing place changes, and an empty place is skipped. The
// file holds that one place plus a newline. reportedPosition_ is updated before writing, so a
// failed write is not retried until the place changes again.
void Engine::reportPosition() {
    const std::string place = interp.standingPlace();
    if (place.empty() || place == reportedPosition_) return;
    reportedPosition_ = place;
    const std::string line = place + "\n";
    auto written = writeFileAtomically(
        *options.positionFile,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    if (!written) diagnostics.report("cannot keep the position: " + written.error());
}

} // namespace veskar
