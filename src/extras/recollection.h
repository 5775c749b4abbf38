#pragma once
// The recollection menu (`kaisou`): scenes already met in the story, grouped
// by category tabs and lists, replayed one by one (double click), previewed
// (right click) or dragged into ten named record slots whose playlists replay
// in order. While the menu is open ScreenMode is 8; a replay runs as normal
// play with ReplayOrigin 2 and comes back here when its last scene ends.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"
#include "extras/recollection_definition.h"
#include "extras/record_slots.h"
#include "platform/host.h"

namespace veskar {

class Engine;
enum class MouseButton;

class Recollection {
public:
    explicit Recollection(Engine& engine);

    // --- Start-up and the script loader ---------------------------------------
    // Reads "sys_flashbak" (nothing when it is missing), then the record slots
    // of kaiso.dat checked against it.
    void ReadRecollectionDefinition();
    // A script was loaded (upper-cased name): its scene and the header of its
    // group are unlocked.
    void RegisterRecollection(std::string_view key);
    // kaiso.dat's bytes for the slots as they stand; none until the file was
    // read at start-up, so that it is never overwritten unread.
    std::optional<std::vector<std::uint8_t>> slotFileBytes() const;

    // --- The menu ------------------------------------------------------------------
    void OpenRecollection();
    void RecollectionMouseMove(Point p);
    void RecollectionMouseDown(MouseButton button, Point p);
    void RecollectionMouseUp(Point p);
    void RecollectionTick();
    // The last scene of a replay ended, or "シーンスキップ": the next scene of
    // the playlist, or back to the menu.
    void EndRecollectionReplay();
    // "シーン選択に戻る" during a recollection replay: the rest of the
    // playlist is dropped and the menu comes back.
    void returnToMenu();
    // The game goes elsewhere (title, a loaded game): the menu and any replay end.
    void reset();
    // Whether "シーンスキップ" is offered: a replay runs with a scene after this one.
    bool sceneSkipShown() const { return sceneSkipShown_; }
    bool menuOpen() const { return !ss_kaiso.empty(); }
    // What the keys can point at: the category tabs, the list selector, the
    // scenes shown, the slots, the slot's playlist and the buttons. While a
    // scene or playlist entry is held, where it can be dropped instead: the
    // playlist's rows down to the first free one, and for an entry the scene
    // list, which takes it out of the playlist.
    std::vector<Rect> keyTargets() const;
    // Space picks up the scene or playlist entry under the pointer, as
    // pressing the button on it does (without counting towards a double
    // click); while one is held, Space or Return drops it on the row under
    // the pointer and Escape puts it back. Returns where the pointer goes:
    // back to a scene once it is dropped or put back, so that the next scene
    // is an arrow away; to an entry's new row once it is moved; elsewhere it
    // stays. Nothing when the key does nothing here.
    std::optional<Point> dragKey(int key, Point pointer);
    // The leave button, where Escape leaves the menu.
    static Rect leaveTarget();
    // A scene or playlist entry is lit under the pointer at `p`: Return plays
    // it, as a double click would. (After a replay nothing is lit until the
    // pointer moves, and Return is one click.)
    bool sceneLitAt(Point p) const;

    // --- What a saved game holds --------------------------------------------------
    struct State {
        std::string recollectionStart; // the script `rec` last ran in
    };
    State state;
    // `rec`: the scene about to be recorded starts in `script`.
    void recordStart(std::string_view script);

    // --- Menu state (lives as long as the program) --------------------------------
    RecollectionDefinition definition;
    int CurrentCategory = 0;
    std::array<int, recollection::kCategories> SubPage{};
    std::array<int, recollection::kCells> CellItem{};
    int MenuHover = 0;
    int CurrentSlot = 0;
    RecordSlots slotTable;
    Playlist ReplayPlaylist{};
    int replayPosition = 0;
    int DragSource = 0;
    Point DragGrab, DragLast;
    int DoubleClickCountdown = 0;
    int PreviewCountdown = 0;
    int PreviewPos = 0;
    std::vector<std::string> PreviewLines;
    bool PreviewThumbShown = false;

    // The menu's pictures, loaded when it opens and freed when it is left.
    Picture ss_kaiso, ss_kaiso2, ss_kaiso_p;
    Picture dragLabel, slotPanel, preview1, preview2;

private:
    struct ReturnRecord {
        std::string currentScript;
        std::int32_t readPos = 0;
        int callDepth = 0;
        std::array<std::string, 9> callNames;
    };

    // Drawing (into nextScreen unless said otherwise).
    void DrawMenuBase();
    void DrawSceneList();
    void DrawSlotPanel();
    void redrawAll();
    void showNextScreen();
    void copyToWindow(const Picture& from, Rect area);
    void drawText(Picture& target, std::string_view text, int x, int y, int height, bool bold, Colour colour);
    void drawCellText(Picture& target, int cell, bool bold, bool shadow, Colour colour);
    void prepareDragLabel(std::string_view text);
    void drawDragLabel(Point at);
    // Picks up the scene or playlist entry at `p`, held where the pointer is
    // on it (by the keys: by its middle); false when there is none.
    bool startDrag(Point p, bool byKeys);
    // The held scene or entry onto playlist row `row`, or, with none, off the
    // panel (an entry leaves the playlist, a scene goes nowhere). Returns the
    // row it landed on.
    std::optional<int> dropHeld(std::optional<int> row);
    // The held scene or entry goes back where it came from; nothing changes.
    void putBack();

    // Self-voicing: what lies under `p` as the player hears it (a tab, a
    // list page, a scene, a playlist entry, a slot or a button; while a scene
    // or entry is held, where it would go), Shift-JIS; empty for nothing.
    std::string spokenAt(Point p) const;
    // Says what lies under `p` when it is not what was said last.
    void narrateAt(Point p);
    // The first group heading of list `label` when it is unlocked, else empty.
    std::string_view listHeading(std::string_view label) const;

    // What lies under a point, in MenuHover's numbers (0 nothing).
    int hitTest(Point p) const;
    // The list position under a point: a scene cell or a playlist entry; 0 none.
    int itemAt(Point p) const;
    Playlist& currentPlaylist() { return slotTable.SlotPlaylists[static_cast<std::size_t>(CurrentSlot)]; }
    const std::string& textOf(int position) const;
    const std::string& scriptOf(int position) const;

    void pressButton(int b);
    void leaveMenu();
    void startReplay();
    // Runs the replay's scene at replayPosition ("k_" + its script) or the
    // first after it that can be loaded; false when none can.
    bool playFromPosition();
    void backToMenu();
    void StartPreview(std::string_view script);
    void previewFrame();
    void stopPreview();
    void freePictures();
    void loadSlots();
    void keepDamagedSlots(const std::filesystem::path& path, const std::string& why);

    Engine& engine_;
    ReturnRecord saved_;
    bool sceneSkipShown_ = false;
    bool slotsRead_ = false;
    std::string narrated_; // what narrateAt said last
};

} // namespace veskar
