#pragma once
// Saving and loading games: the slot files, the quick save, the comments of
// the list, and the global data that outlive every game. Every file is
// written whole or not at all, and a slot file is checked whole before a
// load changes anything.

#include <cstdint>
#include <ctime>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "save/save_folder.h"
#include "save/save_list.h"

namespace veskar {

class Engine;

constexpr int kQuickSaveSlot = 99;

class Saves {
public:
    explicit Saves(Engine& engine);

    // Start-up: where the files go (said once on stderr when it is the
    // user's data folder), then the global data.
    void openSaveFolder();
    const SaveFolder& folder() const { return folder_; }
    std::filesystem::path slotPath(int slot) const;

    // Writes slot `slot` (1-99). Unless `quiet`, the save sound (slots 1-20)
    // and the notice "セーブしました". False, after telling the player, when
    // the file could not be written.
    // `comment` (cut to 30 bytes) goes into the same single write.
    bool saveGame(int slot, bool quiet, std::string_view comment = {});
    // Restores slot `slot` and resumes the game there. A missing file does
    // nothing; a file that fails its checks is refused with a message and the
    // running game is left as it was. False in both cases.
    bool loadGame(int slot, bool quiet);
    // Slot 99 with the comment "Quick Save".
    void quickSave();
    // Whether slot 99 holds a file: there is something for the quick load.
    bool quickSaveExists() const;
    // The comment (cut to 30 bytes) of an existing slot file; false when
    // there is none or it could not be written.
    bool writeComment(int slot, std::string_view text);
    // Reads, merges and rewrites the global data file, then the G registry
    // values and kaiso.dat.
    void saveGlobals(bool atStartup);
    // kaiso.dat from the recollection menu's record slots (nothing before
    // start-up has read the file back).
    void writeRecollectionSlots();

    // The modal list of slots: mode 0 load, 1 and 2 save.
    void openSaveLoadList(int mode);
    SaveList list;

    // The local time written into headers (tests pin it).
    std::function<std::tm()> now;
    // Every file the saves write goes through here: whole or not at all
    // (tests watch the writes).
    std::function<std::expected<void, std::string>(const std::filesystem::path&,
                                                   std::span<const std::uint8_t>)>
        writeFile;

private:
    std::filesystem::path globalDataPath() const { return folder_.dataDir / "save0.dat"; }
    std::optional<std::size_t> scriptSize(std::string_view name);
    void tellPlayer(const std::string& sjisMessage);
    // False when it could not be moved aside (and so must not be written over).
    bool keepDamagedGlobalData(const std::string& why);

    Engine& engine_;
    SaveFolder folder_;
    bool folderChosen_ = false;
};

} // namespace veskar
