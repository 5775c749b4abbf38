#pragma once
// The map (the `map` command): a full-screen map of places joined by routes.
// Routes already travelled show as dotted lines, the exits of the current
// place as arrows running along their routes, places already reached carry a
// flag, and two gauges stand at the top. Pointing at the far end of an exit
// lights the place up and shows its name; clicking it travels there. A place
// reached for the first time ends the map and calls the place's script; one
// reached before only becomes the current place. The return area at the
// lower left ends the map without travelling.
//
// Progress is script state, saved with the game: V900 the current place,
// V022 the place the last map ended at (0: the return area), V020 and V021
// the gauges, F801-F899 the routes travelled, F901-F929 the places reached.

#include <array>
#include <string>
#include <vector>

#include "core/picture.h"
#include "extras/map_definition.h"
#include "platform/host.h"

namespace veskar {

class Engine;

namespace map_var {
constexpr int kGaugeA = 20;          // V020
constexpr int kGaugeB = 21;          // V021
constexpr int kResult = 22;          // V022
constexpr int kCurrentPlace = 900;   // V900
constexpr int kRouteTravelled = 800; // F800 + route
constexpr int kPlaceReached = 900;   // F900 + place
} // namespace map_var

class MapNavigation {
public:
    explicit MapNavigation(Engine& engine) : engine_(engine) {}

    // Start-up: reads "mapctrl"; without it every place and route is empty.
    void loadMapDefinition();
    // The `map` command: the map takes the screen (ScreenMode 4).
    void startMap();
    // Every main-loop pass while the map is up: arrows and flags move.
    void mapTick();
    // The pointer moved over the game screen.
    void mapHover(Point p);
    // A mouse button went down (which one, and where, does not matter).
    void mapClick();
    // Frees the map's pictures (the end of the map, the return to the title,
    // a game loaded over it).
    void releaseMapPictures();

    // The exits the current place offers, counted as choices from 1 in the
    // order of their slots; a headless run takes one as a click on its place.
    int exitCount() const;
    // The first exit to a place not yet reached, or 0 when every exit leads
    // back to a place already seen.
    int firstNewExit() const;
    // Travels by exit `n` (1-based, as exitCount counts), or leaves the map by
    // the return area for 0; false when there is no such exit.
    bool takeExit(int n);
    // What the keys can point at, in the order the arrows take them: the
    // place each exit of the current place leads to, then the return area.
    std::vector<Rect> keyTargets() const;
    // The return area, where Escape leaves the map.
    static Rect leaveTarget();

    // 0 nothing, 1-5 an exit of the current place, 99 the return area.
    int hoverItem() const { return mapHoverItem_; }
    const MapDefinition& definition() const { return definition_; }
    bool picturesLoaded() const { return loaded_; }

private:
    struct SlotPoint {
        int x = 0, y = 0, direction = 0;
        int fade = 0;
    };
    // One exit of the current place, as drawn.
    struct ExitSlot {
        int route = 0; // 0: no exit
        bool backwards = false;
        int pointCount = 0;
        std::array<SlotPoint, kMapRoutePoints> points{};
    };

    void loadPictures();
    void drawMap();
    void drawFlags(bool show);
    void drawArrow(const SlotPoint& point, int weight);
    void lightPoint(SlotPoint& point);
    // The place an exit slot leads to.
    int destination(const ExitSlot& slot) const;
    // The current place, or -1 (told once) when V900 names none.
    int currentPlace();
    void travelTo(int item);
    // Leaves the map for the script after the `map` line.
    void endMap();
    void callPlaceScript(int place);

    Engine& engine_;
    MapDefinition definition_;
    std::array<ExitSlot, kMapExits> slots_{};
    int mapHoverItem_ = 0;
    int mapTicks_ = 0;
    bool loaded_ = false;

    Picture map1_, map2_, ball_, arrows_, flags_, digits_;
    // Work pictures: a dot, an arrow, a flag, a digit and the name picture.
    Picture dotWork_, arrowWork_, blockWork_, nameWork_;
};

} // namespace veskar
