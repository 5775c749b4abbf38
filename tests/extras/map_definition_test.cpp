// The map's definition "mapctrl": places, exits and routes as they are read,
// the places' names in words after ":END", and every line that breaks a
// limit left out with one line saying why.

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "extras/map_definition.h"

namespace veskar {
namespace {

// Sections and names are given in lower case to show they are upper-cased. The blank line is
// skipped. The trailing comma after place 1's second exit leaves an empty field. Route 1 carries
// three x,y,direction points and route 5 carries two. The place line after ":end" must not be
// read.
constexpr std::string_view kGood = ":place\n"
                                   "1,100,110,200,210,7,8,p_one,n_one,1,r5(f010=1),\n"
                                   "\n"
                                   "2,300,100,400,200,0,0,P2,N2,R1\n"
                                   ":route\n"
                                   "1,1,2,210,150,4,250,150,4,0,0,0\n"
                                   "5,3,1,520,210,12,500,220,13\n"
                                   ":end\n"
                                   "9,1,1,1,1,1,1,LATE,LATE,1\n";

TEST(MapDefinition, ReadsPlacesExitsAndRoutesInUpperCase) {
    const MapDefinition map = parseMapDefinition(kGood, "mapctrl");
    // The streamed message is built only when the check fails, so front() is read only when there
    // is a problem.
    EXPECT_TRUE(map.problems.empty()) << map.problems.front();

    // Places are indexed by their place number, so places[1] is the line that starts with 1.
    const MapPlace& one = map.places[1];
    EXPECT_EQ((std::array{one.x1, one.y1, one.x2, one.y2}), (std::array{100, 110, 200, 210}));
    EXPECT_EQ(one.script, "P_ONE");
    EXPECT_EQ(one.picture, "N_ONE");
    // A plain "1" gives route 1 with the flag false and no condition. "r5(f010=1)" gives route 5
    // with the flag true and the bracketed condition upper-cased.
    EXPECT_EQ(one.exits[0], (MapExit{1, false, ""}));
    EXPECT_EQ(one.exits[1], (MapExit{5, true, "F010=1"}));
    EXPECT_EQ(one.exits[2].route, 0) << "the first empty field ends the exits";
    EXPECT_EQ(map.places[2].exits[0], (MapExit{1, true, ""}));

    const MapRoute& r1 = map.routes[1];
    // "1,1,2,…" gives route 1 with ends 1 and 2. Its nine remaining numbers form three points of
    // x, y and direction.
    EXPECT_EQ((std::array{r1.endA, r1.endB, r1.pointCount}), (std::array{1, 2, 3}));
    EXPECT_EQ(r1.points[1], (MapPoint{250, 150, 4}));
    EXPECT_EQ(r1.points[2], (MapPoint{0, 0, 0})) << "a point at x 0 is kept; it is never drawn";
    EXPECT_EQ(map.routes[5].endA, 3);
    EXPECT_TRUE(map.places[9].script.empty()) << "nothing is read after :END";
}

TEST(MapDefinition, WithoutAPlaceSectionNothingIsRead) {
    // The place and route lines here come before any ":PLACE" header, so none of them is kept and
    // no problem is reported.
    const MapDefinition map = parseMapDefinition("1,1,1,1,1,0,0,A,B,1\n:ROUTE\n1,1,2\n:END\n", "mapctrl");
    EXPECT_TRUE(map.problems.empty());
    EXPECT_EQ(map.places[1], MapPlace{});
    EXPECT_EQ(map.routes[1], MapRoute{});
}

// Each damaged line is left out whole, the others are read, and one line
// names the script, the line and the fault.
TEST(MapDefinition, ABadLineIsLeftOutWithOneLineNamingIt) {
    // The case's what names it in the trace, and says is the text expected somewhere in the single
    // problem.
    struct Case {
        const char* what;
        std::string line; // line 2, a place line
        const char* says;
    };
    // Each line breaks one limit: place number 0 … 29, x within 0 … 800, route 1 … 99, names of 15
    // bytes, a condition of 31 bytes, or a field that does not fit in 32 bits.
    const Case places[] = {
        {"place number 30", "30,0,0,10,10,0,0,S,P,1", "place number 30 is outside 0 ... 29"},
        {"a negative place", "-1,0,0,10,10,0,0,S,P,1", "place number -1"},
        {"x2 off the screen", "3,0,0,801,10,0,0,S,P,1", "x2 801 is outside 0 ... 800"},
        {"y1 above the screen", "3,0,-5,10,10,0,0,S,P,1", "y1 -5"},
        {"a script name of 16 bytes", "3,0,0,10,10,0,0,SIXTEEN_BYTES_XX,P,1", "longer than 15 bytes"},
        {"a picture name of 16 bytes", "3,0,0,10,10,0,0,S,SIXTEEN_BYTES_XX,1", "longer than 15 bytes"},
        {"exit route 100", "3,0,0,10,10,0,0,S,P,100", "exit route 100 is outside 1 ... 99"},
        {"exit route 0", "3,0,0,10,10,0,0,S,P,R0", "exit route 0"},
        {"a condition of 32 bytes", "3,0,0,10,10,0,0,S,P,1(" + std::string(32, '1') + ")",
         "longer than 31 bytes"},
        {"a number beyond 32 bits", "3,0,0,99999999999,10,0,0,S,P,1", "x2"},
    };
    for (const Case& c : places) {
        SCOPED_TRACE(c.what);
        const std::string text = ":PLACE\n" + c.line + "\n4,1,2,3,4,0,0,OK,OK,1\n:ROUTE\n:END\n";
        const MapDefinition map = parseMapDefinition(text, "mapctrl");
        ASSERT_EQ(map.problems.size(), 1u);
        // Each problem starts with the script name and the line number, as "mapctrl:2: ".
        EXPECT_TRUE(map.problems[0].starts_with("mapctrl:2: ")) << map.problems[0];
        EXPECT_NE(map.problems[0].find(c.says), std::string::npos) << map.problems[0];
        EXPECT_EQ(map.places[3], MapPlace{}) << "nothing of the bad line is kept";
        EXPECT_EQ(map.places[4].script, "OK") << "the next line is read";
    }

    // Twenty x,y,direction triples with x from 10 to 29, to follow a route's number and two end
    // places.
    const std::string points20 = [] {
        std::string s;
        for (int i = 0; i < 20; ++i)
            s += "," + std::to_string(10 + i) + ",20,3";
        return s;
    }();
    // Each route line breaks one limit: route number, end place, the count of 20 points, direction
    // 16, a point at x 785 or y 589, or a final point with only its x and y.
    const Case routes[] = {
        {"route 0", "0,1,2", "route number 0"},
        {"route 100", "100,1,2", "route number 100"},
        {"end place 30", "7,30,2", "end place A 30"},
        {"end place -1", "7,1,-1", "end place B -1"},
        {"21 points", "7,1,2" + points20 + ",50,50,1", "more than 20 points"},
        {"direction 16", "7,1,2,10,10,16", "direction 16"},
        {"a dot past the right edge", "7,1,2,785,10,0", "point x 785"},
        {"a dot past the bottom edge", "7,1,2,10,589,0", "point y 589"},
        {"a point without its direction", "7,1,2,10,10", "lacks its y or its direction"},
    };
    for (const Case& c : routes) {
        SCOPED_TRACE(c.what);
        const std::string text = ":PLACE\n:ROUTE\n" + c.line + "\n8,1,2" + points20 + "\n:END\n";
        const MapDefinition map = parseMapDefinition(text, "mapctrl");
        ASSERT_EQ(map.problems.size(), 1u);
        EXPECT_TRUE(map.problems[0].starts_with("mapctrl:3: ")) << map.problems[0];
        EXPECT_NE(map.problems[0].find(c.says), std::string::npos) << map.problems[0];
        EXPECT_EQ(map.routes[7], MapRoute{});
        EXPECT_EQ(map.routes[8].pointCount, 20) << "twenty points are allowed";
    }
}

TEST(MapDefinition, ATextEndingEarlyIsReadToItsEndAndSaidOnce) {
    // The text stops inside the place section. The one problem names the missing ":ROUTE", yet
    // place 1 is still read.
    const MapDefinition noRoutes = parseMapDefinition(":PLACE\n1,0,0,10,10,0,0,S,P,1", "mapctrl");
    ASSERT_EQ(noRoutes.problems.size(), 1u);
    EXPECT_NE(noRoutes.problems[0].find("ends before \":ROUTE\""), std::string::npos);
    EXPECT_EQ(noRoutes.places[1].script, "S");

    // Here the text stops inside the route section, and route 3 keeps its single point.
    const MapDefinition noEnd = parseMapDefinition(":PLACE\n:ROUTE\n3,1,2,5,5,1", "mapctrl");
    ASSERT_EQ(noEnd.problems.size(), 1u);
    EXPECT_NE(noEnd.problems[0].find("ends before \":END\""), std::string::npos);
    EXPECT_EQ(noEnd.routes[3].pointCount, 1);
}

// Names are kept byte for byte: "テ" is 0x83 0x65, which upper case would turn into "ウ".
TEST(MapDefinition, NamesInWordsAfterTheEndAreReadAsWritten) {
    // ":names" after ":END" opens the names section. The ";" line and the blank line are skipped,
    // and ":OTHER" closes it. Places 2 and 4 leave the script empty, and place 4 the picture too.
    // No place has an exit, and no problem is raised for that.
    const std::string text = ":PLACE\n1,0,0,10,10,0,0,TOWER,MN_TOWER\n2,0,0,10,10,0,0,,MN_POST\n"
                             "3,0,0,10,10,0,0,ISLE_PORT,MN_PORT\n4,0,0,10,10,0,0,,\n:ROUTE\n:END\n"
                             ":names\n;a comment\n1," +
                             sjisText("テラスの灯台") + "\n\n:OTHER\n3,NOT A NAME\n";
    const MapDefinition map = parseMapDefinition(text, "mapctrl");
    EXPECT_TRUE(map.problems.empty()) << map.problems.front();
    EXPECT_EQ(map.places[1].spokenName, sjisText("テラスの灯台"));
    EXPECT_TRUE(map.places[3].spokenName.empty()) << "another section ends the names";

    // What self-voicing calls each place: its name, else its script, its picture, its number.
    EXPECT_EQ(spokenPlaceName(map, 1), sjisText("テラスの灯台"));
    // Place 3 has no name, so its script is used.
    EXPECT_EQ(spokenPlaceName(map, 3), "ISLE_PORT");
    // Place 2's script is empty, so its picture is used.
    EXPECT_EQ(spokenPlaceName(map, 2), "MN_POST");
    // Place 4 has neither script nor picture, so the text falls back to the word shown joined to
    // the number 4.
    EXPECT_EQ(spokenPlaceName(map, 4), sjisText("場所4"));
    // 30 lies outside the 0 … 29 table, so the result is empty rather than a fallback.
    EXPECT_EQ(spokenPlaceName(map, 30), "");
}

TEST(MapDefinition, ABadNameLineIsLeftOutWithOneLineNamingIt) {
    struct Case {
        const char* what;
        std::string line;
        const char* says;
    } cases[] = {
        {"no comma", "1 LIGHTHOUSE", "needs \"number,name\""},
        {"place 30", "30,LIGHTHOUSE", "place number 30 is outside 0 ... 29"},
        {"an empty name", "1,", "is empty"},
        {"a name of 64 bytes", "1," + std::string(64, 'x'), "longer than 63 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text =
            ":PLACE\n:ROUTE\n:END\n:NAMES\n" + c.line + "\n2," + std::string(63, 'y') + "\n";
        const MapDefinition map = parseMapDefinition(text, "mapctrl");
        ASSERT_EQ(map.problems.size(), 1u);
        EXPECT_TRUE(map.problems[0].starts_with("mapctrl:5: ")) << map.problems[0];
        EXPECT_NE(map.problems[0].find(c.says), std::string::npos) << map.problems[0];
        EXPECT_TRUE(map.places[1].spokenName.empty());
        EXPECT_EQ(map.places[2].spokenName.size(), 63u) << "63 bytes are allowed";
    }
}

} // namespace
} // namespace veskar
