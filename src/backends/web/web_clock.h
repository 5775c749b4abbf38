#pragma once
// The browser's clock. Sleeping hands control back to the page (the program
// is built with ASYNCIFY), so a blocking loop of the engine — a transition, a
// fade, a choice waiting for a click — lets the browser paint the frame it
// presented and deliver input before it goes on.

#include <cstdint>

#include <emscripten.h>

#include "platform/clock.h"

namespace veskar {

class WebClock : public Clock {
public:
    std::uint32_t tickCount() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
    }
    void sleep(std::uint32_t milliseconds) override { emscripten_sleep(milliseconds); }
};

} // namespace veskar
