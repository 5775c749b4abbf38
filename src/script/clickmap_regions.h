#pragma once
// The regions of a click map, read from a section of the "map" definition
// script:
//
//   :name
//   3
//   door,100,200,300,400          a rectangle
//   *lamp,10,10,60,60             a rectangle that lights up from the parts picture
//   #box,0,0,50,50,0,300,50,350,0,0
//                                 ... and then copies a source rectangle of the
//                                 parts picture to a destination point
//   $F80,2                        every pixel of the parts picture whose colour
//                                 (high nibbles) is F8 0, with pointer shape 2

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/choice_lines.h"

namespace veskar {

struct ClickmapRegion {
    std::string name; // Shift-JIS, at most 64 bytes
    bool colourKeyed = false;
    std::uint32_t keyColour = 0; // colour regions: compared with pixel & 0xF0F0F0
    int cursor = 0;              // colour regions: the pointer shape
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // "#" regions: the source rectangle in the parts picture and where it goes.
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, dx = 0, dy = 0;
};

// `text` is the whole definition script, lines separated by NUL bytes. A
// section that is not found is read from the start of the script, as games
// have always had it; at most 32 regions are read.
std::vector<ClickmapRegion> readClickmapRegions(std::string_view text, std::string_view section);

} // namespace veskar
