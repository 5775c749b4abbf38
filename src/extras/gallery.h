#pragma once
// The gallery viewer: the full-screen extras screens that the `view`
// definition describes (a picture gallery, a scene list, a music list and a
// music room), pages of thumbnails with page, mode and exit buttons, the
// pictures shown full size, scenes replayed and music played. And the two
// start-up lists through which play unlocks the gallery: the pictures of
// VIEW_1, marked seen when a background shows them, and the scenes of
// VIEW_2, marked seen when their script is loaded.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"
#include "extras/view_definition.h"
#include "platform/host.h"
#include "script/interpreter.h"

namespace veskar {

class Engine;
enum class MouseButton;

// The three places of the percentage seen (-1: the place stays empty): the
// first only for 100, the second from 10 on. Nothing counted shows 100.
std::array<int, 3> percentagePlaces(int seen, int total);

class Gallery {
public:
    // Hit codes besides the entries 1 ... 50.
    static constexpr int kNext = 51, kPrev = 52, kExit = 53;
    static constexpr int kPageButton = 60, kModeButton = 80;
    static constexpr int kGlowCodes = kPageButton + kViewPageButtons;

    explicit Gallery(Engine& engine) : engine_(engine) {}

    // --- Start-up lists ---------------------------------------------------
    void BuildGalleryPictureList(std::string_view viewName);
    void BuildSceneList(std::string_view viewName);
    // A picture shown as a background: its gallery bit is set when the list has it.
    void MarkGalleryPicture(std::string_view name);
    // A script asked for by name: the scene list's E bit for it is set.
    void markSceneLoaded(std::string_view name);
    // `cgfull`: every picture of the list counts as seen.
    void markAllPicturesSeen();
    const std::vector<std::string>& GalleryPictureList() const { return GalleryPictureList_; }
    int View1Count() const { return View1Count_; }

    // --- The viewer ---------------------------------------------------------
    // The `viewer` command and the mode buttons. False when the definition
    // has no such view: nothing opens then.
    bool OpenGallery(std::string_view name);
    void GalleryTick();
    void GalleryMouseMove(Point at);
    void GalleryMouseDown(MouseButton button);
    // The end of a scene replayed from a scene list: back to its page.
    void EndGalleryReplay();

    // Read by tests and the trace of what the viewer shows.
    const std::string& ViewName() const { return ViewName_; }
    int ViewType() const { return ViewType_; }
    int PageCount() const { return PageCount_; }
    int CurrentPage() const { return CurrentPage_; }
    int HoverCode() const { return HoverCode_; }
    bool Viewing() const { return Viewing_; }
    int PlayingTrack() const { return PlayingTrack_; }
    int PictureTotal() const { return PictureTotal_; }
    int PictureSeen() const { return PictureSeen_; }
    int entryState(int page, int entry) const;

    // Hit code at a point of the current page (0: nothing).
    int GalleryHitTest(int x, int y) const;
    // What the keys can point at on the page shown: every entry and button
    // that answers the pointer there (none while a picture fills the screen).
    std::vector<Rect> keyTargets() const;
    // The exit button, where Escape leaves the view; none when the view has none.
    std::optional<Rect> leaveTarget() const;

private:
    struct Entry {
        int state = 0; // 0 none, 1 nothing seen, 2 partly seen / available, 3 all seen
        std::string text;
        std::string title;
        std::vector<std::string> pictures; // type 0
        std::vector<int> bits;             // type 0: the gallery bit of each picture
    };

    void readHeader(const ViewScript& script);
    void readPages(const ViewDefinition& view);
    void DrawGalleryPage();
    void drawPercentage();
    void DrawDigit(int x, int y, int d);
    void GlowBlend(int g, const ViewRect& r);
    ViewRect entryRect(int k) const;
    const ViewRect* buttonRect(int code) const;
    void copyHighlight(const ViewRect& r);
    void drawCaption(int code);
    void ShowGalleryPicture();
    void showViewAt(int x, int y);
    bool variantSeen(const Entry& e, std::size_t field) const;
    void startSceneReplay(int c);
    void leaveView(bool musicRoom);
    void freeViewPictures();
    void reportProblems(const std::vector<std::string>& problems);
    Entry& entry(int page, int k);
    const Entry& entry(int page, int k) const;
    std::string spokenName(int code) const;

    Engine& engine_;

    std::vector<std::string> GalleryPictureList_;
    int View1Count_ = 0;
    std::vector<SceneListEntry> SceneList_;

    std::string ViewName_;
    int ViewType_ = 0;
    int PageCount_ = 0;
    int CurrentPage_ = 0;
    std::array<std::string, kViewPages> PageGra_;
    std::array<std::array<Entry, kViewEntries + 1>, kViewPages> entries_;
    std::array<int, kViewEntries + 1> EntryX_{}, EntryY_{};
    int ThumbW_ = 0, ThumbH_ = 0;
    bool UnlockAll_ = true;
    int PictureTotal_ = 0, PictureSeen_ = 0;
    int HoverCode_ = 0;
    std::array<int, kGlowCodes> Glow_{};
    bool Viewing_ = false;
    int VariantIndex_ = 0;
    int PanState_ = 0;
    int PlayingTrack_ = 0, LastTrack_ = 0;
    bool GalleryBusy_ = false;
    int ViewMusic_ = 0;
    Picture PlatePicture_, Plate2Picture_, DigitPicture_;
    int DigitW_ = 0, DigitH_ = 0;
    int perX_ = 0, perY_ = 0;
    ViewRect next_, prev_, exit_, caption_;
    std::array<ViewButton, kViewPageButtons> pageButtons_{};
    std::array<ViewButton, kViewModeButtons> modeButtons_{};
    std::uint32_t tickCount_ = 0;
    // The picture viewed full size (the window shows an 800 x 600 part of it).
    Picture viewPicture_;

    // The replay return record.
    struct ReplayReturn {
        std::string currentScript;
        std::int32_t readPos = 0;
        int callDepth = 0;
        std::array<CallStackEntry, kCallStackSize> callStack;
    } replayReturn_;
};

} // namespace veskar
