// What a click does in the viewer: turn pages, switch views, show a picture
// full size (panning a tall or wide one), play music, replay a scene and come
// back from it, or leave.

#include <algorithm>

#include "core/sjis.h"
#include "extras/gallery.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "shell/input.h"

namespace veskar {

// Emptying the pictures releases them; OpenGallery then loads the next view's own.
void Gallery::freeViewPictures() {
    PlatePicture_ = Picture{};
    Plate2Picture_ = Picture{};
    DigitPicture_ = Picture{};
    viewPicture_ = Picture{};
}

void Gallery::leaveView(bool musicRoom) {
    auto& run = engine_.run;
    // Music stops in both cases.
    engine_.music.PlayMusicNumber(0);
    freeViewPictures();
    run.ScreenMode = screen_mode::kPlay;
    if (musicRoom) {
        // The music room keeps S000 at 2 and still offers saving and loading.
        engine_.input.offerSaveAndLoad(true);
        return;
    }
    // Outside the music room, replays are no longer tied to the gallery, and the save/load
    // restriction drops to 1 before command availability is refreshed.
    run.ReplayOrigin = replay_origin::kPlay;
    engine_.vars.S(reg::kSaveLoadRestriction) = 1;
    engine_.input.UpdateCommandAvailability();
}

void Gallery::GalleryMouseDown(MouseButton button) {
    // Clicks are ignored while a picture is loading or panning.
    if (GalleryBusy_) return;
    // The right button only leaves a full-size picture; on the page it does nothing.
    if (button == MouseButton::Right) {
        if (Viewing_) {
            Viewing_ = false;
            DrawGalleryPage();
        }
        return;
    }
    // The click acts on the code found by the last pointer move, not on the click's own point.
    const int c = HoverCode_;
    if (c >= kModeButton) {
        // Mode button i opens "VIEW_i".
        const std::string name = "VIEW_" + std::to_string(c - kModeButton);
        freeViewPictures();
        OpenGallery(name);
        return;
    }
    if (c >= kPageButton) {
        CurrentPage_ = pageButtons_[static_cast<std::size_t>(c - kPageButton)].target;
        DrawGalleryPage();
        return;
    }
    auto& pictures = engine_.pictures;
    if (ViewType_ == view_type::kMusicList && c >= 1 && c <= kViewEntries) {
        // The page is restored from the plain layer, and the entry's area is then taken from the
        // unplated highlight layer to mark the track now playing.
        pictures.nextScreen = pictures.sceneBuffer;
        const ViewRect r = entryRect(c);
        pictures.nextScreen.copyFrom(pictures.fxBuffer, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, r.x1, r.y1);
        engine_.screen.show(pictures.nextScreen);
        engine_.music.PlayMusicNumber(c);
        PlayingTrack_ = c;
        return;
    }
    if (ViewType_ == view_type::kMusicRoom && c >= 1) {
        if (c <= kViewEntries) {
            PlayingTrack_ = LastTrack_ = c;
            engine_.music.PlayMusicNumber(c);
        } else if (c == kNext) {
            // Next resumes the last track only when nothing plays; Prev stops the music.
            if (PlayingTrack_ == 0) {
                PlayingTrack_ = LastTrack_;
                engine_.music.PlayMusicNumber(LastTrack_);
            }
        } else if (c == kPrev) {
            PlayingTrack_ = 0;
            engine_.music.PlayMusicNumber(0);
        } else if (c == kExit) {
            leaveView(true);
        }
        return;
    }
    if (ViewType_ == view_type::kScenes && c >= 1 && c <= kViewEntries) {
        startSceneReplay(c);
        return;
    }
    // Right clicks were handled above, so here any button other than left returns to the page.
    if (Viewing_) {
        if (button == MouseButton::Left) {
            ShowGalleryPicture();
        } else {
            Viewing_ = false;
            DrawGalleryPage();
        }
        return;
    }
    if (c >= 1 && c <= kViewEntries) {
        // A new entry starts at its first variant and at the first pan step.
        VariantIndex_ = 0;
        PanState_ = 0;
        ShowGalleryPicture();
        Viewing_ = true;
    } else if (c == kNext) {
        // Pages wrap both ways: Next on the last page goes to 0, and Prev on page 0 goes to the
        // last.
        CurrentPage_ = PageCount_ > 0 ? (CurrentPage_ + 1) % PageCount_ : 0;
        DrawGalleryPage();
    } else if (c == kPrev) {
        CurrentPage_ = CurrentPage_ > 0 ? CurrentPage_ - 1 : std::max(PageCount_ - 1, 0);
        DrawGalleryPage();
    } else if (c == kExit) {
        leaveView(false);
    }
}

// A picture counts as seen when its gallery bit is set: the bit of its place
// in the picture list, or the bit this view numbered it with.
bool Gallery::variantSeen(const Entry& e, std::size_t field) const {
    const auto& bits = engine_.vars.gallery;
    const std::string key = upperAscii(e.pictures[field]);
    const auto it = std::find(GalleryPictureList_.begin(), GalleryPictureList_.end(), key);
    if (it != GalleryPictureList_.end() && bits.test(static_cast<int>(it - GalleryPictureList_.begin())))
        return true;
    // The entry's own bits are used only for fields that have one.
    return field < e.bits.size() && bits.test(e.bits[field]);
}

void Gallery::showViewAt(int x, int y) {
    // The screen-sized window at (x, y) of the viewed picture is drawn at the screen's top left.
    engine_.screen.showAreaAt(viewPicture_, {x, y, kScreenWidth, kScreenHeight}, 0, 0);
}

void Gallery::ShowGalleryPicture() {
    const Entry& e = entry(CurrentPage_, HoverCode_);
    const std::size_t n = e.pictures.size();
    if (n == 0) return;
    // The next seen variant from VariantIndex on, wrapping; an entry none of
    // whose pictures is found seen shows the one it stands at.
    std::size_t field = static_cast<std::size_t>(VariantIndex_) % n;
    for (std::size_t tried = 0; tried < n && !variantSeen(e, field); ++tried)
        field = (field + 1) % n;
    VariantIndex_ = static_cast<int>(field);

    // GalleryBusy_ keeps clicks and pointer moves out while the pan loops run.
    GalleryBusy_ = true;
    // The viewed picture is kept apart from the screen pictures, which stay
    // 800 x 600; one that cannot be loaded leaves the page in view.
    if (!engine_.pictures.LoadPicture(e.pictures[field], viewPicture_))
        viewPicture_ = engine_.pictures.nextScreen;
    const int w = viewPicture_.width(), h = viewPicture_.height();
    auto& timer = engine_.frameTimer;
    // Each call takes one pan step. The first shows the far end (offset length), the next scrolls
    // back to 0, and the one after scrolls to the far end again, alternating from then on. Each
    // frame moves 20 pixels times what FrameTimerWait returns for the period.
    const auto pan = [&](int length, std::uint32_t period, auto showAtOffset) {
        timer.FrameTimerStart();
        switch (PanState_) {
        case 0:
            showAtOffset(length);
            PanState_ = 1;
            break;
        case 1:
            for (int v = 0; v < length; v += 20 * static_cast<int>(timer.FrameTimerWait(period)))
                showAtOffset(length - v);
            showAtOffset(0);
            PanState_ = 2;
            break;
        default:
            for (int v = 0; v < length; v += 20 * static_cast<int>(timer.FrameTimerWait(period)))
                showAtOffset(v);
            showAtOffset(length);
            PanState_ = 1;
            break;
        }
    };
    // Pictures at least 700 high pan vertically over their height less kScreenHeight; failing
    // that, those at least 900 wide pan horizontally; smaller ones are shown at the top left.
    if (h >= 700) {
        pan(h - kScreenHeight, 30, [&](int y) { showViewAt(0, y); });
    } else if (w >= 900) {
        pan(w - kScreenWidth, 20, [&](int x) { showViewAt(x, 0); });
    } else {
        engine_.screen.showAt(viewPicture_, 0, 0);
    }
    // The next left click starts its search one past the variant shown. E.g. 3 variants with only
    // 0 seen: showing 0 sets 1, and the search from 1 wraps back to 0.
    VariantIndex_ = static_cast<int>(field) + 1;
    GalleryBusy_ = false;
}

// --- Scene replay ---------------------------------------------------------------

void Gallery::startSceneReplay(int c) {
    auto& run = engine_.run;
    auto& interp = engine_.interp;
    auto& st = interp.state();
    // The interpreter's place is saved so that EndGalleryReplay can return to the script that
    // opened the view.
    replayReturn_.currentScript = st.currentScript;
    replayReturn_.readPos = st.readPos;
    replayReturn_.callDepth = st.callDepth;
    replayReturn_.callStack = st.callStack;

    run.ScreenMode = screen_mode::kPlay;
    run.ReplayOrigin = replay_origin::kGallery;
    st.callDepth = 0;
    const std::string field = entry(CurrentPage_, c).text;
    std::string script = field, label;
    // An entry text "SCRIPT:LABEL" is split at a colon among its first 100 characters; otherwise
    // the whole text is the script name.
    if (const std::size_t colon = field.find(':'); colon != std::string::npos && colon < 100) {
        script = field.substr(0, colon);
        label = field.substr(colon + 1);
    }
    st.currentScript = script;
    if (!script.empty() && (script[0] == 'K' || script[0] == 'V' || script[0] == 'F' || script[0] == 'k' ||
                            script[0] == 'v' || script[0] == 'f'))
        engine_.window.BuildWindowPicture();
    interp.resetScriptWaits();
    run.WindowShown = false;
    engine_.vars.S(reg::kQuickSkipLit) = 0;
    interp.loadMainScript(script);
    // Saving is allowed during the replay; EndGalleryReplay sets it back to 0.
    engine_.vars.S(reg::kSavingAllowed) = 1;
    engine_.input.UpdateCommandAvailability();
    if (!label.empty()) interp.gotoLabel(label);
    // Cleared so that a click after the replay does not act on the entry that started it.
    HoverCode_ = 0;
}

void Gallery::EndGalleryReplay() {
    auto& run = engine_.run;
    auto& interp = engine_.interp;
    auto& st = interp.state();
    engine_.sound.StopLoopSound();
    run.ReplayOrigin = replay_origin::kPlay;
    interp.resetScriptWaits();
    st.currentScript = replayReturn_.currentScript;
    // The saved script is loaded again before jumpTo, so the saved offset is read in that script.
    interp.loadMainScript(replayReturn_.currentScript);
    interp.jumpTo(replayReturn_.readPos);
    st.callDepth = replayReturn_.callDepth;
    // The callers' return offsets come back with their names, so that the
    // script that opened the view returns where it was called from.
    st.callStack = replayReturn_.callStack;
    run.WindowShown = false;
    engine_.vars.S(reg::kFullScreenText) = 0;
    engine_.vars.S(reg::kMapOverlay) = 0;
    run.SkipActive = false;
    engine_.sound.StopLoopSound();
    // The view's music starts again.
    engine_.music.PlayMusicNumber(ViewMusic_);
    engine_.vars.S(reg::kSavingAllowed) = 0;
    // The gallery mode is set before the page is drawn and commands are refreshed.
    run.ScreenMode = screen_mode::kGallery;
    Viewing_ = false;
    DrawGalleryPage();
    engine_.input.UpdateCommandAvailability();
    engine_.bgAnim.reset();
    run.WaitPasses = 0;
}

} // namespace veskar
