#pragma once
// The tool strip's menu ("PopupMenu1") and the context menu ("PopupMenu3"):
// their items, and which commands the game allows now.

#include <array>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace veskar {

// The items of the context menu, in the order the player sees them.
enum class ContextItem {
    Auto,        // "自動送り"
    Skip,        // "スキップ"
    Log,         // "ログ"
    HideWindow,  // "ウィンドウ消去"
    ReplayVoice, // "直前の音声を再生"
    QuickLoad,   // "クイックロード"
    QuickSave,   // "クイックセーブ"
    Load,        // "ロード"
    Save,        // "セーブ"
    Settings,    // "設定"
    Title,       // "タイトルへ戻る"
    Quit,        // "終了"
};
constexpr int kContextItems = 12;

// The items of the tool strip's menu.
enum class ToolItem {
    Title,          // "タイトルへ戻る"
    Quit,           // "ゲーム終了"
    SceneSkip,      // "シーンスキップ" (only while a replayed scene runs)
    SceneSelection, // "シーン選択に戻る" (only while a replayed scene runs)
};

// What the game allows at this moment, for the tool strip and the menus.
struct CommandAvailability {
    ToolStripState strip;
    bool saveEdit = true; // the hidden "セーブ編集"
    bool menuQuickLoad = true, menuQuickSave = true, menuLoad = true, menuSave = true;
    bool menuSettings = true, menuLog = true;
    bool operator==(const CommandAvailability&) const = default;
};

// `saveLoadRestriction` is S000 (0 all, 1 loading only, 2 or 3 neither; any
// other value leaves the save and load commands as they stood `before`),
// `savingAllowed` S028; a replayed scene (`replayRunning`) can be neither
// saved nor left for a saved game.
CommandAvailability computeCommandAvailability(const CommandAvailability& before, bool commandsLocked,
                                               int saveLoadRestriction, int savingAllowed, bool bgAnimActive,
                                               bool replayRunning);

// UTF-8 caption of a menu item.
std::string_view contextItemCaption(ContextItem item);
std::string_view toolItemCaption(ToolItem item);

// The context menu's items as shown: the four play items enabled, the others
// as the game allows.
std::vector<MenuItem> contextMenuItems(const CommandAvailability& allowed);
// The tool strip's menu: "シーン選択に戻る" while a replay runs, "シーンスキップ"
// when `sceneSkip` (a playlist has a scene after this one). `shown`
// receives which ToolItem each shown item is.
std::vector<MenuItem> toolMenuItems(bool replayRunning, bool sceneSkip, std::vector<ToolItem>& shown);

} // namespace veskar
