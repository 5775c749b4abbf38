/*
 * Parses the map definition text into a MapDefinition. parseMapDefinition skips to ":PLACE", hands
 * each non-blank line to placeLine until ":ROUTE", then to routeLine until ":END", and afterwards
 * reads the optional ":NAMES" section with nameLine. Each line reader checks every field before it
 * writes into the shared map, so a rejected line leaves any earlier entry for that number as it
 * was. Failures come back as std::expected errors, which the parser turns into a problems entry
 * naming the script and the line. spokenPlaceName then reads the finished definition.
 */
#include "extras/map_definition.h"

#include <expected>

#include "archive/script_loader.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "core/text_lines.h"

namespace veskar {

namespace {

// Exits follow nine fields: place number, x1, y1, x2, y2, two fields that are not read, the script
// and the picture.
constexpr int kFirstExitField = 9;
// Route points are x, y, direction triples that follow the route number and the end places A and
// B.
constexpr int kFirstPointField = 3;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

using LineResult = std::expected<void, std::string>;

std::unexpected<std::string> fault(std::string message) { return std::unexpected(std::move(message)); }

// A number that must lie in lo ... hi.
std::expected<int, std::string> numberIn(std::string_view field, int lo, int hi, std::string_view what) {
    // Both bounds are inclusive, so numberIn("30", 0, kMapPlaces - 1, "place number") fails with
    // "place number 30 is outside 0 ... 29".
    const std::int32_t n = readScriptNumber(field);
    if (n < lo || n > hi)
        return fault(std::string(what) + " " + std::to_string(n) + " is outside " + std::to_string(lo) +
                     " ... " + std::to_string(hi));
    return static_cast<int>(n);
}

std::expected<std::string, std::string> nameField(std::string_view field, std::string_view what) {
    // The limit counts raw CP932 bytes, not characters. The text is converted to UTF-8 only for
    // the message.
    if (field.size() > kMapNameMax)
        return fault(std::string(what) + " '" + cp932ToUtf8(field) + "' is longer than " +
                     std::to_string(kMapNameMax) + " bytes");
    return std::string(field);
}

// "R" (travelled backwards), the route number, "(" and a condition up to ")".
std::expected<MapExit, std::string> exitField(std::string_view field) {
    MapExit exit;
    std::string_view rest = field;
    // The line is upper-cased before it reaches here, so a lower-case r also marks a backwards
    // exit. For example, "R2(F010=1)" gives backwards, route 2 and condition "F010=1".
    if (!rest.empty() && rest.front() == 'R') {
        exit.backwards = true;
        rest.remove_prefix(1);
    }
    // Without "(", open is npos, and substr(0, npos) passes the whole rest of the field as the
    // route number.
    const std::size_t open = rest.find('(');
    const auto route = numberIn(rest.substr(0, open), 1, kMapRoutes - 1, "exit route");
    if (!route) return fault(route.error());
    exit.route = *route;
    if (open != std::string_view::npos) {
        std::string_view condition = rest.substr(open + 1);
        // A missing ")" takes the condition to the end of the field.
        condition = condition.substr(0, condition.find(')'));
        if (condition.size() > kMapConditionMax)
            return fault("the exit condition '" + cp932ToUtf8(condition) + "' is longer than " +
                         std::to_string(kMapConditionMax) + " bytes");
        exit.condition = std::string(condition);
    }
    return exit;
}

LineResult placeLine(std::string_view line, MapDefinition& map) {
    // The header's line "1,600,200,700,300,0,0,TOWER,MAP_N1,1,R2(F010=1)" gives place 1 spanning x
    // 600 ... 700 and y 200 ... 300, script TOWER, picture MAP_N1, exit 0 forwards on route 1 and
    // exit 1 backwards on route 2 while F010=1 holds.
    const auto number = numberIn(FieldOf(line, 0), 0, kMapPlaces - 1, "place number");
    if (!number) return fault(number.error());
    MapPlace place;
    const auto x1 = numberIn(FieldOf(line, 1), 0, kScreenW, "x1");
    const auto y1 = numberIn(FieldOf(line, 2), 0, kScreenH, "y1");
    const auto x2 = numberIn(FieldOf(line, 3), 0, kScreenW, "x2");
    const auto y2 = numberIn(FieldOf(line, 4), 0, kScreenH, "y2");
    // All four corners are read first, and the first failure in the order x1, y1, x2, y2 is
    // reported. The corners are not checked against each other.
    for (const auto* v : {&x1, &y1, &x2, &y2})
        if (!*v) return fault(v->error());
    place.x1 = *x1;
    place.y1 = *y1;
    place.x2 = *x2;
    place.y2 = *y2;
    const auto script = nameField(FieldOf(line, 7), "the script name");
    if (!script) return fault(script.error());
    const auto picture = nameField(FieldOf(line, 8), "the picture name");
    if (!picture) return fault(picture.error());
    place.script = *script;
    place.picture = *picture;
    for (int k = 0; k < kMapExits; ++k) {
        const std::string_view field = FieldOf(line, kFirstExitField + k);
        // The first empty field ends the exits. Fields after the fifth exit are ignored, and exits
        // that are not set keep route 0 (no exit).
        if (field.empty()) break;
        const auto exit = exitField(field);
        if (!exit) return fault(exit.error());
        place.exits[static_cast<std::size_t>(k)] = *exit;
    }
    // A later line with the same place number replaces the whole place.
    map.places[static_cast<std::size_t>(*number)] = std::move(place);
    return {};
}

LineResult routeLine(std::string_view line, MapDefinition& map) {
    const auto number = numberIn(FieldOf(line, 0), 1, kMapRoutes - 1, "route number");
    if (!number) return fault(number.error());
    MapRoute route;
    const auto a = numberIn(FieldOf(line, 1), 0, kMapPlaces - 1, "end place A");
    if (!a) return fault(a.error());
    const auto b = numberIn(FieldOf(line, 2), 0, kMapPlaces - 1, "end place B");
    if (!b) return fault(b.error());
    route.endA = *a;
    route.endB = *b;
    // The header's "1,1,2,620,260,4,600,280,5" gives route 1 from place 1 to place 2, with points
    // (620, 260) at direction 4 and (600, 280) at direction 5.
    for (int field = kFirstPointField;; field += 3) {
        const std::string_view xs = FieldOf(line, field);
        if (xs.empty()) break;
        // A 21st point rejects the whole line; the route is not cut short.
        if (route.pointCount == kMapRoutePoints)
            return fault("more than " + std::to_string(kMapRoutePoints) + " points");
        const std::string_view ys = FieldOf(line, field + 1);
        const std::string_view ds = FieldOf(line, field + 2);
        if (ys.empty() || ds.empty()) return fault("the last point lacks its y or its direction");
        // A dot or an arrow is 16 x 12 pixels: the point keeps it on the screen.
        const auto x = numberIn(xs, 0, kScreenW - 16, "point x");
        if (!x) return fault(x.error());
        const auto y = numberIn(ys, 0, kScreenH - 12, "point y");
        if (!y) return fault(y.error());
        const auto d = numberIn(ds, 0, kArrowDirections - 1, "direction");
        if (!d) return fault(d.error());
        route.points[static_cast<std::size_t>(route.pointCount++)] = {*x, *y, *d};
    }
    // As with places, a repeated route number replaces the earlier route.
    map.routes[static_cast<std::size_t>(*number)] = route;
    return {};
}

// "place number,name" of the section after ":END".
LineResult nameLine(std::string_view line, MapDefinition& map) {
    // Only the first comma splits, so the name may itself hold commas. The line arrives unchanged,
    // so the name keeps its case.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return fault("a place name needs \"number,name\"");
    const auto number = numberIn(line.substr(0, comma), 0, kMapPlaces - 1, "place number");
    if (!number) return fault(number.error());
    const std::string_view name = line.substr(comma + 1);
    if (name.empty()) return fault("the name of place " + std::to_string(*number) + " is empty");
    // Counted in bytes, so a two-byte character uses two of the 63.
    if (name.size() > kMapSpokenNameMax)
        return fault("the name of place " + std::to_string(*number) + " is longer than " +
                     std::to_string(kMapSpokenNameMax) + " bytes");
    // Only spokenName is written. The place's other fields stay as the place lines left them, or
    // at their defaults if no line for that place was read.
    map.places[static_cast<std::size_t>(*number)].spokenName = std::string(name);
    return {};
}

} // namespace

std::string spokenPlaceName(const MapDefinition& map, int place) {
    // A number outside 0 ... 29 yields an empty string.
    if (place < 0 || place >= kMapPlaces) return {};
    const MapPlace& p = map.places[static_cast<std::size_t>(place)];
    if (!p.spokenName.empty()) return p.spokenName;
    if (!p.script.empty()) return p.script;
    if (!p.picture.empty()) return p.picture;
    // The number is appended as ASCII digits, so place 7 becomes "場所7".
    return sjisText("場所") + std::to_string(place);
}

MapDefinition parseMapDefinition(std::string_view text, std::string_view scriptName) {
    MapDefinition map;
    TextLines lines(text);
    std::string line;
    // Keywords and names are compared in upper case.
    const auto nextLine = [&] {
        std::string_view raw;
        // When the text runs out, line keeps the last line read; the check after the main loop
        // depends on that.
        if (!lines.next(raw)) return false;
        line = upperAscii(raw);
        return true;
    };
    bool found = false;
    // Anything before ":PLACE" is ignored. The keyword also matches in lower case because the line
    // has been upper-cased.
    while (nextLine())
        if (line == ":PLACE") {
            found = true;
            break;
        }
    // With no ":PLACE", the result has no places, no routes and no problems.
    if (!found) return map;

    const std::string script = cp932ToUtf8(scriptName);
    const auto leftOut = [&](const std::string& why) {
        // lines.number() is the number of the line just read, which is the one being left out.
        map.problems.push_back(script + ":" + std::to_string(lines.number()) + ": " + why +
                               "; the line is left out");
    };
    enum class Section { Places, Routes } section = Section::Places;
    while (nextLine()) {
        // Blank lines are skipped in both sections.
        if (line.empty()) continue;
        // ":ROUTE" switches sections only from places. Within routes it would be read as a route
        // line and fail.
        if (section == Section::Places && line == ":ROUTE") {
            section = Section::Routes;
            continue;
        }
        // ":END" stops only the routes section. Within places it goes to placeLine and is reported
        // as a bad line.
        if (section == Section::Routes && line == ":END") break;
        const LineResult read = section == Section::Places ? placeLine(line, map) : routeLine(line, map);
        if (!read) leftOut(read.error());
    }
    // The loop also stops when the text runs out. The last line read tells a stop at ":END" apart
    // from that.
    if (line != ":END" || section != Section::Routes) {
        map.problems.push_back(script + ": the text ends before " +
                               std::string(section == Section::Places ? "\":ROUTE\"" : "\":END\""));
        return map;
    }
    // The names in words, read as written: upper case would change the
    // second byte of many two-byte characters.
    std::string_view raw;
    bool names = false;
    // Reading continues from the line after ":END", with raw lines this time.
    while (lines.next(raw)) {
        if (raw.empty()) continue;
        if (upperAscii(raw) == ":NAMES") {
            names = true;
            continue;
        }
        // Any other ':' line closes the names section, and a later ":NAMES" opens it again.
        if (raw[0] == ':') {
            names = false;
            continue;
        }
        // Lines starting with ';' are skipped inside the names section.
        if (!names || raw[0] == ';') continue;
        if (const LineResult read = nameLine(raw, map); !read) leftOut(read.error());
    }
    return map;
}

} // namespace veskar
