/*
 * Supplies a small two-script game and the steps that drive it for the save tests. main sets V001
 * to 7, fills string slot 3 and the title, and shows a first page. It then calls sub, which sets
 * S050 and shows two pages before returning to main for two more. startSavesGame registers the
 * scripts and pins the save clock. nextPage then moves on one click wait at a time, so the rig
 * must already stand at a click wait.
 */
#pragma once
// A small game for the save tests: a main script that calls a second one,
// pages to click through, and the helpers to step it.

#include "script/script_rig.h"

namespace veskar::test {

inline constexpr std::string_view kSavesMain = "!V001=7\n"
                                               "*string 3 Mina\n"
                                               "*title Chapter 1\n"
                                               "*bg S800\n"
                                               ">Mina\n"
                                               "first line\n"
                                               "\\\n"
                                               "*call sub\n"
                                               "!V002=V001*2\n"
                                               "back in main [?V002]\n"
                                               "\\\n"
                                               "last page\n"
                                               "\\\n";
inline constexpr std::string_view kSavesSub = "!S050=3\n"
                                              "in sub\n"
                                              "\\\n"
                                              "more [$3]\n"
                                              "\\\n"
                                              "*end\n";

inline Engine& startSavesGame(ScriptRig& rig) {
    rig.script("main", kSavesMain).script("sub", kSavesSub).script("STITLE", "title screen\n\\\n");
    auto& engine = rig.start();
    engine.settings.Delay = 1;
    // tm_year counts from 1900 and tm_mon from 0. A fixed time makes every header date and list
    // row the same on each run.
    std::tm fixed{};
    fixed.tm_year = 126;
    fixed.tm_mon = 11;
    fixed.tm_mday = 10;
    fixed.tm_hour = 9;
    engine.saves.now = [fixed] { return fixed; };
    return engine;
}

inline void nextPage(ScriptRig& rig) {
    // Both the interpreter's wait and the run's wait kind are cleared before stepping to the next
    // page end.
    rig.engine().interp.releaseClickWait();
    rig.run().ClickWaitKind = 0;
    rig.stepUntilClickWait();
}

} // namespace veskar::test
