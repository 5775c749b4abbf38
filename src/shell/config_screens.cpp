/*
 * Opens the settings from the "設定" command as either the modal configuration dialog or the in-game
 * screen drawn from the game's own pictures, turns mouse and key events on that screen into
 * setting changes, and stores and applies them on close. OpenSettings marks the run busy and locks
 * commands; the dialog path undoes this as soon as the modal dialog returns, while the in-game
 * path leaves commands locked until CloseSimpleScreen. While shown_, the face, lit and knob
 * pictures and a copy of the game screen are held. drawSimpleScreen composes nextScreen from them,
 * and paintArea patches single areas straight onto the window for the hover and pressed looks.
 */
#include "shell/config_screens.h"

#include <algorithm>

#include "core/sjis.h"
#include "graphics/kernels.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/settings_dialogs.h"
#include "shell/config_dialog.h"
#include "shell/engine.h"
#include "shell/key_navigation.h"
#include "shell/simple_screen_layout.h"
#include "shell/simple_screen_speech.h"

namespace veskar {

namespace {
// Areas that light up under the pointer.
bool hasHover(int area) {
    // Only these four buttons light on hover; each toggle pair is lit by its current value in
    // drawSimpleScreen instead.
    return area == kAreaDialog || area == kAreaClose || area == kAreaVoiceTest || area == kAreaDefaultVolumes;
}

// The four bars take consecutive area numbers, so bar n (1-4) is area kAreaVolumeBar1 + n - 1.
bool isVolumeBar(int area) { return area >= kAreaVolumeBar1 && area < kAreaVolumeBar1 + 4; }

// Ticks waited before leaving and after entering full screen, so the window can settle.
constexpr std::uint32_t kScreenModeSettleMs = 100;
// A key moves a volume knob by a tenth of the bar.
constexpr int kVolumeKeyStep = (kVolumeMax - kVolumeMin) / 10;
} // namespace

void ConfigScreens::OpenSettings() {
    // Opening it over itself would keep the screen itself as the game screen to go back to.
    if (shown_) return;
    auto& run = engine_.run;
    engine_.sound.PlaySoundByName("SSE07");
    // With the script stopped and commands locked, nothing else runs while a screen is up;
    // UpdateCommandAvailability makes the lock take effect.
    run.Busy = 1;
    run.ScriptRunning = false;
    run.CommandsLocked = true;
    engine_.input.UpdateCommandAvailability();

    const GameDefinition& d = engine_.definition;
    // A game without both pictures has no in-game screen to show.
    if (d.CFG_GRA[0].empty() || d.CFG_GRA[1].empty()) engine_.settings.CONFIG_MODE = 1;

    // The dialog is modal, so when ShowConfigDialog returns it is closed and the run state is
    // restored here in reverse order.
    if (engine_.settings.CONFIG_MODE != 0) {
        ShowConfigDialog();
        run.CommandsLocked = false;
        engine_.input.UpdateCommandAvailability();
        run.ScriptRunning = true;
        run.Busy = 0;
        return;
    }
    // Busy is cleared so toggleFullScreen and the mouse handlers work while the screen is up; the
    // script stays stopped and commands locked until the screen closes.
    run.Busy = 0;
    openSimpleScreen();
}

void ConfigScreens::ShowConfigDialog() {
    // Without a dialogs host nothing is shown and appearanceChanged stays false, but ApplySettings
    // still runs and re-reads the stored values.
    ConfigDialog dialog(engine_);
    if (engine_.dialogs) engine_.dialogs->showConfigDialog(dialog);
    // Copied before the dialog goes out of scope, because ApplySettings reads the member.
    appearanceChanged_ = dialog.appearanceChanged();
    ApplySettings();
}

void ConfigScreens::ApplySettings() {
    auto& run = engine_.run;
    Settings& st = engine_.settings;
    if (appearanceChanged_) {
        appearanceChanged_ = false;
        engine_.window.BuildWindowPicture();
        engine_.glyphs.RebuildGlyphCache();
        // The rebuilt window is composed onto the visible screen only during play with no choice
        // up; other modes are left as they are.
        if (run.ScreenMode == screen_mode::kPlay && run.ChoiceMode == 0) {
            engine_.window.ComposeScreenWithWindow();
            engine_.screen.showAt(engine_.pictures.nextScreen, 0, 0);
        }
    }
    // The values in effect are passed to readInt along with each key.
    if (engine_.settingsSection) {
        SettingsSection& s = *engine_.settingsSection;
        st.Delay = s.readInt("Delay", st.Delay);
        st.GMode = s.readInt("GMode", st.GMode);
        st.SMode = s.readInt("SMode", st.SMode);
    }
    // A switch happens only when the stored mode differs from the state in effect.
    if (st.SMode != run.FullScreenState) switchScreenMode();
}

void ConfigScreens::toggleFullScreen() {
    auto& run = engine_.run;
    // Not from inside a blocking loop, nor while the last switch settles.
    if (switching_ || run.Busy || run.InEffect) return;
    Settings& st = engine_.settings;
    st.SMode = run.FullScreenState != 0 ? 0 : 1; // the corner window goes full screen too
    switchScreenMode();
    // The in-game screen shows the mode switch, so it is redrawn with the other side lit.
    if (shown_) {
        drawSimpleScreen();
        engine_.screen.showAt(engine_.pictures.nextScreen, 0, 0);
    }
}

void ConfigScreens::switchScreenMode() {
    auto& run = engine_.run;
    // Makes toggleFullScreen return while the waits below are running.
    switching_ = true;
    const auto settle = [&] {
        engine_.frameTimer.WaitUntilTick(engine_.clock.tickCount() + kScreenModeSettleMs);
    };
    // The earlier Busy value is restored afterwards, so a caller that was already busy stays busy.
    const auto wasBusy = run.Busy;
    run.Busy = 1;
    // Leaving comes first, so going from one full screen mode to another leaves and then
    // re-enters.
    if (run.FullScreenState != 0) {
        settle();
        engine_.leaveFullScreen();
    }
    if (engine_.settings.SMode != 0) {
        engine_.enterFullScreen();
        settle();
    }
    run.Busy = wasBusy;
    switching_ = false;
    // Stored after the switch has been applied.
    if (engine_.settingsSection) engine_.settingsSection->WriteSetting("SMode", engine_.settings.SMode);
}

// --- The in-game screen ------------------------------------------------------

void ConfigScreens::openSimpleScreen() {
    const GameDefinition& d = engine_.definition;
    // A picture the game does not ship stays empty; the screen still opens.
    face_ = Picture();
    lit_ = Picture();
    knob_ = Picture();
    engine_.pictures.LoadPicture(d.CFG_GRA[0], face_);
    engine_.pictures.LoadPicture(d.CFG_GRA[1], lit_);
    if (!d.CFG_VOL_KNOB.empty()) engine_.pictures.LoadPicture(d.CFG_VOL_KNOB, knob_);
    // drawSimpleScreen overwrites nextScreen; this copy of the game screen is put back on close.
    savedScreen_ = engine_.pictures.nextScreen;
    // With no knob picture both sizes are 0, and drawSimpleScreen draws no knobs.
    knobHalfWidth_ = knob_.width() / 2;
    knobHeight_ = knob_.height();
    hoverArea_ = kAreaNone;
    draggedBar_ = 0;
    shown_ = true;
    drawSimpleScreen();
    engine_.screen.showAt(engine_.pictures.nextScreen, 0, 0);
    engine_.narrator.announce(sjisText("設定画面"));
}

// Bar 1 is the master volume; bars 2-4 are Vol[0] to Vol[2]. Callers pass 1-4.
int& ConfigScreens::barVolume(int bar) {
    if (bar == 1) return engine_.sound.MasterVolume;
    return engine_.settings.Vol[bar - 2];
}

void ConfigScreens::setBarVolume(int bar, int volume) {
    barVolume(bar) = volume;
    // Makes the new volume heard at once.
    engine_.sound.ApplyVolumes();
}

void ConfigScreens::drawSimpleScreen() {
    const GameDefinition& d = engine_.definition;
    const Settings& st = engine_.settings;
    Picture& next = engine_.pictures.nextScreen;
    // The whole face first; each chosen area is then copied from lit_ at the same coordinates, so
    // the two pictures share one layout.
    next.copyFrom(face_, 0, 0, face_.width(), face_.height(), 0, 0);
    const auto light = [&](int area) {
        const Rect4 r = simpleAreaRect(d, area);
        next.copyFrom(lit_, r.v[0], r.v[1], r.v[2] - r.v[0], r.v[3] - r.v[1], r.v[0], r.v[1]);
    };
    light(st.SMode != 0 ? kAreaFullScreen : kAreaWindowed);
    light(st.GMode != 0 ? kAreaGraphicsFast : kAreaGraphicsNormal);
    // Delay 0 means text typed out, any other value means all at once.
    light(st.Delay == 0 ? kAreaTextTyped : kAreaTextAtOnce);
    light(st.Seen != 0 ? kAreaStopUnread : kAreaSkipUnread);
    if (knob_.empty()) return;
    for (int bar = 1; bar <= 4; ++bar) {
        // A stored volume outside the range draws the knob at the bar's end.
        const int volume = std::clamp(barVolume(bar), kVolumeMin, kVolumeMax);
        DrawHalfMaskedH(next, knobX(d, knobHalfWidth_, bar, volume), knob_, d.CFG_VOL[bar - 1][1]);
    }
}

void ConfigScreens::paintArea(int area, const Picture& from) {
    const Rect4 r = simpleAreaRect(engine_.definition, area);
    // Clipped to the picture and the window alike.
    const int left = std::clamp(r.v[0], 0, kScreenWidth), top = std::clamp(r.v[1], 0, kScreenHeight);
    const int right = std::clamp(r.v[2], 0, kScreenWidth), bottom = std::clamp(r.v[3], 0, kScreenHeight);
    // An area that lies wholly off screen, or is empty after clipping, paints nothing.
    if (right <= left || bottom <= top) return;
    engine_.host.windowPicture().copyFrom(from, left, top, right - left, bottom - top, left, top);
    // Only the patched rectangle is presented.
    engine_.host.present({left, top, right - left, bottom - top});
}

void ConfigScreens::SimpleScreenMouseMove(Point p) {
    if (!shown_) return;
    // During a drag only x counts, so the pointer may leave the bar and still set the volume.
    if (draggedBar_ != 0) {
        const int v = volumeAtPointer(engine_.definition, knobHalfWidth_, draggedBar_, p.x);
        // The same value again skips the redraw and the speech.
        if (v == dragValue_) return;
        dragValue_ = v;
        setBarVolume(draggedBar_, v);
        drawSimpleScreen();
        engine_.screen.showAt(engine_.pictures.nextScreen, 0, 0);
        narrateArea(kAreaVolumeBar1 + draggedBar_ - 1);
        return;
    }
    const int area = simpleAreaAt(engine_.definition, p);
    // Speech and repainting happen only when the pointer enters a new area.
    if (area == hoverArea_) return;
    // The old area goes back to its face look before the new one lights.
    if (hasHover(hoverArea_)) paintArea(hoverArea_, face_);
    if (hasHover(area)) paintArea(area, lit_);
    hoverArea_ = area;
    narrateArea(area);
}

void ConfigScreens::narrateArea(int area) {
    const std::string text = simpleAreaSpeech(area, engine_.settings, engine_.sound.MasterVolume);
    // An empty text means the area has nothing to say.
    if (!text.empty()) engine_.narrator.itemReached(text);
}

std::optional<Point> ConfigScreens::areaTarget(int area) const {
    const GameDefinition& d = engine_.definition;
    const Rect4 r = simpleAreaRect(d, area);
    // An empty or inverted rectangle is an area the game leaves out.
    if (r.v[2] <= r.v[0] || r.v[3] <= r.v[1]) return std::nullopt;
    const Rect rect{r.v[0], r.v[1], r.v[2] - r.v[0], r.v[3] - r.v[1]};
    Point p = centreOf(rect);
    if (isVolumeBar(area)) {
        // On the knob: a click there keeps the volume as it is.
        const int bar = area - kAreaVolumeBar1 + 1;
        const int volume = std::clamp(barVolume(bar), kVolumeMin, kVolumeMax);
        p.x = pointerForVolume(d, knobHalfWidth_, bar, volume);
    }
    return p;
}

std::optional<Point> ConfigScreens::simpleScreenKeyTarget(int key, Point pointer) {
    // No key moves the pointer while a bar is being dragged.
    if (!shown_ || draggedBar_ != 0) return std::nullopt;
    if (key == keys::Escape) return areaTarget(kAreaClose);
    const GameDefinition& d = engine_.definition;
    // The area is found from the pointer, not from hoverArea_, so no mouse move is needed first.
    const int at = simpleAreaAt(d, pointer);
    if (isVolumeBar(at) && (key == keys::Left || key == keys::Right)) {
        const int bar = at - kAreaVolumeBar1 + 1;
        const int now = std::clamp(barVolume(bar), kVolumeMin, kVolumeMax);
        const int next =
            std::clamp(now + (key == keys::Right ? kVolumeKeyStep : -kVolumeKeyStep), kVolumeMin, kVolumeMax);
        // At the end of the range, e.g. Right at kVolumeMax, next equals now: nothing is redrawn,
        // but the value is still spoken and the pointer placed.
        if (next != now) {
            setBarVolume(bar, next);
            drawSimpleScreen();
            engine_.screen.showAt(engine_.pictures.nextScreen, 0, 0);
        }
        narrateArea(at);
        return areaTarget(at);
    }
    std::vector<Rect> targets;
    std::vector<int> areas;
    // targets and areas stay parallel, so the index that targetForArrow returns maps back to an
    // area; empty areas are skipped.
    for (int area = kAreaWindowed; area <= kAreaDefaultVolumes; ++area) {
        const Rect4 r = simpleAreaRect(d, area);
        if (r.v[2] <= r.v[0] || r.v[3] <= r.v[1]) continue;
        targets.push_back({r.v[0], r.v[1], r.v[2] - r.v[0], r.v[3] - r.v[1]});
        areas.push_back(area);
    }
    const auto index = targetForArrow(targets, pointer, key);
    if (!index) return std::nullopt;
    return areaTarget(areas[*index]);
}

void ConfigScreens::SimpleScreenMouseDown(MouseButton, Point p) {
    if (!shown_) return;
    // The area under the pointer is where the click is, even without a move before it.
    SimpleScreenMouseMove(p);
    auto& run = engine_.run;
    Settings& st = engine_.settings;
    const GameDefinition& d = engine_.definition;
    // hoverArea_ has just been updated by the move above.
    const int area = hoverArea_;
    switch (area) {
    case kAreaNone:
        return;
    // The toggles change only Settings; the screen mode switch itself waits until close.
    case kAreaWindowed:
    case kAreaFullScreen:
        st.SMode = area == kAreaFullScreen ? 1 : 0;
        break;
    case kAreaGraphicsNormal:
    case kAreaGraphicsFast:
        st.GMode = area == kAreaGraphicsFast ? 1 : 0;
        break;
    case kAreaTextTyped:
    case kAreaTextAtOnce:
        st.Delay = area == kAreaTextAtOnce ? 1 : 0;
        break;
    case kAreaStopUnread:
    case kAreaSkipUnread:
        st.Seen = area == kAreaStopUnread ? 1 : 0;
        break;
    case kAreaDialog:
        // Closing first writes the settings, switches the mode and restores the game screen; Busy
        // is then held around the modal dialog.
        CloseSimpleScreen();
        run.Busy = 1;
        ShowConfigDialog();
        run.ScriptRunning = true;
        run.Busy = 0;
        return;
    case kAreaClose:
        // The script restarts before closing, and CloseSimpleScreen unlocks the commands.
        run.ScriptRunning = true;
        run.Busy = 0;
        CloseSimpleScreen();
        return;
    case kAreaVoiceTest:
        engine_.sound.FindAndPlaySound("SAMPLECV");
        break;
    case kAreaDefaultVolumes:
        st.Vol[0] = d.VOLUME1;
        st.Vol[1] = d.VOLUME2;
        st.Vol[2] = d.VOLUME3;
        engine_.sound.ApplyVolumes();
        engine_.narrator.itemReached(sjisText("音量を標準に戻しました"));
        break;
    default: { // the volume bars
        const int bar = area - kAreaVolumeBar1 + 1;
        // dragValue_ starts at the clicked value, so a following move to the same value is
        // skipped.
        dragValue_ = volumeAtPointer(d, knobHalfWidth_, bar, p.x);
        setBarVolume(bar, dragValue_);
        draggedBar_ = bar;
        break;
    }
    }
    // The value as it now stands; the buttons have said what they did, or sound.
    if (area <= kAreaSkipUnread || isVolumeBar(area)) narrateArea(area);
    drawSimpleScreen();
    engine_.screen.showAt(engine_.pictures.nextScreen, 0, 0);
    // The pressed look of a button, until the button is let go.
    if (area == kAreaVoiceTest || area == kAreaDefaultVolumes) paintArea(area, face_);
}

void ConfigScreens::SimpleScreenMouseUp(Point) {
    if (!shown_) return;
    // Ends any drag; a button still under the pointer gets its hover light back.
    draggedBar_ = 0;
    if (hoverArea_ == kAreaVoiceTest || hoverArea_ == kAreaDefaultVolumes) paintArea(hoverArea_, lit_);
}

void ConfigScreens::CloseSimpleScreen() {
    if (!shown_) return;
    auto& run = engine_.run;
    const Settings& st = engine_.settings;
    // Puts back the game screen saved when the screen opened.
    engine_.pictures.nextScreen = savedScreen_;
    face_ = Picture();
    lit_ = Picture();
    knob_ = Picture();
    savedScreen_ = Picture();
    shown_ = false;
    draggedBar_ = 0;
    hoverArea_ = kAreaNone;
    if (engine_.settingsSection) {
        SettingsSection& s = *engine_.settingsSection;
        s.WriteSetting("GMode", st.GMode);
        s.WriteSetting("SMode", st.SMode);
        s.WriteSetting("Seen", st.Seen);
        // Delay is stored as 0 or 1 only.
        s.WriteSetting("Delay", st.Delay != 0 ? 1 : 0);
        s.WriteSetting("Vol1", st.Vol[0]);
        s.WriteSetting("Vol2", st.Vol[1]);
        s.WriteSetting("Vol3", st.Vol[2]);
    }
    // The stored mode is applied only when it differs from the state in effect.
    if (st.SMode != run.FullScreenState) switchScreenMode();
    run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
    // The restored game screen is shown after the switch.
    engine_.screen.showAt(engine_.pictures.nextScreen, 0, 0);
}

} // namespace veskar
