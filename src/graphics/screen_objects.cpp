/*
 * Cuts the argument text of obj_ and scroll into fields and carries out the commands.
 * RunObjectCommand evaluates the number fields and checks the slot. load fills objectPicture,
 * which holds the object above its mask, and sizes objectArea to half its height. set and fix copy
 * the nextScreen area under the object into objectArea, blend the object in and show it, while era
 * shows that area unblended. The b_ verbs use objectBuffer: b_make creates it, b_set stamps into
 * it, b_show shows it and b_end copies it into nextScreen. ScrollPicture brings in a first view,
 * then pans.
 */
#include "graphics/screen_objects.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/sjis.h"
#include "graphics/kernels.h"
#include "shell/engine.h"

namespace veskar {

namespace {

struct Keyword {
    std::string_view text;
    ObjectVerb verb;
};
// Keywords are tried in order, and the first one that starts the text, in any case, wins; a
// trailing blank means the verb must be followed by a blank.
constexpr std::array<Keyword, 10> kObjectKeywords{{
    {"load ", ObjectVerb::Load},
    {"del ", ObjectVerb::Del},
    {"set ", ObjectVerb::Set},
    {"era ", ObjectVerb::Era},
    {"b_make", ObjectVerb::BMake},
    {"b_end", ObjectVerb::BEnd},
    {"b_reset", ObjectVerb::BReset},
    {"b_set ", ObjectVerb::BSet},
    {"b_show", ObjectVerb::BShow},
    {"fix", ObjectVerb::Fix},
}};

// Where the field after the one starting at `from` starts: after the first
// comma or blank, or nowhere.
std::optional<std::size_t> nextField(std::string_view text, std::size_t from) {
    const std::size_t sep = text.find_first_of(", ", from);
    if (sep == std::string_view::npos) return std::nullopt;
    return sep + 1;
}

std::string fieldAt(std::string_view text, std::optional<std::size_t> at) {
    return at && *at <= text.size() ? std::string(text.substr(*at)) : std::string();
}

} // namespace

ObjectCommand parseObjectCommand(std::string_view text) {
    ObjectCommand c;
    std::size_t start = 0;
    for (const Keyword& k : kObjectKeywords)
        if (startsWithIgnoreAsciiCase(text, k.text)) {
            c.verb = k.verb;
            start = k.text.size();
            break;
        }
    if (c.verb == ObjectVerb::None) return c;
    if (c.verb == ObjectVerb::BMake) {
        // For b_make the name follows the first comma or blank: "b_make room" gives "room", and a
        // bare "b_make" gives no name.
        if (const auto at = nextField(text, 0)) c.name = fieldAt(text, at);
        return c;
    }
    // The "fix" keyword has no blank, so the one character after it, whatever it is, is skipped as
    // the separator.
    if (c.verb == ObjectVerb::Fix && start < text.size()) ++start; // the separator after "fix"
    start = std::min(start, text.size());
    // Each field runs from its start to the end of the text. For "set 3,10,20,500", n is
    // "3,10,20,500", x is "10,20,500", y is "20,500" and wait is "500"; for load, "load 2 face"
    // gives name "face".
    c.n = std::string(text.substr(start));
    const auto x = nextField(text, start);
    if (c.verb == ObjectVerb::Load) {
        c.name = fieldAt(text, x);
        return c;
    }
    c.x = fieldAt(text, x);
    const auto y = x ? nextField(text, *x) : std::nullopt;
    c.y = fieldAt(text, y);
    if (y) {
        if (const auto wait = nextField(text, *y)) c.wait = fieldAt(text, wait);
    }
    return c;
}

ScrollArgs parseScrollArgs(std::string_view text) {
    // Only the first 63 characters count. The name ends at the first comma or blank, and up to
    // three numbers follow for mode, period and transition; missing ones stay 0.
    text = text.substr(0, std::min<std::size_t>(text.size(), 63));
    ScrollArgs a;
    a.name = std::string(text.substr(0, text.find_first_of(", ")));
    std::optional<std::size_t> at = nextField(text, 0);
    std::int32_t* fields[] = {&a.mode, &a.period, &a.transition};
    for (std::int32_t* field : fields) {
        if (!at) break;
        *field = readScriptNumber(text.substr(*at));
        at = nextField(text, *at);
    }
    return a;
}

void ScreenObjects::ResetObjects() {
    for (ScreenObject& o : objects)
        o = ScreenObject{};
    objectBuffer = Picture{};
    objectBufferActive = false;
}

ScreenObject* ScreenObjects::slot(std::int32_t n, std::string_view text) {
    // Out-of-range numbers are reported with the command text and give nullptr, and the caller
    // then skips the drawing.
    if (n < 0 || n >= kObjectSlots) {
        engine_.diagnostics.scriptProblem("obj_: the object number is not 0 ... 31", text);
        return nullptr;
    }
    return &objects[static_cast<std::size_t>(n)];
}

void ScreenObjects::StampObject(int n, int x, int y, const Picture& source) {
    ScreenObject& o = objects[static_cast<std::size_t>(n)];
    const int w = o.objectArea.width(), h2 = o.objectArea.height();
    // The source area under the object is copied first, and the rows below combine it with the
    // object row (top half) and the mask row (bottom half).
    o.objectArea.copyFrom(source, x, y, w, h2, 0, 0);
    // A width of 40 gives 15 groups and a width of 2 gives 0, which blends nothing. Nothing is
    // blended either when objectPicture is shorter than twice the area.
    const int groups = 3 * w / 8;
    if (groups == 0 || o.objectPicture.height() < 2 * h2) return;
    for (int r = 0; r < h2; ++r)
        MaskBlendRow(o.objectArea.row(r), o.objectPicture.row(r), o.objectPicture.row(h2 + r), groups,
                     o.objectArea.row(r));
}

void ScreenObjects::waitFor(const std::optional<std::string>& wait) {
    if (!wait) return;
    const std::int32_t ms = std::clamp(engine_.vars.evalExpression(*wait), 0, kMaxObjectWait);
    if (ms != 0) engine_.frameTimer.FrameTimerWait(static_cast<std::uint32_t>(ms));
}

void ScreenObjects::RunObjectCommand(std::string_view text) {
    const ObjectCommand c = parseObjectCommand(text);
    auto& vars = engine_.vars;
    auto& pictures = engine_.pictures;
    const auto number = [&](const std::string& field) { return vars.evalExpression(field); };
    switch (c.verb) {
    case ObjectVerb::Load: {
        ScreenObject* o = slot(number(c.n), text);
        if (!o) return;
        // The slot counts as loaded even when the load fails; an odd picture height such as 101
        // gives a 50-row area.
        o->objectLoaded = true;
        // A name in no archive keeps the picture the slot had.
        pictures.LoadPicture(c.name, o->objectPicture);
        o->objectArea.resize(o->objectPicture.width(), o->objectPicture.height() / 2);
        return;
    }
    case ObjectVerb::Del: {
        if (ScreenObject* o = slot(number(c.n), text)) *o = ScreenObject{};
        return;
    }
    case ObjectVerb::Set:
    case ObjectVerb::Fix:
    case ObjectVerb::Era: {
        // The timer starts before the drawing, so the wait runs from the start of the command, and
        // the wait happens even when the slot is out of range or unloaded.
        engine_.frameTimer.FrameTimerStart();
        const std::int32_t n = number(c.n), x = number(c.x), y = number(c.y);
        ScreenObject* o = slot(n, text);
        if (o && o->objectLoaded) {
            if (c.verb == ObjectVerb::Era) {
                o->objectArea.copyFrom(pictures.nextScreen, x, y, o->objectArea.width(),
                                       o->objectArea.height(), 0, 0);
            } else {
                StampObject(n, x, y, pictures.nextScreen);
            }
            engine_.screen.showAt(o->objectArea, x, y);
            // fix also writes the stamped area into nextScreen, so it stays in the screen that
            // later updates start from.
            if (c.verb == ObjectVerb::Fix)
                pictures.nextScreen.copyFrom(o->objectArea, 0, 0, o->objectArea.width(),
                                             o->objectArea.height(), x, y);
        }
        waitFor(c.wait);
        return;
    }
    case ObjectVerb::BMake:
        // A second b_make while the buffer exists is ignored; the optional name is loaded into
        // nextScreen first.
        if (objectBufferActive) return;
        if (!c.name.empty()) pictures.LoadPicture(c.name, pictures.nextScreen);
        objectBuffer.resize(kScreenWidth, kScreenHeight);
        objectBufferActive = true;
        return;
    case ObjectVerb::BEnd:
        if (!objectBufferActive) return;
        pictures.nextScreen.copyFrom(objectBuffer, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        objectBuffer = Picture{};
        objectBufferActive = false;
        return;
    case ObjectVerb::BReset:
        if (objectBufferActive)
            objectBuffer.copyFrom(pictures.nextScreen, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        return;
    case ObjectVerb::BSet: {
        const std::int32_t n = number(c.n), x = number(c.x), y = number(c.y);
        ScreenObject* o = slot(n, text);
        if (!objectBufferActive || !o || !o->objectLoaded) return;
        // b_set reads the area under the object from the buffer itself and writes the result back
        // there; nothing reaches the window before b_show.
        StampObject(n, x, y, objectBuffer);
        objectBuffer.copyFrom(o->objectArea, 0, 0, o->objectArea.width(), o->objectArea.height(), x, y);
        return;
    }
    case ObjectVerb::BShow:
        if (objectBufferActive) engine_.screen.show(objectBuffer);
        return;
    case ObjectVerb::None:
        return;
    }
}

void ScreenObjects::ScrollPicture(std::string_view text) {
    auto& run = engine_.run;
    auto& pictures = engine_.pictures;
    run.CommandsLocked = true;
    // Commands stay locked for the whole pan and are unlocked on every way out, including a
    // picture that fails to load.
    engine_.input.UpdateCommandAvailability();
    const ScrollArgs a = parseScrollArgs(text);
    engine_.gallery.MarkGalleryPicture(a.name);
    Picture p;
    if (!pictures.LoadPicture(a.name, p)) {
        run.CommandsLocked = false;
        engine_.input.UpdateCommandAvailability();
        return;
    }
    run.ScreenMode = screen_mode::kScroll;
    const int w = p.width(), h = p.height();
    // Pictures smaller than the screen do not move; views beyond them are black.
    const int across = std::max(0, w - kScreenWidth), down = std::max(0, h - kScreenHeight);
    int x0 = 0, y0 = 0, dx = 0, dy = 0, length = 0;
    switch (a.mode) {
    case 0:
        // Mode 0 pans up from the bottom, 1 right, 2 down and 3 left. If a picture is 400 rows
        // taller than the screen, mode 0 starts at row 400 and its last view, viewAt(400), is row
        // 0.
        y0 = down, dy = -1, length = down;
        break;
    case 1:
        dx = 1, length = across;
        break;
    case 2:
        dy = 1, length = down;
        break;
    case 3:
        x0 = across, dx = -1, length = across;
        break;
    default:
        break; // no direction: the picture's top-left view stays
    }
    Picture view(kScreenWidth, kScreenHeight);
    const auto viewAt = [&](int i) {
        view.fill(0);
        view.copyFrom(p, x0 + i * dx, y0 + i * dy, kScreenWidth, kScreenHeight, 0, 0);
    };
    viewAt(0);
    // The old screen becomes prevScreen, so the transition runs from it to the first view.
    pictures.prevScreen = pictures.nextScreen;
    pictures.nextScreen = view;
    engine_.screen.RunTransition(a.transition);

    const auto period = static_cast<std::uint32_t>(std::clamp(a.period, 0, kMaxObjectWait));
    engine_.frameTimer.FrameTimerStart();
    run.Busy = 1;
    run.InEffect = true;
    run.EffectInterrupt = 0;
    for (int i = 0; i < length;) {
        viewAt(i);
        engine_.screen.show(view);
        engine_.host.processMessages();
        if (run.EffectInterrupt != 0) break;
        i += static_cast<int>(std::min<std::uint32_t>(engine_.frameTimer.FrameTimerWait(period),
                                                      static_cast<std::uint32_t>(length)));
    }
    run.Busy = 0;
    run.InEffect = false;
    run.ScreenMode = screen_mode::kPlay;
    // After the loop, finished or interrupted, the last view is shown, so an interrupted pan jumps
    // to its end.
    viewAt(length);
    pictures.nextScreen = view;
    engine_.screen.show(pictures.nextScreen);
    run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
}

} // namespace veskar
