/*
 * Reads and writes whole files through POSIX calls. Every read goes through ReadOnlyFile, which
 * opens without blocking, fstats the descriptor it holds and refuses anything but a regular file.
 * The caller then checks the size against its bounds before allocating and reads with pread.
 * fileStatus and fileSize use stat alone and never open. Writes go to a per-process temporary file
 * that is flushed, synced and renamed over the target, and keepDamagedFile rotates NAME.damaged
 * copies. Failures come back as one-line reasons in std::unexpected.
 */
#include "core/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veskar {

namespace fs = std::filesystem;

namespace {

// stat and open follow symbolic links, so a link to a regular file counts as Regular.
FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    return FileKind::Other;
}

// A descriptor closed when it goes.
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile() {
        // Closing here releases the descriptor on every early return of open and of its callers.
        if (fd_ >= 0) ::close(fd_);
    }

    // Opened without blocking (a FIFO with no writer would wait for one for
    // good), then checked to be a regular file; gives its size.
    std::expected<std::uint64_t, std::string> open(const fs::path& path) {
        // O_CLOEXEC keeps the descriptor from child processes; O_NOCTTY keeps a terminal device
        // from becoming the controlling terminal.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return std::unexpected("cannot open " + path.string() + ": " + std::strerror(errno));
        struct stat st {};
        // fstat on the open descriptor describes the file actually opened, not whatever the path
        // names a moment later.
        if (::fstat(fd_, &st) != 0)
            return std::unexpected("cannot read " + path.string() + ": " + std::strerror(errno));
        if (const FileKind kind = kindOf(st.st_mode); kind != FileKind::Regular)
            return std::unexpected(path.string() + " " + describeNonRegular(path, kind));
        // Callers read at most this many bytes; if the file shrinks before the read, readAt fails
        // instead.
        return static_cast<std::uint64_t>(st.st_size);
    }

    // Exactly `n` bytes at `offset`; false when the file ends first.
    bool readAt(std::uint8_t* out, std::size_t n, std::uint64_t offset) const {
        while (n > 0) {
            // pread takes the offset explicitly; the loop covers short reads, retries EINTR, and a
            // return of 0 means the file ended early.
            const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            n -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    int fd_ = -1;
};

// byteCount(1) is "1 byte", byteCount(0) "0 bytes".
std::string byteCount(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

} // namespace

FileStatus fileStatus(const fs::path& path) {
    struct stat st {};
    // Any stat failure, not only a missing path, reads as Missing with size 0.
    if (::stat(path.c_str(), &st) != 0) return {};
    const FileKind kind = kindOf(st.st_mode);
    return {kind, kind == FileKind::Regular ? static_cast<std::uint64_t>(st.st_size) : 0};
}

// Each text is a message tail that follows a path and a blank, the form reasonAbout turns into "it
// ...".
std::string describeNonRegular(const fs::path&, FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
        return "does not exist";
    case FileKind::Folder:
        return "is a folder, not a file";
    case FileKind::Other:
        return "is not a regular file (a FIFO, socket or device)";
    case FileKind::Regular:
        break;
    }
    return {};
}

std::string reasonAbout(const fs::path& path, const std::string& error) {
    const std::string prefix = path.string() + " ";
    // With path "/s/a.sav", "/s/a.sav is a folder, not a file" becomes "it is a folder, not a
    // file"; errors that begin otherwise, like "cannot open ...", return unchanged.
    if (error.starts_with(prefix)) return "it " + error.substr(prefix.size());
    return error;
}

std::optional<std::uint64_t> fileSize(const fs::path& path) {
    const FileStatus status = fileStatus(path);
    if (status.kind != FileKind::Regular) return std::nullopt;
    return status.size;
}

std::expected<std::vector<std::uint8_t>, std::string>
readFileRange(const fs::path& path, std::uint64_t offset, std::uint64_t size) {
    ReadOnlyFile file;
    const auto length = file.open(path);
    if (!length) return std::unexpected(length.error());
    // Compared so neither side overflows: offset against the length first, then size against what
    // remains. Length 100, offset 90, size 20: 20 > 10, refused before any allocation.
    if (offset > *length || size > *length - offset)
        return std::unexpected(path.string() + " is shorter than the " + std::to_string(size) +
                               " bytes at offset " + std::to_string(offset) + " it should hold");
    // The cast cannot narrow, since size is at most the length checked above.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.readAt(bytes.data(), bytes.size(), offset))
        return std::unexpected("cannot read " + path.string() + ": it ended early or could not be read");
    return bytes;
}

std::expected<std::vector<std::uint8_t>, std::string> readWholeFile(const fs::path& path,
                                                                    std::uint64_t maxBytes) {
    ReadOnlyFile file;
    const auto length = file.open(path);
    if (!length) return std::unexpected(length.error());
    // A file exactly maxBytes long is accepted; a larger one is refused before allocating.
    if (*length > maxBytes)
        return std::unexpected(path.string() + " holds " + byteCount(*length) + ", more than the " +
                               byteCount(maxBytes) + " it may hold");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    if (!file.readAt(bytes.data(), bytes.size(), 0))
        return std::unexpected("cannot read " + path.string() + ": it ended early or could not be read");
    return bytes;
}

std::expected<void, std::string> writeFileAtomically(const fs::path& path,
                                                     std::span<const std::uint8_t> bytes) {
    // The temporary sits next to the target, so the rename stays within one file system:
    // "save.dat" from process 4321 goes through "save.dat.tmp4321".
    const fs::path temp = path.string() + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return std::unexpected("cannot write " + temp.string() + ": " + std::strerror(errno));
    // An empty span skips fwrite yet still leaves an empty file.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fsync puts the data on disk before the name points at it; fclose runs whatever failed
    // before, so the FILE is always closed.
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        std::remove(temp.c_str());
        return std::unexpected("cannot write " + temp.string() + ": " + std::strerror(errno));
    }
    std::error_code ec;
    // rename replaces the target in one step, so a reader sees the old contents or the new, never
    // a part.
    fs::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return std::unexpected("cannot rename " + temp.string() + " to " + path.string() + ": " +
                               ec.message());
    }
    return {};
}

std::expected<fs::path, std::string> keepDamagedFile(const fs::path& path, int keep) {
    const auto aside = [&](int n) {
        fs::path p = path;
        // Number 0 is NAME.damaged, n is NAME.damaged.n.
        p += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        return p;
    };
    std::error_code ec;
    // The oldest kept one goes; the others move up one number, newest first
    // never overwriting one that is still to move.
    const int last = std::max(keep, 1) - 1;
    // A failed remove (usually no such file) is ignored; the next rename clears ec.
    fs::remove(aside(last), ec);
    for (int n = last - 1; n >= 0; --n) {
        // Gaps in the numbering are skipped, not treated as failures.
        if (fileStatus(aside(n)).kind == FileKind::Missing) continue;
        fs::rename(aside(n), aside(n + 1), ec);
        if (ec) return std::unexpected("cannot move " + aside(n).string() + " aside: " + ec.message());
    }
    fs::rename(path, aside(0), ec);
    // On this failure the earlier copies have already moved up one number.
    if (ec) return std::unexpected(ec.message());
    return aside(0);
}

} // namespace veskar
