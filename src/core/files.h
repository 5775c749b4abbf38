#pragma once
// Whole-file helpers. Every read opens the file without blocking and checks,
// with one fstat, that it is a regular file no larger than its reader takes
// before anything is allocated: a FIFO, a folder or a 2 GB file in place of a
// save or a settings file is refused in one clear line. Writes go to a
// temporary file that is renamed over the target, so a file is written whole
// or not at all.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veskar {

// What stands at a path, for a reader that wants a regular file there.
enum class FileKind { Missing, Regular, Folder, Other };

struct FileStatus {
    FileKind kind = FileKind::Missing;
    std::uint64_t size = 0; // for a regular file
};

// One stat (never an open, so a FIFO cannot block it).
FileStatus fileStatus(const std::filesystem::path& path);

// "is a folder, not a file", "is not a regular file (a FIFO, socket or
// device)"; empty for a regular file.
std::string describeNonRegular(const std::filesystem::path& path, FileKind kind);

// A reader's error about `path` put as a reason about the file ("it is a
// folder, not a file") for messages that name the file already.
std::string reasonAbout(const std::filesystem::path& path, const std::string& error);

// The whole of a regular file of at most `maxBytes` bytes.
std::expected<std::vector<std::uint8_t>, std::string> readWholeFile(const std::filesystem::path& path,
                                                                    std::uint64_t maxBytes);

// Reads `size` bytes at `offset` of a regular file; fails (with a reason) if
// the file is shorter than that or cannot be opened.
std::expected<std::vector<std::uint8_t>, std::string> readFileRange(const std::filesystem::path& path,
                                                                    std::uint64_t offset, std::uint64_t size);

// The size of a regular file; nothing for a missing file, a folder, a FIFO.
std::optional<std::uint64_t> fileSize(const std::filesystem::path& path);

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& path,
                                                     std::span<const std::uint8_t> bytes);

// Moves a damaged file aside as NAME.damaged so that it is kept for recovery
// and never written over: earlier ones move up to NAME.damaged.1,
// NAME.damaged.2 ..., and only the newest `keep` are kept. Returns the path
// it now has.
std::expected<std::filesystem::path, std::string> keepDamagedFile(const std::filesystem::path& path,
                                                                  int keep = 5);

} // namespace veskar
