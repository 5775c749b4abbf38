#pragma once
// What the player and stderr are told when no installed face draws Japanese.
// The box is in English: without a Japanese face the toolkit cannot draw
// Japanese either, and the box would show only empty squares.

#include <string>

#include "shell/exit_codes.h"

namespace veskar {

inline std::string missingFontDetail() {
    return std::string("no installed font can draw its Japanese text; install the package ") +
           kJapaneseFontPackage;
}

inline std::string missingFontMessage() {
    const std::string package = kJapaneseFontPackage;
    return "No installed font can show this game's Japanese text. Install the package " + package +
           " (for example: sudo apt install " + package + ").";
}

} // namespace veskar
