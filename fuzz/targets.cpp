/*
 * Lists each fuzz target by the name that selects it, paired with its entry function.
 */
#include "fuzz_targets.h"

namespace veskar::fuzz {

std::span<const Target> targets() {
    // A static constexpr array of 23 rows, so the span returned below refers to storage that lasts
    // the whole program. Adding a target means adding a row here.
    static constexpr Target kTargets[] = {
        {"archive_index", archiveIndex},
        {"packed_picture", packedPicture},
        {"jpeg", jpegPicture},
        {"bmp", bmpPicture},
        {"expression", expression},
        {"definition", gameDefinition},
        {"sprset", spriteSets},
        {"assignment_condition", assignmentsAndConditions},
        {"script", scriptRun},
        {"effect", effectDefinition},
        {"effect_args", effectArguments},
        {"animation", animationEntry},
        {"choices", choices},
        {"slot_file", slotFile},
        {"mapctrl", mapDefinition},
        {"seltree", selectionTree},
        {"roll", rollDefinitions},
        {"flashbak", recollectionDefinition},
        {"kaiso", recordSlotsFile},
        {"view", viewDefinition},
        {"script_source", scriptSource},
        {"movie", moviePlayer},
        {"sound", soundEntry},
    };
    return kTargets;
}

} // namespace veskar::fuzz
