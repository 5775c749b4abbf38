/*
 * Works out which save, load, log and settings commands the game allows at the moment, and builds
 * the item lists of the context menu and the tool strip's menu from that.
 * computeCommandAvailability takes the previous result, because some S000 values keep earlier
 * states. contextMenuItems then reads the result to enable items. toolMenuItems depends only on
 * whether a replay runs.
 */
#include "shell/command_menus.h"

#include "core/sjis.h"

namespace veskar {

CommandAvailability computeCommandAvailability(const CommandAvailability& before, bool commandsLocked,
                                               int saveLoadRestriction, int savingAllowed, bool bgAnimActive,
                                               bool replayRunning) {
    // Starts from the struct's defaults, which are all true, so config, log and settings stay on
    // unless a later step turns them off.
    CommandAvailability a;
    // When locked, every save, load and settings item is off, but menuLog is not touched and stays
    // true.
    if (commandsLocked) {
        a.strip = {false, false, false, false, false};
        a.saveEdit = false;
        a.menuQuickLoad = a.menuQuickSave = a.menuLoad = a.menuSave = a.menuSettings = false;
        // The early return skips the restriction, S028, replay and animation steps entirely.
        return a;
    }
    // Each lambda switches a strip button together with its menu items, so the strip and the menus
    // never disagree.
    const auto saving = [&](bool on) { a.strip.save = a.menuQuickSave = a.menuSave = on; };
    const auto loading = [&](bool on) { a.strip.load = a.saveEdit = a.menuQuickLoad = a.menuLoad = on; };
    switch (saveLoadRestriction) {
    case 0:
        saving(true);
        loading(true);
        break;
    case 1:
        saving(false);
        loading(true);
        break;
    case 2:
    case 3:
        saving(false);
        loading(false);
        break;
    // For example, S000 = 5 copies all seven save and load flags from `before`, while the later
    // steps can still turn them off.
    default:
        // Other values leave the save and load commands as they stood.
        a.strip.save = before.strip.save;
        a.menuQuickSave = before.menuQuickSave;
        a.menuSave = before.menuSave;
        a.strip.load = before.strip.load;
        a.saveEdit = before.saveEdit;
        a.menuQuickLoad = before.menuQuickLoad;
        a.menuLoad = before.menuLoad;
        break;
    }
    // Applied after the restriction, so S000 = 0 with S028 = 0 leaves loading only.
    if (savingAllowed == 0) saving(false);
    // A replay turns off saving and loading whatever S000 and S028 say.
    if (replayRunning) {
        saving(false);
        loading(false);
    }
    // A background animation also turns off the config button, the log and the settings, which the
    // restriction never touches.
    if (bgAnimActive) {
        a.strip.config = a.strip.save = a.strip.load = a.saveEdit = false;
        a.menuLog = a.menuQuickLoad = a.menuQuickSave = a.menuLoad = a.menuSave = a.menuSettings = false;
    }
    return a;
}

std::string_view contextItemCaption(ContextItem item) {
    static constexpr std::array<std::string_view, kContextItems> kCaptions{
        "自動送り",       "スキップ", "ログ",   "ウィンドウ消去", "直前の音声を再生", "クイックロード",
        "クイックセーブ", "ロード",   "セーブ", "設定",           "タイトルへ戻る",   "終了"};
    // Indexed by the enum's value, so the array must stay in ContextItem order.
    return kCaptions[static_cast<std::size_t>(item)];
}

std::string_view toolItemCaption(ToolItem item) {
    static constexpr std::array<std::string_view, 4> kCaptions{"タイトルへ戻る", "ゲーム終了",
                                                               "シーンスキップ", "シーン選択に戻る"};
    // Indexed by the ToolItem value, in enum order.
    return kCaptions[static_cast<std::size_t>(item)];
}

std::vector<MenuItem> contextMenuItems(const CommandAvailability& allowed) {
    std::vector<MenuItem> items;
    for (int i = 0; i < kContextItems; ++i) {
        const auto item = static_cast<ContextItem>(i);
        bool enabled = true;
        // Auto, Skip, HideWindow, ReplayVoice, Title and Quit keep enabled = true.
        switch (item) {
        case ContextItem::Log:
            enabled = allowed.menuLog;
            break;
        case ContextItem::QuickLoad:
            enabled = allowed.menuQuickLoad;
            break;
        case ContextItem::QuickSave:
            enabled = allowed.menuQuickSave;
            break;
        case ContextItem::Load:
            enabled = allowed.menuLoad;
            break;
        case ContextItem::Save:
            enabled = allowed.menuSave;
            break;
        case ContextItem::Settings:
            enabled = allowed.menuSettings;
            break;
        default:
            break;
        }
        // The UTF-8 caption goes through sjisText before it becomes a menu item.
        items.push_back({sjisText(contextItemCaption(item)), enabled});
    }
    return items;
}

std::vector<MenuItem> toolMenuItems(bool replayRunning, bool sceneSkip, std::vector<ToolItem>& shown) {
    // `shown` is replaced, not appended to. With sceneSkip but no replay, only Title and Quit are
    // listed; with both, SceneSkip comes before SceneSelection.
    shown = {ToolItem::Title, ToolItem::Quit};
    if (replayRunning && sceneSkip) shown.push_back(ToolItem::SceneSkip);
    if (replayRunning) shown.push_back(ToolItem::SceneSelection);
    std::vector<MenuItem> items;
    for (ToolItem item : shown)
        items.push_back({sjisText(toolItemCaption(item)), true});
    return items;
}

} // namespace veskar
