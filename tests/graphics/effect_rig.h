#pragma once
// An engine on a headless host that notes what the window shows at each
// present and can click at a chosen moment, over a small game with a grey
// screen, three solid full-screen frames F01 ... F03 and a sprite B01.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/packed_picture.h"
#include "support/fixture_game.h"

namespace veskar::test {

inline std::vector<std::uint8_t> packedSolid(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return *EncodePackedPicture(p);
}

// A headless host that notes what the window shows at each present, and
// that can click (EffectInterrupt = 1) once virtual time reaches a moment.
class RecordingHost : public HeadlessHost {
public:
    RecordingHost() : HeadlessHost({}) {}
    struct Shown {
        std::uint32_t time;
        Colour centre;
    };
    void present(const Rect& r) override {
        HeadlessHost::present(r);
        shown.push_back({clock().tickCount(), windowPicture().pixel(probe.x, probe.y)});
    }
    void processMessages() override {
        HeadlessHost::processMessages();
        if (onMessages) onMessages();
        if (slowAt && clock().tickCount() >= *slowAt) {
            // A frame that took long: virtual time jumps on.
            slowAt.reset();
            clock().sleep(slowBy);
        }
        if (engine && clickAt && clock().tickCount() >= *clickAt && engine->run.InEffect) {
            engine->run.EffectInterrupt = 1;
            clickAt.reset();
        }
    }
    // The colour shown at the centre at time t (the last present at or before t).
    Colour at(std::uint32_t t) const {
        Colour c = 0;
        for (const auto& s : shown)
            if (s.time <= t) c = s.centre;
        return c;
    }
    std::vector<Shown> shown;
    std::optional<std::uint32_t> clickAt;
    Engine* engine = nullptr;
    Point probe{400, 300};
    std::function<void()> onMessages;
    std::optional<std::uint32_t> slowAt;
    std::uint32_t slowBy = 0;
};

constexpr Colour kGrey = makeColour(100, 120, 140);

struct EffectRig {
    explicit EffectRig(const std::string& effectScript = "",
                       const std::function<void(FixtureGame&)>& more = {}) {
        game.addScript("main", "");
        if (!effectScript.empty()) game.addScript("effect", effectScript);
        game.addEntry("vk_gra.vsk", "GREY", packedSolid(800, 600, kGrey));
        for (int i = 1; i <= 3; ++i)
            game.addEntry("vk_gra.vsk", "F0" + std::to_string(i),
                          packedSolid(800, 600, makeColour(10 * i, 0, 0)));
        game.addEntry("vk_gra.vsk", "B01", packedSolid(40, 60, makeColour(200, 0, 0)));
        game.addEntry("vk_gra.vsk", "M01", packedSolid(40, 60, makeColour(255, 255, 255)));
        if (more) more(game);
        game.write();
        engine = std::make_unique<Engine>(Platform{host, host.clock(), store, audio, nullptr},
                                          EngineOptions{game.path(), 1});
        host.attach(*engine);
        host.engine = engine.get();
        engine->FormCreate();
        engine->settings.GMode = 1;
        auto& p = engine->pictures;
        p.LoadPicture("GREY", p.nextScreen);
        p.sceneBuffer = p.nextScreen;
        p.bgPicture = p.nextScreen;
        host.windowPicture() = p.nextScreen;
        host.shown.clear();
    }
    std::uint32_t now() { return host.clock().tickCount(); }

    FixtureGame game;
    RecordingHost host;
    IniSettingsStore store{std::nullopt};
    VirtualAudioDevice audio{host.clock()};
    std::unique_ptr<Engine> engine;
};

} // namespace veskar::test
