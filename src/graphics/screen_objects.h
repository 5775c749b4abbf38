#pragma once
// Screen objects (`obj_`): up to 32 small pictures with their masks that a
// script stamps onto the shown screen, into nextScreen or into an off-screen
// buffer shown in one copy; and `scroll`, which pans a picture larger than
// the screen across the window.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/picture.h"

namespace veskar {

class Engine;

constexpr int kObjectSlots = 32;
// The longest wait of an object command.
constexpr std::int32_t kMaxObjectWait = 60000;

// The subcommands, in the order their keywords are tried.
enum class ObjectVerb { Load, Del, Set, Era, BMake, BEnd, BReset, BSet, BShow, Fix, None };

// The text of an `obj_` argument cut into its fields; the numbers are
// expressions the engine evaluates.
struct ObjectCommand {
    ObjectVerb verb = ObjectVerb::None;
    std::string n, x, y;
    std::optional<std::string> wait; // only when a comma or blank follows the start of y
    std::string name;                // "load " and "b_make"
};
ObjectCommand parseObjectCommand(std::string_view text);

struct ScrollArgs {
    std::string name;
    std::int32_t mode = 0, period = 0, transition = 0;
};
ScrollArgs parseScrollArgs(std::string_view text);

struct ScreenObject {
    bool objectLoaded = false;
    Picture objectPicture; // the object over its mask (top half, bottom half)
    Picture objectArea;    // the working picture: a screen area with the object in it
};

class ScreenObjects {
public:
    explicit ScreenObjects(Engine& engine) : engine_(engine) {}

    // Start-up: every slot unloaded, no object buffer.
    void ResetObjects();
    void RunObjectCommand(std::string_view text);
    // objectArea[n] := the area of `source` at (x, y) with object n blended in.
    void StampObject(int n, int x, int y, const Picture& source);
    void ScrollPicture(std::string_view text);

    std::array<ScreenObject, kObjectSlots> objects;
    Picture objectBuffer;
    bool objectBufferActive = false;

private:
    // Slot n when it is a slot number; a problem for the author otherwise.
    ScreenObject* slot(std::int32_t n, std::string_view text);
    void waitFor(const std::optional<std::string>& wait);

    Engine& engine_;
};

} // namespace veskar
