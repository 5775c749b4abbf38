/*
 * Maps script command lines to the Commands handlers through one fixed table. Each row gives a
 * keyword, the offset in the line where arguments begin, a Flow value, the member handler and a
 * description of its arguments. matchCommand finds the row index for a line, and commandArgsAt and
 * commandArgs use that index to cut the arguments out of the same line. "exit" and "vend" share
 * one handler.
 */
#include "script/command_table.h"

#include "core/sjis.h"
#include "script/commands.h"

namespace veskar {

namespace {
constexpr Flow kGoOn = Flow::GoOn;
constexpr Flow kEnd = Flow::EndStep;
using C = Commands;
} // namespace

// Row order matters, since matchCommand takes the first keyword that prefixes the line. "exitgame"
// stands before "exit" so it is not taken as "exit", and trailing spaces keep "se " and "spr "
// from matching "seloop" or "sprmv". The second column is where arguments begin: 5 for "gra " is
// the skipped first character plus the keyword's four.
const std::array<CommandRow, kCommandCount> kCommandTable = {{
    {"gra ", 5, kGoOn, &C::gra, {"NAME [MODE] [L|R]", 1, 3, "w"}},
    {"music ", 7, kGoOn, &C::music, {"N", 1, 1, "n"}},
    {"cv ", 4, kGoOn, &C::cv, {"NAME", 1, 1, "w"}},
    {"go ", 4, kGoOn, &C::go, {"LABEL", 1, kRestOfLine, "w"}},
    {"clrb", 6, kGoOn, &C::clrb, kUncounted},
    {"select", 0, kEnd, &C::select, kNoArguments},
    {"clickmap ", 10, kEnd, &C::clickmap, {"NAME", 1, 1, "w"}},
    {"switch", 8, kEnd, &C::runSwitch, {"[NAME]", 0, 1, "w"}},
    {"chain ", 7, kEnd, &C::chain, {"SCRIPT[:LABEL]", 1, 1, "w"}},
    {"wait_v_end", 0, kEnd, &C::waitVoiceEnd, kNoArguments},
    {"spr ", 5, kGoOn, &C::spr, {"NAME[,NAME...][,MODE]", 1, kRestOfLine, "w"}},
    {"calc ", 6, kGoOn, &C::calc, {"ASSIGNMENT", 1, kRestOfLine, "w"}},
    {"if ", 4, kEnd, &C::runIf, {"(CONDITION) TARGET", 1, kRestOfLine, "w"}},
    {"ptset ", 7, kGoOn, &C::ptset, {"X1,Y1,X2,Y2,X,Y", 6, 6, "wwwwww"}},
    {"call ", 6, kEnd, &C::call, {"SCRIPT[:LABEL]", 1, 1, "w"}},
    {"end", 0, kEnd, &C::end, kNoArguments},
    {"mode ", 6, kEnd, &C::mode, {"0|1", 1, 1, "n"}},
    {"load", 0, kEnd, &C::load, kNoArguments},
    {"gameinit", 0, kGoOn, &C::gameinit, kNoArguments},
    {"grb ", 5, kGoOn, &C::grb, {"NAME [MODE] [L|R]", 1, 3, "w"}},
    {"win_close", 0, kGoOn, &C::winClose, kNoArguments},
    {"special ", 9, kEnd, &C::special, {"N", 1, kRestOfLine, "n"}},
    {"gameclr", 0, kGoOn, &C::gameclr, kNoArguments},
    {"partsload ", 11, kGoOn, &C::partsload, {"NAME[,NAME]", 1, 2, "ww"}},
    {"movie ", 7, kGoOn, &C::movie, {"FILE", 1, kRestOfLine, "w"}},
    {"mark ", 6, kGoOn, &C::mark, {"N", 1, 1, "n"}},
    {"bg ", 4, kGoOn, &C::bg, {"NAME [MODE]", 1, 2, "wn"}},
    {"fix", 0, kGoOn, &C::fix, kNoArguments},
    {"sleep ", 7, kEnd, &C::sleep, {"MS", 1, 1, "n"}},
    {"seltree", 9, kEnd, &C::seltree, {"[N]", 0, 1, "n"}},
    {"string ", 8, kGoOn, &C::string, {"SLOT TEXT", 2, kRestOfLine, "nw"}},
    {"direct ", 8, kGoOn, &C::direct, {"NAME[,MS[,X[,Y]]]", 1, 4, "wnnn"}},
    {"save", 0, kEnd, &C::save, kNoArguments},
    {"break", 0, kEnd, &C::breakSkip, kNoArguments},
    {"win_open", 0, kGoOn, &C::winOpen, kNoArguments},
    {"title ", 7, kGoOn, &C::title, {"TEXT", 1, kRestOfLine, "w"}},
    {"backto", 0, kGoOn, &C::backto, kNoArguments},
    {"map", 0, kEnd, &C::map, kUncounted},
    {"bg_anim", 9, kGoOn, &C::bgAnim, {"PERIOD,NAME,NAME...|END", 1, kRestOfLine, "w"}},
    {"roll ", 6, kEnd, &C::roll, {"NAME", 1, 1, "w"}},
    {"anim", 6, kEnd, &C::anim, {"NAME,...", 1, kRestOfLine, "w"}},
    {"shake", 7, kEnd, &C::shake, {"MODE[,AMPLITUDE[,MS]]", 1, 3, "nnn"}},
    {"cjmp", 6, kGoOn, &C::runCjmp, {"[EXPRESSION]", 0, kRestOfLine, "w"}},
    {"setname", 0, kEnd, &C::setname, kNoArguments},
    {"ovr", 5, kEnd, &C::ovr, {"NAME[,MODE[,X[,Y]]]", 1, 4, "wnnn"}},
    {"viewer", 8, kEnd, &C::viewer, {"NAME", 1, 1, "w"}},
    {"se ", 4, kGoOn, &C::se, {"NAME", 1, 1, "w"}},
    {"seloop ", 8, kGoOn, &C::seloop, {"NAME", 1, 1, "w"}},
    {"seoff", 0, kGoOn, &C::seoff, kNoArguments},
    {"exitgame", 0, kEnd, &C::exitgame, kNoArguments},
    {"rec", 0, kGoOn, &C::rec, kNoArguments},
    {"tw_set ", 8, kGoOn, &C::twSet, {"0|1", 1, 1, "n"}},
    {"exit", 0, kEnd, &C::endReplay, kNoArguments},
    {"obj_", 5, kGoOn, &C::objects, kUncounted},
    {"sroll", 0, kEnd, &C::sroll, kNoArguments},
    {"scroll ", 8, kEnd, &C::scroll, {"NAME,...", 1, kRestOfLine, "w"}},
    {"kaisou", 0, kEnd, &C::kaisou, kNoArguments},
    {"chgprm", 0, kEnd, &C::accepted, kUncounted},
    {"cgfull", 0, kEnd, &C::cgfull, kNoArguments},
    {"effect", 8, kEnd, &C::effect, {"NAME", 1, kRestOfLine, "w"}},
    {"vend", 0, kEnd, &C::endReplay, kNoArguments},
    {"manpu ", 7, kGoOn, &C::manpu, {"NAME,...", 1, kRestOfLine, "w"}},
    {"sprmv ", 7, kEnd, &C::sprmv, {"NAME,...", 1, kRestOfLine, "w"}},
    {"efxanim ", 9, kEnd, &C::efxanim, {"NAME,...", 1, kRestOfLine, "w"}},
    {"wipeset ", 9, kEnd, &C::wipeset, {"NAME", 1, 1, "w"}},
}};

// line[0] is skipped before matching, and an empty line matches no row.
std::optional<int> matchCommand(std::string_view line) {
    if (line.empty()) return std::nullopt;
    const std::string_view rest = line.substr(1);
    for (int i = 0; i < kCommandCount; ++i)
        if (startsWithIgnoreAsciiCase(rest, kCommandTable[static_cast<std::size_t>(i)].keyword)) return i;
    return std::nullopt;
}

// This is an exact, case-sensitive match with any trailing space included: "gra " finds its row,
// "gra" does not.
std::optional<int> commandNumber(std::string_view keyword) {
    for (int i = 0; i < kCommandCount; ++i)
        if (kCommandTable[static_cast<std::size_t>(i)].keyword == keyword) return i;
    return std::nullopt;
}

int commandArgsAt(int index, std::string_view line) {
    // An unknown index gives 0, so commandArgs then returns the whole line.
    if (index < 0 || index >= kCommandCount) return 0;
    const CommandRow& row = kCommandTable[static_cast<std::size_t>(index)];
    // Index 5 is the character right after "anim", so a line spelled "animq" has its arguments one
    // place further on, at 7.
    if (row.keyword == "anim" && line.size() > 5 && line[5] == 'q') return row.argsAt + 1;
    return row.argsAt;
}

std::string_view commandArgs(int index, std::string_view line) {
    const auto at = static_cast<std::size_t>(commandArgsAt(index, line));
    // A start at or past the line's end gives an empty view, as for a line ending right after "gra
    // ".
    return at < line.size() ? line.substr(at) : std::string_view{};
}

} // namespace veskar
