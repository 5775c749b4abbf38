/*
 * Keeps the game definition's sizes and positions within what the engine can hold: each
 * out-of-range value is replaced, and a note for each change goes into d.notes. Sizes go through
 * definitionSize against a screen or text page limit; positions go through clampCoordinate against
 * ±kCoordinateLimit. Tables of member pointers let one loop handle each list of keys, with the key
 * used as the name in the note.
 */
#include "shell/definition_bounds.h"

#include <string>

#include "core/bounded_numbers.h"
#include "graphics/pictures.h"
#include "shell/game_definition.h"
#include "text/text_layout.h"

namespace veskar {

namespace {

void keepSize(GameDefinition& d, int& field, int limit, const char* key) {
    std::string note;
    // definitionSize returns the value to use and fills note when it changed something; only a
    // non-empty note is kept.
    field = definitionSize(field, limit, key, &note);
    if (!note.empty()) d.notes.push_back(std::move(note));
}

void keepPosition(GameDefinition& d, int& field, const char* key) {
    const int kept = clampCoordinate(field);
    // A value that clampCoordinate keeps unchanged adds no note.
    if (kept == field) return;
    // The note names the key, the given value, the limit and the value now used.
    d.notes.push_back("_config: " + std::string(key) + " " + std::to_string(field) + " is beyond ±" +
                      std::to_string(kCoordinateLimit) + "; " + std::to_string(kept) + " used");
    field = kept;
}

} // namespace

void boundDefinitionGeometry(GameDefinition& d) {
    // The window, the name plate and the click-wait icon each get pictures of these sizes.
    keepSize(d, d.TXW_SIZE_X, kScreenWidth, "TXW_SIZE_X");
    keepSize(d, d.TXW_SIZE_Y, kScreenHeight, "TXW_SIZE_Y");
    keepSize(d, d.NP_SZ_X, kScreenWidth, "NP_SZ_X");
    keepSize(d, d.NP_SZ_Y, kScreenHeight, "NP_SZ_Y");
    keepSize(d, d.CLICK_WAIT_SIZE_X, kScreenWidth, "CLICK_WAIT_SIZE_X");
    keepSize(d, d.CLICK_WAIT_SIZE_Y, kScreenHeight, "CLICK_WAIT_SIZE_Y");

    // Columns and rows of text: the page the engine keeps has this many.
    keepSize(d, d.MOJI_MAX_X, kPageColumns, "MOJI_MAX_X");
    keepSize(d, d.MOJI_MAX_Y, kPageRows, "MOJI_MAX_Y");
    keepSize(d, d.MOJI_MAX2_X, kPageColumns, "MOJI_MAX2_X");
    keepSize(d, d.MOJI_MAX2_Y, kPageRows, "MOJI_MAX2_Y");

    // Each entry pairs a member pointer with its key, so d.*p.field reaches the field the key
    // names.
    const struct {
        int GameDefinition::*field;
        const char* key;
    } positions[] = {
        {&GameDefinition::TXW_OFS_X, "TXW_OFS_X"},
        {&GameDefinition::TXW_OFS_Y, "TXW_OFS_Y"},
        {&GameDefinition::NP_OFS_X, "NP_OFS_X"},
        {&GameDefinition::NP_OFS_Y, "NP_OFS_Y"},
        {&GameDefinition::CLICK_WAIT_OFS_X, "CLICK_WAIT_OFS_X"},
        {&GameDefinition::CLICK_WAIT_OFS_Y, "CLICK_WAIT_OFS_Y"},
        {&GameDefinition::TX_OFS_X, "TX_OFS_X"},
        {&GameDefinition::TX_OFS_Y, "TX_OFS_Y"},
        {&GameDefinition::TX_PITCH_X, "TX_PITCH_X"},
        {&GameDefinition::TX_PITCH_Y, "TX_PITCH_Y"},
        {&GameDefinition::TX2_OFS_X, "TX2_OFS_X"},
        {&GameDefinition::TX2_OFS_Y, "TX2_OFS_Y"},
        {&GameDefinition::TX2_PITCH_X, "TX2_PITCH_X"},
        {&GameDefinition::TX2_PITCH_Y, "TX2_PITCH_Y"},
        {&GameDefinition::SELECT_Y_POS, "SELECT_Y_POS"},
        {&GameDefinition::SELECT_Y_PITCH, "SELECT_Y_PITCH"},
    };
    for (const auto& p : positions)
        keepPosition(d, d.*p.field, p.key);

    // The in-game configuration screen: areas, bars and their size are positions too.
    const struct {
        Rect4 GameDefinition::*field;
        const char* key;
    } areas[] = {
        {&GameDefinition::CFG_WM_WIN, "CFG_WM_WIN"},
        {&GameDefinition::CFG_WM_FULL, "CFG_WM_FULL"},
        {&GameDefinition::CFG_GM_NORMAL, "CFG_GM_NORMAL"},
        {&GameDefinition::CFG_GM_FAST, "CFG_GM_FAST"},
        {&GameDefinition::CFG_TM_NORMAL, "CFG_TM_NORMAL"},
        {&GameDefinition::CFG_TM_FAST, "CFG_TM_FAST"},
        {&GameDefinition::CFG_MS_STOP, "CFG_MS_STOP"},
        {&GameDefinition::CFG_MS_NONE, "CFG_MS_NONE"},
        {&GameDefinition::CFG_CLOSE, "CFG_CLOSE"},
        {&GameDefinition::CFG_DETAIL, "CFG_DETAIL"},
        {&GameDefinition::CFG_VOL_CVTEST, "CFG_VOL_CVTEST"},
        {&GameDefinition::CFG_VOL_DEFAULT, "CFG_VOL_DEFAULT"},
    };
    // All four numbers of each rectangle are checked separately under the area's key, so one
    // rectangle can add up to four notes.
    for (const auto& a : areas)
        for (int& v : (d.*a.field).v)
            keepPosition(d, v, a.key);
    for (int& v : d.CFG_VOL_BAR)
        keepPosition(d, v, "CFG_VOL_BAR");
    // Names matched by index with CFG_VOL[0..3].
    const char* bars[] = {"CFG_VOL1", "CFG_VOL2", "CFG_VOL3", "CFG_VOL4"};
    for (int i = 0; i < 4; ++i)
        for (int& v : d.CFG_VOL[i])
            keepPosition(d, v, bars[i]);
}

} // namespace veskar
