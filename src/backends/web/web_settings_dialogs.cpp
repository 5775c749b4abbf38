/*
 * Describes the configuration dialog and the name entry to the page as JSON, and drives both from
 * the channel's events. describeConfigDialog combines the control list from configControls, the
 * fixed texts, the font list and the current values. describeConfigValues alone is resent whenever
 * values change on the engine's side. Setting changes go to the controller as each event arrives,
 * so closing the dialog leaves nothing to apply. The name dialog stays open until the controller
 * accepts both names or the player closes it, and each refusal is sent back to the page.
 */
#include "backends/web/web_settings_dialogs.h"

#include <string>

#include "core/sjis.h"
#include "core/version.h"
#include "shell/config_controls.h"

namespace veskar {

namespace {

std::string quoted(std::string_view utf8) { return jsonString(utf8); }
std::string quotedCp932(const std::string& bytes) { return jsonString(cp932ToUtf8(bytes)); }

// Names the control kind the page draws; a value outside the switch is sent as a check box.
std::string kindName(ConfigControlKind kind) {
    switch (kind) {
    case ConfigControlKind::Choice:
        return "choice";
    case ConfigControlKind::CheckBox:
        return "check";
    case ConfigControlKind::Volume:
        return "volume";
    case ConfigControlKind::Number:
        return "number";
    case ConfigControlKind::ColourLevel:
        return "colour";
    case ConfigControlKind::Speed:
        return "speed";
    }
    return "check";
}

// Items are joined with a comma only once the list holds more than its opening bracket; for
// example, items A and B give ["A","B"].
std::string controlJson(const ConfigControl& c, const ConfigDialogController& controller) {
    std::string items = "[";
    for (std::string_view item : c.items)
        items += (items.size() > 1 ? "," : "") + quoted(item);
    items += "]";
    // Kept for the full-screen text layout, not offered to the player; the
    // in-game screen switch only where the game offers it.
    const bool hidden = c.setting == ConfigSetting::TXBG_A2 ||
                        (c.setting == ConfigSetting::CONFIG_MODE && !controller.offersSimpleScreenSwitch());
    return "{\"setting\":" + std::to_string(static_cast<int>(c.setting)) + ",\"name\":" + quoted(c.name) +
           ",\"tab\":" + std::to_string(static_cast<int>(c.tab)) + ",\"kind\":\"" + kindName(c.kind) +
           "\",\"caption\":" + quoted(c.caption) + ",\"items\":" + items +
           ",\"minimum\":" + std::to_string(c.minimum) + ",\"maximum\":" + std::to_string(c.maximum) +
           ",\"group\":" + quoted(c.group) + ",\"fastestFirst\":" + (c.fastestFirst ? "true" : "false") +
           ",\"hidden\":" + (hidden ? "true" : "false") + "}";
}

// When the current face is not among the preferred ones, it is inserted right after the bracket:
// current C with preferred A and B gives ["C","A","B"], and with none preferred gives just ["C"].
std::string fontsJson(const ConfigDialogController& controller) {
    // The game's own faces first; the page has no others to offer.
    std::string list = "[";
    const std::string current = cp932ToUtf8(controller.fontName());
    bool listed = false;
    for (const std::string& face : controller.preferredFonts()) {
        const std::string name = cp932ToUtf8(face);
        listed = listed || name == current;
        list += (list.size() > 1 ? "," : "") + quoted(name);
    }
    if (!listed) list.insert(1, quoted(current) + (list.size() > 1 ? "," : ""));
    return list + "]";
}

} // namespace

// The keys are the settings' numbers written as strings, for example {"3":1}, because JSON object
// keys must be strings. They are the same numbers the controls carry in their "setting" field.
std::string describeConfigValues(const ConfigDialogController& controller) {
    std::string values = "{";
    for (const ConfigControl& c : configControls())
        values += (values.size() > 1 ? "," : "") + std::string("\"") +
                  std::to_string(static_cast<int>(c.setting)) +
                  "\":" + std::to_string(controller.value(c.setting));
    values += "}";
    return "{\"values\":" + values + ",\"font\":" + quotedCp932(controller.fontName()) + "}";
}

std::string describeConfigDialog(const ConfigDialogController& controller) {
    std::string controls = "[";
    for (const ConfigControl& c : configControls())
        controls += (controls.size() > 1 ? "," : "") + controlJson(c, controller);
    controls += "]";
    using namespace config_text;
    const std::string texts =
        "{\"caption\":" + quoted(kCaption) + ",\"tabs\":[" + quoted(kSystemTab) + "," + quoted(kSoundTab) +
        "," + quoted(kTextTab) + "," + quoted(kAnswersTab) + "],\"noticeTab\":" + quoted(kNoticeTab) +
        ",\"notice\":" + quoted(versionLine("Veskar") + "\n\n" + std::string(kVorbisNotice)) +
        ",\"fontList\":" + quoted(kFontList) + ",\"windowGroup\":" + quoted(kWindowGroup) +
        ",\"defaultButton\":" + quoted(kDefaultButton) + ",\"voiceButton\":" + quoted(kVoiceButton) +
        ",\"closeButton\":" + quoted(kCloseButton) + ",\"slow\":" + quoted(kSlow) +
        ",\"fast\":" + quoted(kFast) + ",\"textNote\":" + quoted(kTextNote) + "}";
    const std::string values = describeConfigValues(controller);
    // values is an object {"values":…,"font":…}: its members join the description.
    return "{\"kind\":\"config\",\"texts\":" + texts + ",\"controls\":" + controls +
           ",\"fonts\":" + fontsJson(controller) + "," + values.substr(1);
}

void WebSettingsDialogs::showConfigDialog(ConfigDialogController& controller) {
    channel_.open(describeConfigDialog(controller));
    for (;;) {
        const DialogEvent event = channel_.next();
        switch (event.kind) {
        case DialogEventKind::Change:
            // Numbers outside the settings' range are dropped, and the value is clamped to its
            // control's limits before the controller sees it.
            if (event.number >= 0 && event.number < kConfigSettingCount) {
                const auto setting = static_cast<ConfigSetting>(event.number);
                controller.change(setting, clampToControl(configControl(setting), event.value));
            }
            break;
        case DialogEventKind::Font:
            // A face whose name the settings cannot hold is not taken.
            if (auto bytes = utf8ToCp932(event.text)) controller.changeFont(*bytes);
            break;
        case DialogEventKind::Default:
            // Restoring the window colour changes values the page shows, so the current values are
            // resent.
            controller.restoreWindowColour();
            channel_.update(describeConfigValues(controller));
            break;
        case DialogEventKind::Voice:
            controller.playVoiceSample();
            break;
        case DialogEventKind::Close:
        // Both events end the dialog the same way; changes have already gone to the controller, so
        // there is nothing to keep or undo here.
        case DialogEventKind::Accept:
            channel_.close();
            return;
        default:
            break;
        }
    }
}

void WebSettingsDialogs::showNameDialog(NameEntryController& controller) {
    channel_.open("{\"kind\":\"name\",\"family\":" + quotedCp932(controller.familyName()) +
                  ",\"given\":" + quotedCp932(controller.givenName()) +
                  ",\"defaultFamily\":" + quotedCp932(controller.defaultFamilyName()) +
                  ",\"defaultGiven\":" + quotedCp932(controller.defaultGivenName()) + "}");
    for (;;) {
        const DialogEvent event = channel_.next();
        if (event.kind == DialogEventKind::Close) break;
        if (event.kind != DialogEventKind::Accept) continue;
        // A character CP932 cannot hold makes the field's name invalid as a
        // whole; nothing is cut.
        const auto family = utf8ToCp932(event.text);
        const auto given = utf8ToCp932(event.text2);
        const auto outcome =
            controller.confirm(family ? *family : std::string(), given ? *given : std::string());
        if (outcome.accepted) break;
        // Separates a refusal caused by the failed conversion, which gets a fixed message, from
        // one the controller explains in outcome.reason. Any refusedField other than 0 counts as
        // the second field.
        const bool unencodable = outcome.refusedField == 0 ? !family : !given;
        const std::string why = unencodable ? "使えない文字が含まれています。全角文字で入力してください。"
                                            : cp932ToUtf8(outcome.reason);
        // Sends the page which field was refused, the text the controller restores into it, and
        // the message prefixed with that field's label; the loop then waits for the next Accept.
        channel_.update("{\"refusedField\":" + std::to_string(outcome.refusedField == 0 ? 0 : 1) +
                        ",\"restoredText\":" + quotedCp932(outcome.restoredText) + ",\"message\":" +
                        quoted((outcome.refusedField == 0 ? "姓" : "名") + std::string("：") + why) + "}");
    }
    channel_.close();
}

} // namespace veskar
