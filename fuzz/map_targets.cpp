/*
 * Fuzz target for the map definition parser. The input is read as the "mapctrl" section, and the
 * run aborts when any problem line is empty or spans lines, or when any place, exit, route or
 * point falls outside its limits.
 */
#include <cstdlib>
#include <string_view>

#include "extras/map_definition.h"
#include "fuzz_targets.h"

namespace veskar::fuzz {

void mapDefinition(Bytes data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const MapDefinition map = parseMapDefinition(text, "mapctrl");
    for (const std::string& problem : map.problems)
        if (problem.empty() || problem.find('\n') != std::string::npos) std::abort();
    for (const MapPlace& place : map.places) {
        // Place corners lie on the 800 × 600 screen, edges included.
        if (place.x1 < 0 || place.x1 > 800 || place.x2 < 0 || place.x2 > 800) std::abort();
        if (place.y1 < 0 || place.y1 > 600 || place.y2 < 0 || place.y2 > 600) std::abort();
        if (place.script.size() > kMapNameMax || place.picture.size() > kMapNameMax) std::abort();
        for (const MapExit& exit : place.exits) {
            if (exit.route < 0 || exit.route >= kMapRoutes) std::abort();
            if (exit.condition.size() > kMapConditionMax) std::abort();
        }
    }
    for (const MapRoute& route : map.routes) {
        // Both route ends must name a place index in [0, kMapPlaces).
        if (route.endA < 0 || route.endA >= kMapPlaces || route.endB < 0 || route.endB >= kMapPlaces)
            std::abort();
        if (route.pointCount < 0 || route.pointCount > kMapRoutePoints) std::abort();
        // Point coordinates stop short of the right and bottom edges, at 784 and 588, and
        // directions lie in 0..15.
        for (const MapPoint& p : route.points)
            if (p.x < 0 || p.x > 784 || p.y < 0 || p.y > 588 || p.direction < 0 || p.direction > 15)
                std::abort();
    }
}

} // namespace veskar::fuzz
