#pragma once
// The parsers of file and script bytes that the fuzzers drive. Each target
// takes any bytes, must return without crashing or hanging, and aborts when a
// parser breaks a promise its callers rely on. The same functions replay the
// seed corpora in the normal test run.

#include <cstdint>
#include <span>
#include <string_view>

namespace veskar::fuzz {

using Bytes = std::span<const std::uint8_t>;

// Both index layouts of an archive file, then lookups of names in them.
void archiveIndex(Bytes data);
// The engine's packed picture format.
void packedPicture(Bytes data);
// JPEG pictures (the JPEG archive's entries, animation frames).
void jpegPicture(Bytes data);
// 24-bit BMP files.
void bmpPicture(Bytes data);
// The expression language: the bytes as an expression, a condition and an assignment.
void expression(Bytes data);
// The game definition `_config` (lines split at LF or NUL).
void gameDefinition(Bytes data);
// Composite sprite definitions `_sprset`, drawn in a tiny game.
void spriteSets(Bytes data);
// Lines taken in turn as assignments and conditions, on banks kept between inputs.
void assignmentsAndConditions(Bytes data);
// A whole main script (lines split at LF or NUL) played headless for a few virtual seconds;
// what follows a 0x1E byte is the game's definition.
void scriptRun(Bytes data);

// The `effect` definition (the first line, less its first byte, names the section).
void effectDefinition(Bytes data);
// The arguments of bg_anim, manpu/sprmv (field splitting), anim, obj_ and scroll.
void effectArguments(Bytes data);
// Animation entries: the table checked against the entry's size, the first
// frames decoded, and DoubleFrame against its reference on small frames.
void animationEntry(Bytes data);
// The choice lines of `select` and `clickmap`, and the regions of a click map
// (the bytes as a script and as the "map" definition).
void choices(Bytes data);
// A saved game's slot file: the whole file when the input has its size,
// otherwise the input's bytes laid over a valid file at the offset its first
// three bytes give; one that passes the checks is loaded and played on.
void slotFile(Bytes data);
// The selection tree definition "seltree", read and then shown and pointed at in a tiny game.
void selectionTree(Bytes data);

// The map's definition "mapctrl": every place, exit and route within its limits.
void mapDefinition(Bytes data);

// The closing sequences' definitions: the bytes as a roll definition, the
// staff list "sroll" and the end roll "endroll".
void rollDefinitions(Bytes data);

// The recollection menu's definition "sys_flashbak" (lines split at LF or NUL).
void recollectionDefinition(Bytes data);
// kaiso.dat's record slots, checked against a definition that the input's
// bytes before a 0x1E byte give; accepted slots are edited by drops.
void recordSlotsFile(Bytes data);

// The gallery's `view` definition, read for the usual view names.
void viewDefinition(Bytes data);

// A script as an author writes it (UTF-8) encoded for the archive, every
// problem of it found.
void scriptSource(Bytes data);

// A movie file played by the FFmpeg movie player for three seconds: frames
// drawn and sound read; a refusal says why in one line.
void moviePlayer(Bytes data);

// A sound entry taken as an effect (WADY one-shot), a music stream's header,
// an Ogg voice and a WAV file: each refused in words or decoded whole, never
// to more than its header claims.
void soundEntry(Bytes data);

struct Target {
    std::string_view name; // also the folder of its corpus under fuzz/corpus/
    void (*run)(Bytes data);
};

std::span<const Target> targets();

} // namespace veskar::fuzz
