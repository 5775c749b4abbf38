/*
 * Runs the map screen. It loads the place and route definition, composes the map in the engine's
 * next-screen picture, animates the exit arrows, tracks the exit under the pointer, and sends the
 * player along a chosen route into the destination's script. startMap loads the picture sheets and
 * calls drawMap, which fills slots_ from the current place's exits. mapTick, mapHover and mapClick
 * work from slots_ and mapHoverItem_ (0 none, 1 ... 5 an exit, 99 the return area), and they do
 * nothing while loaded_ is false. endMap releases every picture, so the next startMap loads them
 * again. Progress lives in engine variables: the current place, flags for routes travelled and
 * places reached, and the result value.
 */
#include "extras/map_navigation.h"

#include <algorithm>
#include <cstdio>

#include "core/sjis.h"
#include "graphics/kernels.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {

// Used both to load the definition and to name the script in problem reports.
constexpr char kDefinitionScript[] = "mapctrl";

// Sheets and their sizes: each picture is held at its size, so every row and
// column the drawing reads is there.
constexpr int kDotW = 16, kDotH = 12;   // map_ball: dot | mask
// Frame f sits at x 48 * f, and its mask is 82 rows below it.
constexpr int kFlagW = 48, kFlagH = 82; // map_flag: 12 frames over their masks
constexpr int kFlagFrames = 12;
// Digit d sits at (0, 24 * d), and its mask at (24, 24 * d).
constexpr int kDigitSize = 24;           // map_num: ten digits | masks
constexpr int kNameW = 155, kNameH = 70; // a place's name picture
constexpr Point kNameAt{623, 2};
constexpr Rect kReturnArea{10, 535, 160, 60};
constexpr Rect kGaugeA{70, 6, 0, 28};
constexpr Rect kGaugeB{70, 41, 0, 28};
constexpr Point kNumberA{401, 8};
constexpr Point kNumberB{401, 43};
constexpr int kDigitPitch = 25;
constexpr int kGaugeUnit = 500; // one step of 8 pixels
// The place whose lit look needs a second area of the lit map.
constexpr int kPlaceWithSecondArea = 11;
constexpr Rect kSecondArea{159, 213, 37, 57};
// The mapHoverItem_ value for the return area, kept outside the exit items 1 ... 5.
constexpr int kReturnItem = 99;
// A lit point fades for 32 ticks. 8 * fade stays at or below 248, under kLitWeight.
constexpr int kFullFade = 32;
constexpr int kLitWeight = 255;

// Counts the 8-byte groups in a row of 3-byte pixels: 16 pixels make 48 bytes, which is 6 groups.
int groupsOf(int width) { return width * 3 / 8; }

bool contains(const Rect& r, Point p) {
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

// `work` becomes the area of `under` at (x, y) (black beyond its edges)
// with the sheet's piece at (sx, sy) laid over it through its mask at
// (sx + maskDx, sy + maskDy). The sheet holds the piece and its mask.
void blendPiece(const Picture& under, int x, int y, const Picture& sheet, int sx, int sy, int maskDx,
                int maskDy, Picture& work) {
    // The work picture is reused across calls, so the fill keeps anything copyFrom leaves
    // unwritten black instead of holding the previous piece.
    work.fill(0);
    work.copyFrom(under, x, y, work.width(), work.height(), 0, 0);
    const int groups = groupsOf(work.width());
    for (int r = 0; r < work.height(); ++r) {
        // The piece and its mask come from the same sheet at fixed offsets. holdAt ensures these
        // rows and columns exist.
        const std::uint8_t* piece = sheet.row(sy + r) + 3 * sx;
        const std::uint8_t* mask = sheet.row(sy + maskDy + r) + 3 * (sx + maskDx);
        MaskBlendRow(work.row(r), piece, mask, groups, work.row(r));
    }
}

// A picture at the size the map draws it from; the rest black.
void holdAt(Picture& picture, int width, int height) {
    // A sheet already at the expected size is kept as loaded.
    if (picture.width() == width && picture.height() == height) return;
    Picture sized(width, height);
    sized.copyFrom(picture, 0, 0, width, height, 0, 0);
    picture = std::move(sized);
}

} // namespace

void MapNavigation::loadMapDefinition() {
    // Clearing first means a definition that fails to load leaves no places or routes. Setting
    // loaded_ to false makes the next startMap reload the pictures.
    definition_ = MapDefinition{};
    loaded_ = false;
    if (!engine_.scripts.LoadDefinition(kDefinitionScript)) return;
    definition_ = parseMapDefinition(engine_.scripts.definitionText(), kDefinitionScript);
    for (const std::string& problem : definition_.problems)
        engine_.diagnostics.definitionProblem(problem);
}

void MapNavigation::loadPictures() {
    struct Sheet {
        const char* name;
        Picture* picture;
        int width, height;
    };
    const Sheet sheets[] = {
        {"map1", &map1_, kScreenWidth, kScreenHeight},
        {"map2", &map2_, kScreenWidth, kScreenHeight},
        {"map_ball", &ball_, 2 * kDotW, kDotH},
        {"map_arw", &arrows_, 2 * kDotW, kArrowDirections * kDotH},
        {"map_flag", &flags_, kFlagFrames * kFlagW, 2 * kFlagH},
        {"map_num", &digits_, 2 * kDigitSize, 10 * kDigitSize},
    };
    for (const Sheet& sheet : sheets) {
        *sheet.picture = Picture();
        engine_.pictures.LoadPicture(sheet.name, *sheet.picture);
        if (!sheet.picture->empty() &&
            (sheet.picture->width() != sheet.width || sheet.picture->height() != sheet.height))
            engine_.diagnostics.report(std::string("the map picture ") + sheet.name + " is " +
                                       std::to_string(sheet.picture->width()) + " x " +
                                       std::to_string(sheet.picture->height()) + ", the map draws it at " +
                                       std::to_string(sheet.width) + " x " + std::to_string(sheet.height));
        // After this, every sheet has exactly the size the drawing offsets assume.
        holdAt(*sheet.picture, sheet.width, sheet.height);
    }
    // Sized once here. blockWork_ is resized at each use instead, because the digits and the flags
    // share it.
    dotWork_.resize(kDotW, kDotH);
    arrowWork_.resize(kDotW, kDotH);
    nameWork_.resize(kNameW, kNameH);
    loaded_ = true;
}

void MapNavigation::releaseMapPictures() {
    for (Picture* p : {&map1_, &map2_, &ball_, &arrows_, &flags_, &digits_, &dotWork_, &arrowWork_,
                       &blockWork_, &nameWork_})
        *p = Picture();
    loaded_ = false;
}

void MapNavigation::startMap() {
    auto& run = engine_.run;
    run.Busy = 1;
    if (!loaded_) loadPictures();
    drawMap();
    run.ScreenMode = screen_mode::kMap;
    // Hover item 0 makes mapTick run the moving arrows on every exit.
    mapHoverItem_ = 0;
    run.Busy = 0;
}

int MapNavigation::currentPlace() {
    const int place = engine_.vars.V(map_var::kCurrentPlace);
    // -1 tells drawMap to show no exits.
    if (place >= 0 && place < kMapPlaces) return place;
    engine_.diagnostics.scriptError("the map's current place V900 = " + std::to_string(place) +
                                    " is not a place (0 ... 29): it shows no exits");
    return -1;
}

int MapNavigation::destination(const ExitSlot& slot) const {
    const MapRoute& route = definition_.routes[static_cast<std::size_t>(slot.route)];
    // A backwards exit travels from B to A, so its destination is endA.
    return slot.backwards ? route.endA : route.endB;
}

void MapNavigation::drawMap() {
    auto& vars = engine_.vars;
    Picture& next = engine_.pictures.nextScreen;
    next = map1_;

    // The dots of every route travelled, kept in map1 while it is loaded.
    for (int r = 1; r < kMapRoutes; ++r) {
        if (!vars.F.test(map_var::kRouteTravelled + r)) continue;
        const MapRoute& route = definition_.routes[static_cast<std::size_t>(r)];
        for (int i = 0; i < route.pointCount; ++i) {
            const MapPoint& p = route.points[static_cast<std::size_t>(i)];
            // A point at x 0 is never drawn, here or in mapTick.
            if (p.x == 0) continue;
            // The dot is also written into map1_, so digits and flags blended from map1_ later sit
            // over the dots.
            blendPiece(map1_, p.x, p.y, ball_, 0, 0, kDotW, 0, dotWork_);
            map1_.copyFrom(dotWork_, 0, 0, kDotW, kDotH, p.x, p.y);
            next.copyFrom(dotWork_, 0, 0, kDotW, kDotH, p.x, p.y);
        }
    }

    // The exits of the current place whose condition holds.
    slots_ = {};
    // Slots are cleared first, so a bad current place leaves no exits. Exit k always fills slot k,
    // so a skipped exit leaves a gap and item k + 1 still means exit k.
    const int here = currentPlace();
    if (here >= 0) {
        const MapPlace& place = definition_.places[static_cast<std::size_t>(here)];
        for (std::size_t k = 0; k < slots_.size(); ++k) {
            const MapExit& exit = place.exits[k];
            if (exit.route == 0) continue;
            // The condition is evaluated at each drawMap, so an exit appears at the first redraw
            // after its condition holds.
            if (!exit.condition.empty() && !vars.evalCondition(exit.condition)) continue;
            ExitSlot& slot = slots_[k];
            const MapRoute& route = definition_.routes[static_cast<std::size_t>(exit.route)];
            slot.route = exit.route;
            slot.backwards = exit.backwards;
            slot.pointCount = route.pointCount;
            for (int i = 0; i < route.pointCount; ++i) {
                const MapPoint& p = route.points[static_cast<std::size_t>(i)];
                // A backwards exit turns each arrow half of the 16 directions: 4 becomes 12, and
                // 12 becomes 4.
                const int direction = exit.backwards ? (p.direction + 8) % kArrowDirections : p.direction;
                // Fade 0 leaves the point unlit until mapTick lights it.
                slot.points[static_cast<std::size_t>(i)] = {p.x, p.y, direction, 0};
            }
        }
    }

    // The two numbers, right-aligned in five places.
    const std::pair<int, Point> numbers[] = {{vars.V(map_var::kGaugeA), kNumberA},
                                             {vars.V(map_var::kGaugeB), kNumberB}};
    blockWork_.resize(kDigitSize, kDigitSize);
    for (const auto& [value, at] : numbers) {
        char text[16];
        // 42 gives "   42", so the digits 4 and 2 are drawn at i = 3 and 4, at x 476 and 501.
        // Spaces and a minus sign are skipped, and only the first five characters are drawn.
        std::snprintf(text, sizeof text, "%5d", value);
        for (int i = 0; i < 5 && text[i] != '\0'; ++i) {
            if (text[i] < '0' || text[i] > '9') continue;
            const int digit = text[i] - '0';
            const int x = at.x + kDigitPitch * i;
            blendPiece(map1_, x, at.y, digits_, 0, kDigitSize * digit, kDigitSize, 0, blockWork_);
            next.copyFrom(blockWork_, 0, 0, kDigitSize, kDigitSize, x, at.y);
        }
    }

    // The gauges: as much of the full gauge as the value reaches.
    for (const auto& [value, area] :
         {std::pair{vars.V(map_var::kGaugeA), kGaugeA}, std::pair{vars.V(map_var::kGaugeB), kGaugeB}}) {
        // A value of 2600 gives 5 steps, so 40 pixels of the lit gauge are copied from map2_.
        const int width = std::clamp(value / kGaugeUnit, 0, kScreenWidth) * 8;
        next.copyFrom(map2_, area.x, area.y, width, area.height, area.x, area.y);
    }

    // Flags go only into next here, and the whole screen is shown right after.
    drawFlags(false);
    engine_.screen.show(next);
}

void MapNavigation::drawFlags(bool show) {
    // Flags are drawn on even ticks only, and the frame is (ticks / 2) % 12. At tick 26 that is
    // frame 1.
    if (mapTicks_ % 2 != 0) return;
    const int frame = (mapTicks_ / 2) % kFlagFrames;
    Picture& next = engine_.pictures.nextScreen;
    blockWork_.resize(kFlagW, kFlagH);
    // The loop starts at 1, so place 0 never shows a flag. A flag is drawn at its place's top-left
    // corner.
    for (int p = 1; p < kMapPlaces; ++p) {
        if (!engine_.vars.F.test(map_var::kPlaceReached + p)) continue;
        const MapPlace& place = definition_.places[static_cast<std::size_t>(p)];
        blendPiece(map1_, place.x1, place.y1, flags_, kFlagW * frame, 0, 0, kFlagH, blockWork_);
        next.copyFrom(blockWork_, 0, 0, kFlagW, kFlagH, place.x1, place.y1);
        if (show) engine_.screen.showArea(next, {place.x1, place.y1, kFlagW, kFlagH});
    }
}

void MapNavigation::drawArrow(const SlotPoint& point, int weight) {
    const Picture& next = engine_.pictures.nextScreen;
    // Points keep an arrow on the screen; nextScreen is the map's own picture.
    if (point.x + kDotW > next.width() || point.y + kDotH > next.height()) return;
    // The arrow is blended into arrowWork_, and next is not changed. The map stays plain, and the
    // cross-fade below mixes the arrow back toward it.
    blendPiece(next, point.x, point.y, arrows_, 0, kDotH * point.direction, kDotW, 0, arrowWork_);
    for (int r = 0; r < kDotH; ++r) {
        const int y = point.y + r;
        // The weight is 255 when a point is lit and falls toward 0 as its fade runs out.
        CrossFadeRow(arrowWork_.row(r), next.row(y) + 3 * point.x, weight, groupsOf(kDotW),
                     arrowWork_.row(r));
    }
    // The arrow goes straight to the screen at its spot and is never written into next.
    engine_.screen.showAt(arrowWork_, point.x, point.y);
}

void MapNavigation::lightPoint(SlotPoint& point) {
    // Lighting a point that is still fading restarts its fade at 32.
    point.fade = kFullFade;
    drawArrow(point, kLitWeight);
}

void MapNavigation::mapTick() {
    if (!loaded_) return;
    ++mapTicks_;
    for (ExitSlot& slot : slots_) {
        if (slot.route == 0) continue;
        for (int i = 0; i < slot.pointCount; ++i) {
            SlotPoint& point = slot.points[static_cast<std::size_t>(i)];
            // Each tick lowers the fade: 32 becomes 31 with weight 248, and so on down to 0 with
            // weight 0, after which the point is skipped.
            if (point.x == 0 || point.fade <= 0) continue;
            --point.fade;
            drawArrow(point, 8 * point.fade);
        }
    }

    const auto frame = engine_.run.FrameCounter;
    if (mapHoverItem_ >= 1 && mapHoverItem_ <= kMapExits) {
        // The exit pointed at lights up whole and fades.
        if (frame % 32 == 0) {
            ExitSlot& slot = slots_[static_cast<std::size_t>(mapHoverItem_ - 1)];
            for (int i = 0; i < slot.pointCount; ++i)
                if (slot.points[static_cast<std::size_t>(i)].x != 0)
                    lightPoint(slot.points[static_cast<std::size_t>(i)]);
        }
    } else if (mapHoverItem_ == 0 && frame % 8 == 0) {
        // Every exit runs: one point in four lit, moving on every 8 passes.
        const int phase = static_cast<int>((frame / 8) % 4) + 1;
        for (ExitSlot& slot : slots_) {
            if (slot.route == 0) continue;
            for (int j = phase; j < kMapRoutePoints; j += 4) {
                const int i = slot.backwards ? slot.pointCount - 1 - j : j;
                if (i < 0 || i >= slot.pointCount) continue;
                SlotPoint& point = slot.points[static_cast<std::size_t>(i)];
                if (point.x != 0) lightPoint(point);
            }
        }
    }
    // While the return area is hovered, nothing new is lit, but running fades still finish.
    drawFlags(true);
}

void MapNavigation::mapHover(Point p) {
    if (!loaded_) return;
    int item = 0;
    int target = 0;
    // The first slot, in order, whose destination contains the pointer is chosen.
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        if (slots_[k].route == 0) continue;
        const int q = destination(slots_[k]);
        if (definition_.places[static_cast<std::size_t>(q)].contains(p.x, p.y)) {
            item = static_cast<int>(k) + 1;
            target = q;
            break;
        }
    }

    auto& screen = engine_.screen;
    const Picture& next = engine_.pictures.nextScreen;
    if (item != mapHoverItem_) {
        // Only a destination not yet reached is highlighted, with its name picture and its lit
        // area from map2_ drawn straight to the screen. A reached destination still sets the item.
        if (item != 0 && !engine_.vars.F.test(map_var::kPlaceReached + target)) {
            const MapPlace& place = definition_.places[static_cast<std::size_t>(target)];
            Picture name;
            if (!place.picture.empty() && engine_.pictures.LoadPicture(place.picture, name)) {
                nameWork_.fill(0);
                nameWork_.copyFrom(name, 0, 0, kNameW, kNameH, 0, 0);
                screen.showAt(nameWork_, kNameAt.x, kNameAt.y);
            }
            screen.showArea(map2_, {place.x1, place.y1, place.x2 - place.x1, place.y2 - place.y1});
            if (target == kPlaceWithSecondArea) screen.showArea(map2_, kSecondArea);
        } else if (mapHoverItem_ != kReturnItem) {
            screen.show(next);
        }
    }

    // The return area takes precedence over any exit under the pointer.
    if (contains(kReturnArea, p)) {
        item = kReturnItem;
        if (mapHoverItem_ != kReturnItem) screen.showArea(map2_, kReturnArea);
    } else if (mapHoverItem_ == kReturnItem) {
        screen.show(next);
    }
    // On the screen a place is named by a picture; aloud, by the name in words the game gives.
    if (item != mapHoverItem_ && item == kReturnItem) engine_.narrator.itemReached(sjisText("戻る"));
    if (item != mapHoverItem_ && item >= 1 && item <= kMapExits)
        engine_.narrator.itemReached(spokenPlaceName(definition_, target));
    mapHoverItem_ = item;
}

std::vector<Rect> MapNavigation::keyTargets() const {
    std::vector<Rect> targets;
    if (!loaded_) return targets;
    for (const ExitSlot& slot : slots_) {
        if (slot.route == 0) continue;
        const MapPlace& place = definition_.places[static_cast<std::size_t>(destination(slot))];
        // Rectangles of zero or negative size are skipped, so there can be fewer targets than
        // exitCount.
        if (place.x2 > place.x1 && place.y2 > place.y1)
            targets.push_back({place.x1, place.y1, place.x2 - place.x1, place.y2 - place.y1});
    }
    // The return area is always the last target.
    targets.push_back(kReturnArea);
    return targets;
}

Rect MapNavigation::leaveTarget() { return kReturnArea; }

void MapNavigation::mapClick() {
    if (!loaded_) return;
    if (mapHoverItem_ == kReturnItem) {
        // Leaving by the return area sets the result to 0. travelTo sets it to the place reached.
        engine_.vars.V(map_var::kResult) = 0;
        engine_.diagnostics.traceNote("map: left by the return area");
        endMap();
    } else if (mapHoverItem_ >= 1 && mapHoverItem_ <= kMapExits) {
        travelTo(mapHoverItem_);
    }
}

int MapNavigation::exitCount() const {
    int count = 0;
    for (const ExitSlot& slot : slots_)
        count += slot.route != 0 ? 1 : 0;
    return count;
}

int MapNavigation::firstNewExit() const {
    int n = 0;
    for (const ExitSlot& slot : slots_) {
        if (slot.route == 0) continue;
        ++n;
        // n counts the shown exits in slot order, the same numbering that takeExit uses.
        if (!engine_.vars.F.test(map_var::kPlaceReached + destination(slot))) return n;
    }
    return 0;
}

bool MapNavigation::takeExit(int n) {
    if (!loaded_) return false;
    // n = 0 means the return area.
    if (n == 0) {
        mapHoverItem_ = kReturnItem;
        mapClick();
        return true;
    }
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        // With only slots 0 and 2 filled, n = 2 selects k = 2, which is item 3. An n above the
        // count, or below 0, returns false.
        if (slots_[k].route == 0 || --n != 0) continue;
        mapHoverItem_ = static_cast<int>(k) + 1;
        mapClick();
        return true;
    }
    return false;
}

void MapNavigation::travelTo(int item) {
    auto& vars = engine_.vars;
    const ExitSlot slot = slots_[static_cast<std::size_t>(item - 1)];
    if (slot.route == 0) return;
    const int q = destination(slot);
    // For a place already reached, the player just moves there and the map is redrawn. The map
    // stays open, and no sound, choice or script follows.
    if (vars.F.test(map_var::kPlaceReached + q)) {
        engine_.diagnostics.traceNote("map: moved to place " + std::to_string(q));
        vars.V(map_var::kCurrentPlace) = q;
        mapHoverItem_ = 0;
        drawMap();
        return;
    }
    // On a first visit, the route and place flags are set, so the route's dots and the place's
    // flag appear on later maps.
    vars.F.set(map_var::kRouteTravelled + slot.route);
    vars.F.set(map_var::kPlaceReached + q);
    vars.V(map_var::kCurrentPlace) = q;
    vars.V(map_var::kResult) = q;
    const std::string& sound = engine_.interp.stringSlot(8);
    // String slot 8 names the sound to play, and SSE01 is used when the slot is empty.
    engine_.sound.PlaySoundByName(sound.empty() ? std::string_view("SSE01") : std::string_view(sound));
    engine_.choices.recordChoice(item);
    engine_.diagnostics.traceNote("map: reached place " + std::to_string(q) + " by route " +
                                  std::to_string(slot.route));
    // The map closes before the call, and the call records where the current script resumes.
    endMap();
    callPlaceScript(q);
}

void MapNavigation::endMap() {
    releaseMapPictures();
    mapHoverItem_ = 0;
    engine_.run.ScreenMode = screen_mode::kPlay;
    engine_.run.WindowShown = false;
}

// As `call`: the script after the `map` line goes on when the place's script ends.
void MapNavigation::callPlaceScript(int place) {
    auto& interp = engine_.interp;
    auto& st = interp.state();
    const std::string& script = definition_.places[static_cast<std::size_t>(place)].script;
    // At the depth limit there is no call, and the current script goes on after the map.
    if (st.callDepth >= kCallStackSize) {
        engine_.diagnostics.scriptError("calls nest deeper than " + std::to_string(kCallStackSize) +
                                        "; the map does not call '" + cp932ToUtf8(script) + "'");
        return;
    }
    // The entry is filled before loading. If loading fails, callDepth is not raised, so the entry
    // is never used.
    auto& entry = st.callStack[static_cast<std::size_t>(st.callDepth)];
    entry.script = st.currentScript;
    entry.returnOffset = st.readPos;
    if (script.empty() || !interp.loadMainScript(script)) return;
    st.currentScript = script;
    interp.resetScriptWaits();
    // The depth is raised only after a successful load, and this makes the filled entry active.
    ++st.callDepth;
}

} // namespace veskar
