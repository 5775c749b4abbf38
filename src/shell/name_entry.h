#pragma once
// Name entry: the dialog `setname` opens for the hero's family and given
// name. The names live in the settings (PlayerName, PlayerName2) and in
// string slots 0 and 1, from where the story text takes them.

#include <string>
#include <string_view>

#include "platform/settings_dialogs.h"

namespace veskar {

class Engine;

// A name the dialog accepts: 1 to 4 full-width characters, that is 2 to 8
// bytes, each pair a CP932 two-byte character.
bool validPlayerName(std::string_view sjis);

// What the dialog works on while it is open.
class NameEntry : public NameEntryController {
public:
    explicit NameEntry(Engine& engine) : engine_(engine) {}

    // Shows the dialog modally; returns when it has closed.
    void run();

    std::string familyName() const override;
    std::string givenName() const override;
    std::string defaultFamilyName() const override;
    std::string defaultGivenName() const override;
    Outcome confirm(const std::string& family, const std::string& given) override;

private:
    Engine& engine_;
};

} // namespace veskar
