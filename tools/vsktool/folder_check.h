#pragma once
// What the build can tell from the source tree's folders and file names
// alone: folders that look like archives but are none, files of a format the
// engine cannot read from the archive they would go into, music files the
// engine would never find.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/archives.h"
#include "finding.h"

namespace vsktool {

// A folder of the source tree named like an archive folder ("vk_...") that
// is none of `archiveFolders` (their names, lower-case).
std::optional<Finding> checkUnknownFolder(const std::filesystem::path& folder,
                                          const std::vector<std::string>& archiveFolders);

// The files of one archive folder, in the order they are packed.
std::vector<Finding> checkFolderFiles(veskar::ArchiveSet set,
                                      const std::vector<std::filesystem::path>& files);

} // namespace vsktool
