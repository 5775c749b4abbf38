#pragma once
// The built demo game as a player gets it: its archives and movies in a
// folder of their own, without the saves and global data (read marks,
// cleared endings) that earlier runs left beside the build's copy.

#include <filesystem>

#include "support/headless_rig.h"

namespace veskar::test {

class FreshDemo {
public:
    FreshDemo() {
        const auto built = std::filesystem::path(VESKAR_BINARY_DIR) / "games" / "demo";
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            const auto name = entry.path().filename().string();
            if (name.starts_with("vk_") || name == "movies")
                std::filesystem::copy(entry.path(), dir_.path() / name,
                                      std::filesystem::copy_options::recursive);
        }
    }
    const std::filesystem::path& path() const { return dir_.path(); }
    bool built() const { return std::filesystem::exists(dir_.path() / "vk_data.vsk"); }

private:
    TempDir dir_;
};

} // namespace veskar::test
