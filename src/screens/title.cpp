// The way back to the title screen: the play state is reset and the title
// script "STITLE" takes over.

#include "screens/screens.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

void Screens::returnToTitle() {
    auto& run = engine_.run;
    auto& vars = engine_.vars;
    engine_.bgAnim.reset();
    vars.S(reg::kMapOverlay) = 0;
    engine_.music.PlayMusicNumber(0);
    engine_.sound.StopVoice();
    engine_.sound.seoff();
    vars.S(reg::kOverlayShown) = 0;
    engine_.map.releaseMapPictures();
    // A replayed scene and the recollection menu end here too. The menus
    // follow: their scene-replay items show only while a replay runs.
    engine_.recollection.reset();
    run.ReplayOrigin = replay_origin::kPlay;
    engine_.input.UpdateCommandAvailability();

    run.ConfirmKind = 0;
    if (run.ChoiceMode == choice_mode::kWindow) engine_.choices.restoreChoiceScreen();
    engine_.choices.clear();
    engine_.window.CloseMessageWindow();
    // The title's text starts in white, not in the last speaker's colour.
    engine_.glyphs.resetTextColour();

    auto& st = engine_.interp.state();
    st.callDepth = 0;
    st.currentScript = "STITLE";
    engine_.interp.loadMainScript("STITLE");

    run.ChoiceMode = 0;
    run.ClickWaitKind = 0;
    run.ScreenMode = 0;
    run.UnsavedPlay = false; // the title has nothing a load could lose
}

} // namespace veskar
