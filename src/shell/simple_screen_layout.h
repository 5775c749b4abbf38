#pragma once
// The geometry of the in-game configuration screen, from the game
// definition: which area lies under the pointer, where a volume knob is
// drawn and which volume a pointer position on a bar means.

#include "platform/host.h"
#include "shell/game_definition.h"

namespace veskar {

// Areas of the screen, numbered as the game definition's keys are tested.
enum SimpleArea : int {
    kAreaNone = 0,
    kAreaWindowed = 1,   // CFG_WM_WIN
    kAreaFullScreen = 2, // CFG_WM_FULL
    kAreaGraphicsNormal = 3,
    kAreaGraphicsFast = 4,
    kAreaTextTyped = 5,
    kAreaTextAtOnce = 6,
    kAreaStopUnread = 7,
    kAreaSkipUnread = 8,
    kAreaDialog = 9,      // CFG_CLOSE: leave for the dialog
    kAreaClose = 10,      // CFG_DETAIL: back to the game
    kAreaVolumeBar1 = 11, // 11-14: the master, voice, effect and music bars
    kAreaVoiceTest = 15,
    kAreaDefaultVolumes = 16,
};

constexpr int kVolumeMin = -3000;
constexpr int kVolumeMax = 0;

// The rectangle of an area (1-16) as left, top, right, bottom (the last two
// exclusive); volume bars span CFG_VOL_BAR from their CFG_VOLn corner.
Rect4 simpleAreaRect(const GameDefinition& d, int area);

// The first area, in the order 1-10, 15, 16, 11-14, that holds the point; 0 none.
int simpleAreaAt(const GameDefinition& d, Point p);

// The left edge of the knob of bar 1-4 showing `volume` (-3000 ... 0).
int knobX(const GameDefinition& d, int knobHalfWidth, int bar, int volume);

// The volume of bar 1-4 for a pointer at x: -3000 up to a quarter knob width
// past the bar's left edge, 0 from a quarter knob width before its right end,
// in steps between.
int volumeAtPointer(const GameDefinition& d, int knobHalfWidth, int bar, int x);

// The leftmost x on bar 1-4 whose volume is `volume` or more: a click there
// keeps that volume as near as the bar's steps allow.
int pointerForVolume(const GameDefinition& d, int knobHalfWidth, int bar, int volume);

} // namespace veskar
