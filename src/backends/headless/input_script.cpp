/*
 * Turns the text of an input file into an InputScript. It holds timed mouse, key, wheel, close and
 * menu events, message-box answers, and answers for the configuration, naming,
 * recollection-slot-name and save/load dialogs. Each line is handled on its own once '#' and
 * everything after it are cut off. The first bad line stops parsing with an error that names its
 * line number. Only the events are sorted by time at the end; answers, dialog lines and menu picks
 * keep file order, and the host uses each of them in turn.
 */
#include "backends/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/keys.h"
#include "shell/config_controls.h"

namespace veskar {

namespace {

// Splits on any run of whitespace; quotes mean nothing here.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The whole text must be a number: "12" passes, while "12ms", " 12", "+12" and an empty word fail.
bool toInt(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Only ASCII A-Z change, so other bytes of a CP932 or UTF-8 word are left as they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

int keyCode(const std::string& name) {
    // A single letter names its key in upper case, so "a" and "A" both give 'A'. A digit gives
    // itself, and any other single character is unknown.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return -1;
    }
    const std::string n = lower(name);
    static const std::pair<const char*, int> table[] = {
        {"ctrl", keys::Control},  {"control", keys::Control},   {"shift", keys::Shift},
        {"return", keys::Return}, {"enter", keys::Return},      {"space", keys::Space},
        {"escape", keys::Escape}, {"esc", keys::Escape},        {"backspace", keys::Backspace},
        {"tab", keys::Tab},       {"delete", keys::Delete},     {"up", keys::Up},
        {"down", keys::Down},     {"left", keys::Left},         {"right", keys::Right},
        {"pageup", keys::PageUp}, {"pagedown", keys::PageDown}, {"home", keys::Home},
        {"end", keys::End},
    };
    // Names are matched regardless of case, since n has been lowered.
    for (const auto& [text, code] : table)
        if (n == text) return code;
    // f1 to f12 map onto consecutive codes from keys::F1, so f5 gives keys::F1 + 4. f0, f13 and
    // "fx" are unknown.
    if (n.size() >= 2 && n[0] == 'f') {
        long long f = 0;
        if (toInt(n.substr(1), f) && f >= 1 && f <= 12) return keys::F1 + static_cast<int>(f) - 1;
    }
    return -1;
}

bool toButton(const std::string& name, MouseButton& button) {
    const std::string n = lower(name);
    if (n == "left")
        button = MouseButton::Left;
    else if (n == "right")
        button = MouseButton::Right;
    else if (n == "middle")
        button = MouseButton::Middle;
    else
        return false;
    return true;
}

// Words separated by blanks; a word in double quotes may hold blanks.
std::expected<std::vector<std::string>, std::string> quotedWords(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A quote opens a word only at the start of one; a quote inside a word stays part of it. A
        // pair of quotes with nothing between them gives an empty word.
        if (line[i] == '"') {
            const auto close = line.find('"', i + 1);
            if (close == std::string_view::npos) return std::unexpected(std::string("a quote is not closed"));
            out.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const auto end = line.find_first_of(" \t\r", i);
        out.emplace_back(line.substr(i, end == std::string_view::npos ? line.size() - i : end - i));
        // With no blank after the word, the word runs to the end of the line and the loop ends.
        i = end == std::string_view::npos ? line.size() : end;
    }
    return out;
}

std::expected<ConfigDialogAnswer, std::string> parseConfigAnswer(const std::vector<std::string>& w) {
    ConfigDialogAnswer answer;
    using Step = ConfigDialogAnswer::Step;
    // Words 0 and 1 are "dialog config". For example, "dialog config default NAME 5 ok" gives a
    // Default step and then a Change step that sets NAME to 5, provided findConfigControl knows
    // NAME.
    for (std::size_t i = 2; i < w.size(); ++i) {
        const std::string word = lower(w[i]);
        // ok and close both just end the steps; nothing records which one was written, and a line
        // without either ends the same way.
        if (word == "ok" || word == "close") {
            if (i + 1 != w.size()) return std::unexpected("'" + w[i] + "' must end the line");
            break;
        }
        if (word == "default") {
            answer.steps.push_back({Step::Kind::Default, {}, 0, {}});
            continue;
        }
        if (word == "voice") {
            answer.steps.push_back({Step::Kind::Voice, {}, 0, {}});
            continue;
        }
        if (i + 1 >= w.size()) return std::unexpected("'" + w[i] + "' needs a value");
        // The value word is used up here, so w[i - 1] below is the setting's name and value is its
        // number.
        const std::string& value = w[++i];
        if (word == "fontname") {
            answer.steps.push_back({Step::Kind::Font, {}, 0, value});
            continue;
        }
        const ConfigControl* control = findConfigControl(w[i - 1]);
        if (!control) return std::unexpected("no setting '" + w[i - 1] + "' in the configuration dialog");
        long long v = 0;
        if (!toInt(value, v) || v < -1000000 || v > 1000000)
            return std::unexpected("'" + w[i - 1] + "' needs a whole number, found '" + value + "'");
        // The step takes the name as findConfigControl gives it, not as written in the line.
        answer.steps.push_back({Step::Kind::Change, std::string(control->name), static_cast<int>(v), {}});
    }
    return answer;
}

std::expected<NameDialogAnswer, std::string> parseNameAnswer(const std::vector<std::string>& w) {
    NameDialogAnswer answer;
    // Quoting lets a name hold blanks: dialog name "A B" C gives family "A B" and given name "C".
    if (w.size() == 3 && lower(w[2]) == "default") {
        answer.kind = NameDialogAnswer::Kind::Default;
    } else if (w.size() == 3 && lower(w[2]) == "close") {
        answer.kind = NameDialogAnswer::Kind::Close;
    } else if (w.size() == 4) {
        answer.kind = NameDialogAnswer::Kind::Names;
        answer.family = w[2];
        answer.given = w[3];
    } else {
        return std::unexpected(std::string("expected 'dialog name FAMILY GIVEN', 'dialog name default' or "
                                           "'dialog name close'"));
    }
    return answer;
}

// "dialog save N", "dialog load N", "dialog comment N TEXT", "dialog delete N", "dialog cancel".
std::expected<DialogAction, std::string> parseDialogAction(const std::string& line,
                                                           const std::vector<std::string>& w) {
    DialogAction action;
    const std::string what = w.size() >= 2 ? lower(w[1]) : "";
    // cancel must stand alone; its action keeps the default kind, Cancel.
    if (what == "cancel" && w.size() == 2) return action;
    static const std::pair<const char*, DialogAction::Kind> kinds[] = {
        {"save", DialogAction::Kind::Save},
        {"load", DialogAction::Kind::Load},
        {"comment", DialogAction::Kind::Comment},
        {"delete", DialogAction::Kind::Delete}};
    bool known = false;
    for (const auto& [name, kind] : kinds)
        if (what == name) {
            action.kind = kind;
            known = true;
        }
    long long slot = 0;
    // The slot must be a whole number from 1 to 99 for every kind of action.
    if (!known || w.size() < 3 || !toInt(w[2], slot) || slot < 1 || slot > 99)
        return std::unexpected(
            std::string("expected 'dialog save|load|comment|delete SLOT' (1-99) or 'dialog cancel'"));
    action.slot = static_cast<int>(slot);
    if (action.kind == DialogAction::Kind::Comment) {
        // The text is the rest of the line after the slot number, as written.
        const std::size_t at = line.find(w[2], line.find(w[1]) + w[1].size()) + w[2].size();
        std::size_t start = line.find_first_not_of(" \t", at);
        action.text = start == std::string::npos ? "" : line.substr(start);
        // Trailing spaces and CRs are trimmed.
        while (!action.text.empty() && (action.text.back() == ' ' || action.text.back() == '\r'))
            action.text.pop_back();
    } else if (w.size() != 3) {
        return std::unexpected("'dialog " + what + "' takes only a slot number");
    }
    return action;
}

} // namespace

int typedCharacter(int key) {
    // Letters type lower case, as if Shift were up, so 'A' types 'a'. Digits and the keys listed
    // below type their own code, and any other key types nothing (0).
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    if (key >= '0' && key <= '9') return key;
    switch (key) {
    case keys::Return:
    case keys::Backspace:
    case keys::Escape:
    case keys::Tab:
    case keys::Space:
        return key;
    default:
        return 0;
    }
}

std::expected<InputScript, std::string> parseInputScript(std::string_view text) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto hash = line.find('#');
        // '#' starts a comment anywhere, even inside quotes, so no field can hold it.
        if (hash != std::string::npos) line.erase(hash);
        const auto w = words(line);
        if (w.empty()) continue;
        const auto fail = [&](const std::string& why) {
            return std::unexpected("line " + std::to_string(lineNumber) + ": " + why);
        };
        // For config, slotname and name, dialog lines are split again honouring quotes. The
        // save/load actions use the plain words and the raw line.
        if (lower(w[0]) == "dialog") {
            auto quoted = quotedWords(line);
            if (!quoted) return fail(quoted.error());
            const auto& q = *quoted;
            const std::string which = q.size() >= 2 ? lower(q[1]) : std::string();
            if (which == "config") {
                auto answer = parseConfigAnswer(q);
                if (!answer) return fail(answer.error());
                script.configAnswers.push_back(std::move(*answer));
            } else if (which == "slotname") {
                const std::string how = q.size() >= 3 ? lower(q[2]) : std::string();
                // ok takes exactly one text; quoting lets it hold blanks.
                if (how == "ok" && q.size() == 4)
                    script.slotNameAnswers.push_back({true, q[3]});
                else if (how == "cancel" && q.size() == 3)
                    script.slotNameAnswers.push_back({false, {}});
                else
                    return fail("expected 'dialog slotname ok TEXT' or 'dialog slotname cancel'");
            } else if (which == "name") {
                auto answer = parseNameAnswer(q);
                if (!answer) return fail(answer.error());
                script.nameAnswers.push_back(std::move(*answer));
            } else {
                // The save/load list's actions.
                auto action = parseDialogAction(line, w);
                if (!action) return fail(action.error());
                script.dialogs.push_back(*action);
            }
            continue;
        }
        // Answers keep file order and carry no time; the host uses them as boxes and questions
        // appear.
        if (lower(w[0]) == "answer") {
            if (w.size() != 2) return fail("'answer' takes one word: ok, cancel, yes or no");
            const std::string a = lower(w[1]);
            if (a == "ok")
                script.answers.push_back(MessageAnswer::Ok);
            else if (a == "cancel")
                script.answers.push_back(MessageAnswer::Cancel);
            else if (a == "yes")
                script.answers.push_back(MessageAnswer::Yes);
            else if (a == "no")
                script.answers.push_back(MessageAnswer::No);
            else
                return fail("unknown answer '" + w[1] + "' (ok, cancel, yes or no)");
            continue;
        }
        long long time = 0;
        // Times are whole milliseconds from 0 to 0x7FFFFFFF.
        if (!toInt(w[0], time) || time < 0 || time > 0x7FFFFFFF)
            return fail("expected a time in milliseconds or 'answer', found '" + w[0] + "'");
        if (w.size() < 2) return fail("missing event after the time");
        InputEvent e;
        e.time = static_cast<std::uint32_t>(time);
        const std::string kind = lower(w[1]);
        // The two position words must be the last on the line, so an extra word after them fails.
        const auto position = [&](std::size_t at) -> bool {
            long long x = 0, y = 0;
            if (w.size() != at + 2 || !toInt(w[at], x) || !toInt(w[at + 1], y)) return false;
            e.position = {static_cast<int>(x), static_cast<int>(y)};
            return true;
        };
        if (kind == "click" || kind == "press" || kind == "release") {
            if (w.size() < 3 || !toButton(w[2], e.button))
                return fail("expected a button: left, right or middle");
            if (!position(3)) return fail("expected x and y after the button");
            if (kind == "release") {
                e.kind = InputEvent::Kind::Release;
            } else {
                e.kind = InputEvent::Kind::Press;
                // A click becomes a press pushed here and a release at the same time; the stable
                // sort keeps the press first.
                if (kind == "click") {
                    script.events.push_back(e);
                    e.kind = InputEvent::Kind::Release;
                }
            }
        } else if (kind == "move") {
            e.kind = InputEvent::Kind::Move;
            if (!position(2)) return fail("expected x and y after 'move'");
        } else if (kind == "key") {
            if (w.size() != 4) return fail("expected 'key down NAME' or 'key up NAME'");
            const std::string dir = lower(w[2]);
            if (dir == "down")
                e.kind = InputEvent::Kind::KeyDown;
            else if (dir == "up")
                e.kind = InputEvent::Kind::KeyUp;
            else
                return fail("expected 'down' or 'up' after 'key'");
            std::string name = w[3];
            // An alt+ prefix, in any case, sets the Alt flag and names the key after it. For
            // example, alt+Return gives Return with Alt, which the host takes as the full-screen
            // toggle.
            if (lower(name).starts_with("alt+")) {
                e.alt = true;
                name = name.substr(4);
            }
            e.key = keyCode(name);
            if (e.key < 0) return fail("unknown key '" + w[3] + "'");
        } else if (kind == "wheel") {
            long long delta = 0;
            if (w.size() < 3 || !toInt(w[2], delta)) return fail("expected a wheel delta");
            e.kind = InputEvent::Kind::Wheel;
            e.delta = static_cast<int>(delta);
            if (!position(3)) return fail("expected x and y after the wheel delta");
        } else if (kind == "menu") {
            if (w.size() < 3) return fail("expected the caption of a menu item after 'menu'");
            // The caption's words are joined again with one space each, so runs of blanks in the
            // file shrink to one.
            std::string caption = w[2];
            for (std::size_t i = 3; i < w.size(); ++i)
                caption += " " + w[i];
            // Menu picks go to their own list in file order and are not sorted; the host takes one
            // only once its time is due.
            script.menuPicks.push_back({e.time, caption});
            continue;
        } else if (kind == "close") {
            if (w.size() != 2) return fail("'close' takes nothing more");
            e.kind = InputEvent::Kind::Close;
        } else {
            return fail("unknown event '" + w[1] + "'");
        }
        script.events.push_back(e);
    }
    // The sort is stable, so events at the same time keep file order, and lines need not be
    // written in time order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

} // namespace veskar
