#pragma once
// The map's definition script "mapctrl": its places (a rectangle on the
// screen, the script of the first visit, a name picture, up to five exits)
// and its routes (two end places and the points their dots and arrows are
// drawn at).
//
//   :PLACE
//   1,600,200,700,300,0,0,TOWER,MAP_N1,1,R2(F010=1)
//   :ROUTE
//   1,1,2,620,260,4,600,280,5
//   :END
//   :NAMES
//   1,灯台
//
// After ":END" a game may name its places in words for self-voicing: a
// ":NAMES" line, then "place number,name" lines (the names kept as written,
// letter case and all). Readers that stop at ":END" never see them.
//
// Every number is checked against what it indexes; a line that breaks a
// limit is left out, and the reader says which line and why.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

constexpr int kMapPlaces = 30;      // place numbers 0 ... 29
constexpr int kMapRoutes = 100;     // route numbers 1 ... 99 (0 unused)
constexpr int kMapExits = 5;        // exits of one place
constexpr int kMapRoutePoints = 20; // points of one route
constexpr int kArrowDirections = 16;
constexpr std::size_t kMapNameMax = 15;       // script and picture names
constexpr std::size_t kMapConditionMax = 31;  // exit conditions
constexpr std::size_t kMapSpokenNameMax = 63; // names in words

struct MapExit {
    int route = 0; // 0: no exit
    bool backwards = false;
    std::string condition; // empty: always open
    bool operator==(const MapExit&) const = default;
};

struct MapPlace {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string script;
    std::string picture;
    std::array<MapExit, kMapExits> exits{};
    // The place in words, Shift-JIS (from ":NAMES"); empty when the game gives none.
    std::string spokenName;
    // Whether the place is on the screen: x1 <= x < x2 and y1 <= y < y2.
    bool contains(int x, int y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }
    bool operator==(const MapPlace&) const = default;
};

struct MapPoint {
    int x = 0, y = 0;
    int direction = 0; // 0 ... 15, the arrow drawn there
    bool operator==(const MapPoint&) const = default;
};

struct MapRoute {
    int endA = 0, endB = 0; // travelled from A to B
    int pointCount = 0;
    std::array<MapPoint, kMapRoutePoints> points{};
    bool operator==(const MapRoute&) const = default;
};

struct MapDefinition {
    std::array<MapPlace, kMapPlaces> places{};
    std::array<MapRoute, kMapRoutes> routes{};
    // One line for each line left out or limit met, naming the script and the line.
    std::vector<std::string> problems;
};

// Reads the definition text (lines ended by NUL or LF; every line upper-cased
// before it is read). Without a ":PLACE" line nothing is read. `scriptName`
// names the script in the problems.
MapDefinition parseMapDefinition(std::string_view text, std::string_view scriptName);

// What self-voicing calls a place: its name in words, else the name of its
// script, else of its picture, else "場所" and its number (Shift-JIS).
std::string spokenPlaceName(const MapDefinition& map, int place);

} // namespace veskar
