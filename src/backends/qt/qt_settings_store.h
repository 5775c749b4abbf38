#pragma once
// The player's settings through QSettings: on Windows the registry under
// HKEY_CURRENT_USER\<key path>\<section>; elsewhere one INI file per game,
// <config folder>/veskar/<key path as folders>/<section>.ini. Names and values
// arrive as CP932 bytes and are stored as Unicode.

#include <QString>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/settings_store.h"

class QSettings;

namespace veskar {

class QtSettingsStore : public SettingsStore {
public:
    // `iniRoot` replaces the user's config folder (tests use it); the registry
    // on Windows ignores it.
    explicit QtSettingsStore(std::optional<std::filesystem::path> iniRoot = std::nullopt);
    ~QtSettingsStore() override;

    std::optional<std::string> read(std::string_view keyPath, std::string_view section,
                                    std::string_view name) override;
    void write(std::string_view keyPath, std::string_view section, std::string_view name,
               std::string_view value) override;
    void writeAll(std::string_view keyPath, std::string_view section, const Values& values) override;

    // The INI file (or registry key) that holds one game's values.
    QString location(std::string_view keyPath, std::string_view section) const;

private:
    using Key = std::pair<std::string, std::string>;
    QSettings& open(std::string_view keyPath, std::string_view section);
    // Whether the file there cannot be read as settings (a folder, a FIFO, a
    // huge file): it is then left alone, said once, and its game's values
    // live in memory for the run.
    bool leftAlone(const Key& key);

    std::optional<std::filesystem::path> iniRoot_;
    std::map<Key, std::unique_ptr<QSettings>> open_;
    std::map<Key, bool> leftAlone_;
    std::map<Key, std::map<std::string, std::string>> inMemory_;
    std::set<Key> writeFailed_; // said once, not on every write
};

} // namespace veskar
