/*
 * Plays the configuration and name dialogs without a window, using answers given up front, and
 * logs each dialog and each step to a stream, stderr unless one was given. Each time a dialog is
 * shown, it consumes answers in order from its own list. The config dialog uses one answer per
 * showing and replays its steps against the controller. The name dialog keeps taking answers until
 * one is accepted or it is told to close.
 */
#include "backends/headless/headless_dialogs.h"

#include <iostream>

#include "core/sjis.h"
#include "shell/config_controls.h"

namespace veskar {

HeadlessDialogs::HeadlessDialogs(std::vector<ConfigDialogAnswer> configAnswers,
                                 std::vector<NameDialogAnswer> nameAnswers, std::ostream* out)
    : configAnswers_(std::move(configAnswers)), nameAnswers_(std::move(nameAnswers)), out_(out) {}

std::ostream& HeadlessDialogs::out() { return out_ ? *out_ : std::cerr; }

void HeadlessDialogs::showConfigDialog(ConfigDialogController& c) {
    ++configShown_;
    std::ostream& o = out();
    o << "veskar: dialog [" << config_text::kCaption << "]";
    for (const ConfigControl& control : configControls()) {
        // The CONFIG_MODE control is listed only when the controller offers the simple screen
        // switch, as the visible dialog would show it.
        if (control.setting == ConfigSetting::CONFIG_MODE && !c.offersSimpleScreenSwitch()) continue;
        o << ' ' << control.name << '=' << c.value(control.setting);
    }
    o << " FontName=\"" << cp932ToUtf8(c.fontName()) << "\"\n";
    // Once the scripted answers are used up, every further showing closes at once with no change.
    if (nextConfig_ >= configAnswers_.size()) {
        o << "veskar: dialog [" << config_text::kCaption << "] closed unchanged\n";
        return;
    }
    using Kind = ConfigDialogAnswer::Step::Kind;
    // nextConfig_ advances before the steps run, so this answer is never replayed even if a step
    // is skipped.
    for (const auto& step : configAnswers_[nextConfig_++].steps) {
        o << "veskar: dialog [" << config_text::kCaption << "] ";
        switch (step.kind) {
        case Kind::Change: {
            const ConfigControl* control = findConfigControl(step.name);
            if (!control) break; // the parser let only known names through
            // The logged value is read back from the controller after the change, so the log shows
            // what the controller kept rather than what was asked.
            c.change(control->setting, step.value);
            o << control->name << " -> " << c.value(control->setting) << '\n';
            break;
        }
        case Kind::Font: {
            auto face = utf8ToCp932(step.text);
            // Text that cannot be encoded as CP932 is logged and skipped, leaving the font
            // unchanged.
            if (!face) {
                o << "FontName \"" << step.text << "\" cannot be a face name: " << face.error().message
                  << '\n';
                break;
            }
            c.changeFont(*face);
            o << "FontName -> \"" << cp932ToUtf8(c.fontName()) << "\"\n";
            break;
        }
        case Kind::Default:
            // Only the four window-colour values are reset by this button, so only those are
            // logged.
            c.restoreWindowColour();
            o << config_text::kDefaultButton << " -> TXBG_R=" << c.value(ConfigSetting::TXBG_R)
              << " TXBG_G=" << c.value(ConfigSetting::TXBG_G) << " TXBG_B=" << c.value(ConfigSetting::TXBG_B)
              << " TXBG_A=" << c.value(ConfigSetting::TXBG_A) << '\n';
            break;
        case Kind::Voice:
            c.playVoiceSample();
            o << config_text::kVoiceButton << '\n';
            break;
        }
    }
    o << "veskar: dialog [" << config_text::kCaption << "] " << config_text::kCloseButton << '\n';
}

void HeadlessDialogs::showNameDialog(NameEntryController& c) {
    ++nameShown_;
    std::ostream& o = out();
    const std::string caption = "veskar: dialog [名前の変更] ";
    o << caption << "姓=" << cp932ToUtf8(c.familyName()) << " 名=" << cp932ToUtf8(c.givenName()) << '\n';
    // A refused answer leaves the dialog open for the next one.
    while (nextName_ < nameAnswers_.size()) {
        // Each answer is consumed whether it is accepted or refused, so a refused answer is
        // followed by the next one in the list.
        const NameDialogAnswer& answer = nameAnswers_[nextName_++];
        std::string family, given;
        switch (answer.kind) {
        case NameDialogAnswer::Kind::Close:
            o << caption << "closed\n";
            return;
        case NameDialogAnswer::Kind::Default:
            family = c.defaultFamilyName();
            given = c.defaultGivenName();
            o << caption << "デフォルト\n";
            break;
        case NameDialogAnswer::Kind::Names: {
            // A name CP932 cannot hold reaches the check as an empty field.
            auto f = utf8ToCp932(answer.family);
            auto g = utf8ToCp932(answer.given);
            family = f ? *f : std::string();
            given = g ? *g : std::string();
            break;
        }
        }
        o << caption << "ＯＫ 姓=" << cp932ToUtf8(family) << " 名=" << cp932ToUtf8(given);
        // The controller decides acceptance; on refusal it reports which field (0 for the family
        // name) and the text it put back.
        const auto outcome = c.confirm(family, given);
        if (outcome.accepted) {
            o << " -> accepted\n";
            return;
        }
        o << " -> " << (outcome.refusedField == 0 ? "姓" : "名") << " refused ("
          << cp932ToUtf8(outcome.reason) << "), back to " << cp932ToUtf8(outcome.restoredText) << '\n';
    }
    // Running out of answers closes the dialog just as an explicit Close does.
    o << caption << "closed\n";
}

} // namespace veskar
