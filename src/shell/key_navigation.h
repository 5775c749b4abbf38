#pragma once
// The arrow keys on the screens the mouse was made for (the map, the gallery,
// the recollection menu): they put the pointer on the next thing to point at
// in the arrow's direction, so that everything lights up and answers exactly
// as it does under the mouse, and Return clicks it.

#include <optional>
#include <span>

#include "platform/host.h"

namespace veskar {

// The middle of a rectangle, where the keys put the pointer.
Point centreOf(const Rect& r);

// Which of `targets` an arrow key (keys::Left ... keys::Down) moves to from
// the one the pointer is on: the nearest whose middle lies that way, keeping
// to its row or column where it can; with nothing that way, round to the far
// side. With the pointer on none of them, the first. Nothing when there are
// no targets or the key is no arrow.
std::optional<std::size_t> targetForArrow(std::span<const Rect> targets, Point pointer, int key);

} // namespace veskar
