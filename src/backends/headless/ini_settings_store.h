#pragma once
// Settings kept in an INI file (or only in memory when no file is given).
// Sections are "MAKER_REG\GAME_ID"; names and values are stored as UTF-8.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace veskar {

// A settings file holds a few dozen short lines; one past this is not one.
constexpr std::uint64_t kMaxSettingsFileBytes = 1ull << 20;

class IniSettingsStore : public SettingsStore {
public:
    // Without a path nothing is read or written to disk.
    explicit IniSettingsStore(std::optional<std::filesystem::path> path = std::nullopt);

    std::optional<std::string> read(std::string_view keyPath, std::string_view section,
                                    std::string_view name) override;
    void write(std::string_view keyPath, std::string_view section, std::string_view name,
               std::string_view value) override;
    void writeAll(std::string_view keyPath, std::string_view section, const Values& values) override;

private:
    static std::string sectionName(std::string_view keyPath, std::string_view section);
    void load();
    void save();

    std::optional<std::filesystem::path> path_;
    // Off when the file there could not be read (a folder, a FIFO, a huge
    // file): it is left as it is and the settings live in memory.
    bool writeBack_ = true;
    bool writeFailed_ = false; // said once, not on every write
    // section (UTF-8) -> name (UTF-8) -> value (UTF-8)
    std::map<std::string, std::map<std::string, std::string>> values_;
};

} // namespace veskar
