// The script commands that change the scene or draw straight onto the window.

#include <algorithm>

#include "core/bounded_numbers.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "graphics/pictures.h"
#include "graphics/scene.h"
#include "graphics/scene_args.h"
#include "graphics/screen_update.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/engine.h"

namespace veskar {

namespace {

constexpr Colour kPartsKey = makeColour(0, 255, 255);

// An empty name gives '\0', which no case in pictureCommand matches, so the command does nothing.
char first(std::string_view name) { return name.empty() ? '\0' : name[0]; }

} // namespace

// holdDisplay keeps whatever gra or grb last set, so after grb a later bg also keeps its change
// off the screen until gra runs.
void Scene::gra(std::string_view argument) {
    holdDisplay = false;
    pictureCommand(argument);
}

void Scene::grb(std::string_view argument) {
    holdDisplay = true;
    pictureCommand(argument);
}

void Scene::pictureCommand(std::string_view argument) {
    const PictureArgs args = scanPictureArgs(argument, true);
    // The first letter picks the kind: A loads a picture as the background, S fills it with a
    // named colour, B changes the sprite line-up; any other letter leaves the scene alone.
    switch (first(args.name)) {
    case 'A':
    case 'a':
        bgChanged = true;
        markGalleryPictureSeen(upperAscii(args.name));
        bgName = fitField(args.name, kSceneNameField, "background name", engine_.diagnostics);
        // bgName is recorded before the load, so it names the picture even when the load fails and
        // the command stops here.
        if (!engine_.pictures.LoadScriptPicture(args.name, engine_.pictures.bgPicture)) return;
        // Under grb, only mode 0 keeps the sprites and postpones the update; a nonzero mode still
        // clears them and shows the new scene.
        if (holdDisplay && args.mode == 0) return;
        clearSprites();
        engine_.screen.UpdateScreen(args.mode);
        return;
    case 'S':
    case 's':
        bgChanged = true;
        bgName = fitField(args.name, kSceneNameField, "background name", engine_.diagnostics);
        engine_.pictures.bgPicture.fill(colourFromName(args.name));
        if (holdDisplay) return;
        clearSprites();
        engine_.screen.UpdateScreen(args.mode);
        return;
    case 'B':
    case 'b':
        // Without a side the name is a whole line-up that replaces spriteList. A side changes only
        // the left name in positionNames[0] or the right one in positionNames[1].
        if (args.side == SpriteSide::None) {
            positionCount = 1;
            spriteList = fitField(args.name, kSpriteListField, "sprite list", engine_.diagnostics);
            for (int k = 0; k < 4; ++k)
                positionNames[static_cast<std::size_t>(k)].clear();
        } else if (args.side == SpriteSide::Left) {
            positionNames[0] = args.name;
            joinLeftRight();
        } else {
            if (positionCount == 1) positionNames[0].clear();
            positionNames[1] = args.name;
            joinLeftRight();
        }
        SetSprites(spriteList);
        if (!holdDisplay) engine_.screen.UpdateScreen(args.mode);
        return;
    default:
        return;
    }
}

void Scene::bg(std::string_view argument) {
    const PictureArgs args = scanPictureArgs(argument, false);
    bgChanged = true;
    if (!isColourName(args.name)) markGalleryPictureSeen(upperAscii(args.name));
    bgName = fitField(args.name, kSceneNameField, "background name", engine_.diagnostics);
    // bg does not look at the first letter: loadBackground tells a colour from a picture, and a
    // failed load leaves the screen as it was.
    if (!loadBackground(args.name)) return;
    if (holdDisplay) return;
    clearSprites();
    engine_.screen.UpdateScreen(args.mode);
}

void Scene::clrb(std::string_view argument) {
    // The inline tag hands over the rest of the line: its argument ends at "]".
    argument = argument.substr(0, argument.find(']'));
    // The last character picks what is cleared: L the left name, R the right one, and anything
    // else, including an empty argument, every sprite.
    const char last = argument.empty() ? '\0' : argument.back();
    if (last == 'L' || last == 'l') {
        positionNames[0].clear();
        joinLeftRight();
    } else if (last == 'R' || last == 'r') {
        positionNames[1].clear();
        joinLeftRight();
    } else {
        clearSprites();
    }
    // The transition mode is read from the same trimmed text, so mode 0 changes the scene without
    // showing it.
    engine_.screen.UpdateScreen(readScriptNumber(argument));
}

// SetSprites hands back the transition its list names, so the list alone decides how the change is
// shown.
void Scene::spr(std::string_view argument) { engine_.screen.UpdateScreen(SetSprites(argument)); }

void Scene::ovr(std::string_view argument) {
    const OverlayArgs args = scanOverlayArgs(argument);
    if (args.hasX) engine_.vars.S(reg::kOverlayX) = args.x;
    if (args.hasY) engine_.vars.S(reg::kOverlayY) = args.y;
    overlayName = fitField(args.name, kSceneNameField, "overlay name", engine_.diagnostics);
    // "OFF", in any case, only clears the shown flag; overlayPicture keeps the last picture
    // loaded.
    if (equalsIgnoreAsciiCase(args.name, "OFF")) {
        engine_.vars.S(reg::kOverlayShown) = 0;
    } else {
        engine_.pictures.LoadScriptPicture(args.name, engine_.pictures.overlayPicture);
        engine_.vars.S(reg::kOverlayShown) = 1;
    }
    engine_.screen.UpdateScreen(args.mode);
}

void Scene::partsload(std::string_view argument) {
    // Text before the first comma names the main sheet and the rest names the second. Without a
    // comma the whole argument is the main sheet and the second-sheet register drops to 0.
    const std::size_t comma = argument.find(',');
    engine_.pictures.LoadScriptPicture(argument.substr(0, comma), engine_.pictures.partsSheet);
    if (comma != std::string_view::npos) {
        engine_.pictures.LoadScriptPicture(argument.substr(comma + 1), engine_.pictures.secondPartsSheet);
        engine_.vars.S(reg::kSecondParts) = 1;
    } else {
        engine_.vars.S(reg::kSecondParts) = 0;
    }
}

void Scene::ptset(std::string_view argument) {
    // The argument holds six expressions: the sheet rectangle x1, y1, x2, y2, then the window
    // position for its top-left corner.
    std::string text = upperAscii(argument);
    std::replace(text.begin(), text.end(), '\t', ' ');
    int v[6] = {};
    std::size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        const std::size_t comma = text.find(',', start);
        if (start <= text.size())
            v[i] = engine_.vars.evalExpression(std::string_view(text).substr(
                start, comma == std::string::npos ? std::string::npos : comma - start));
        // After the last comma, start moves past the end, so the remaining values stay 0:
        // "10,20,30" gives 10, 20, 30, 0, 0, 0.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    }
    for (int& value : v)
        value = screenCoordinate(value, "a ptset value", engine_.diagnostics);
    const Picture& sheet = engine_.pictures.partsSheet;
    // The rectangle is clipped to the sheet; cyan pixels stay transparent.
    const int x1 = std::max(v[0], 0), y1 = std::max(v[1], 0);
    const int x2 = std::min(v[2], sheet.width()), y2 = std::min(v[3], sheet.height());
    Picture& window = engine_.host.windowPicture();
    for (int y = y1; y < y2; ++y) {
        // Sheet point (v[0], v[1]) lands at (v[4], v[5]). With 10,20,30,40,100,200, sheet pixel
        // (15, 25) goes to window (105, 205).
        const int wy = v[5] + (y - v[1]);
        if (wy < 0 || wy >= window.height()) continue;
        for (int x = x1; x < x2; ++x) {
            const int wx = v[4] + (x - v[0]);
            if (wx < 0 || wx >= window.width()) continue;
            const Colour c = sheet.pixel(x, y);
            if (c != kPartsKey) window.setPixel(wx, wy, c);
        }
    }
    // The pixels go straight into the window picture, not into nextScreen or the scene.
    engine_.host.present();
}

void Scene::direct(std::string_view argument) {
    engine_.run.ScriptRunning = false;
    // The start time is taken before the picture loads, so loading time counts toward the wait;
    // the picture also replaces the sheet ptset copies from.
    const std::uint32_t start = engine_.clock.tickCount();
    const DirectArgs args = scanDirectArgs(argument);
    Picture& sheet = engine_.pictures.partsSheet;
    engine_.pictures.LoadScriptPicture(args.name, sheet);
    engine_.screen.showAt(sheet, screenCoordinate(args.x, "a direct position", engine_.diagnostics),
                          screenCoordinate(args.y, "a direct position", engine_.diagnostics));
    const auto ms = static_cast<std::uint32_t>(std::clamp(args.ms, 0, kMaxDirectWaitMs));
    for (;;) {
        engine_.host.processMessages();
        if (engine_.run.closeRequested()) break;
        const std::uint32_t elapsed = engine_.clock.tickCount() - start;
        if (elapsed >= ms) break;
        // Sleeping in slices of at most 10 ms keeps messages served and a close request noticed;
        // the unsigned subtraction stays right when the tick count wraps.
        engine_.clock.sleep(std::min<std::uint32_t>(ms - elapsed, 10));
    }
    engine_.run.ScriptRunning = true;
}

} // namespace veskar
