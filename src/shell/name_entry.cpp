/*
 * Checks and stores the hero's family and given names for the name dialog. NameEntry is the
 * dialog's controller: run opens the dialog, the getters give it the names now in string slots 0
 * and 1 and the game's defaults, and confirm checks both names in order. Each name that passes
 * goes into the settings and its slot at once, but the settings section is written only when both
 * pass.
 */
#include "shell/name_entry.h"

#include "core/sjis.h"
#include "platform/settings_dialogs.h"
#include "shell/engine.h"

namespace veskar {

// Only the even-offset bytes are checked as lead bytes, so 6 bytes with lead bytes at 0, 2 and 4
// pass, while 7 bytes or 10 bytes fail on size alone.
bool validPlayerName(std::string_view sjis) {
    if (sjis.size() < 2 || sjis.size() > 8 || sjis.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < sjis.size(); i += 2)
        if (!isLeadByte(static_cast<unsigned char>(sjis[i]))) return false;
    return true;
}

void NameEntry::run() {
    // Without a dialogs provider nothing is shown and the names stay as they are.
    if (engine_.dialogs) engine_.dialogs->showNameDialog(*this);
}

std::string NameEntry::familyName() const { return engine_.interp.stringSlot(0); }
std::string NameEntry::givenName() const { return engine_.interp.stringSlot(1); }
std::string NameEntry::defaultFamilyName() const { return engine_.definition.DEFAULT_NAME; }
std::string NameEntry::defaultGivenName() const { return engine_.definition.DEFAULT_NAME2; }

NameEntryController::Outcome NameEntry::confirm(const std::string& family, const std::string& given) {
    // The refused field goes back with that slot's current text, for the dialog to put back in
    // place of what was typed.
    const auto refuse = [&](int field) {
        Outcome out;
        out.refusedField = field;
        out.restoredText = engine_.interp.stringSlot(field);
        out.reason = sjisText("全角１～４文字で入力してください。");
        return out;
    };
    if (!validPlayerName(family)) return refuse(0);
    // The family name counts from here, even if the given name is refused;
    // the store keeps the old names until both are taken.
    engine_.settings.PlayerName = family;
    engine_.interp.setStringSlot(0, family);
    if (!validPlayerName(given)) return refuse(1);
    engine_.settings.PlayerName2 = given;
    engine_.interp.setStringSlot(1, given);
    engine_.settingsSection->WriteSetting("PlayerName", family);
    engine_.settingsSection->WriteSetting("PlayerName2", given);
    Outcome out;
    out.accepted = true;
    return out;
}

} // namespace veskar
