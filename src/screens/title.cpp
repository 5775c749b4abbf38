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
    // PENDING(map): map navigation ends here.
    // PENDING(input): the scene-replay menu items are hidden and the save and
    // load items enabled here.

    run.ConfirmKind = 0;
    // PENDING(choices): a choice shown in the window is taken off the screen here.
    run.ChoiceMode = 0;
    engine_.window.CloseMessageWindow();

    auto& st = engine_.interp.state();
    st.callDepth = 0;
    st.currentScript = "STITLE";
    engine_.interp.loadMainScript("STITLE");

    run.ChoiceMode = 0;
    run.ClickWaitKind = 0;
    run.ScreenMode = 0;
}

} // namespace veskar
