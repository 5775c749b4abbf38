/*
 * Turns the first bytes of an archive file into an index of names, offsets and sizes, keeping each
 * record that passes its checks and collecting a message for the rest. readArchiveIndex first
 * reads only the fixed header and asks indexRegionSize how far the records reach. It rereads that
 * many bytes when needed and hands them to the parser of the layout. Both parsers clip the bytes
 * to the file size and check the header before the shared parseRecords walks the records.
 * ProblemLog caps the per-entry messages, and describeIndexProblems joins them into one line.
 */
#include "archive/archive_index.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"
#include "core/files.h"
#include "core/sjis.h"

namespace veskar {

// Returns an int so that -1 can mean absent. Positions always fit: even the general layout's
// smallest record, 9 bytes, gives about 3.7 million records within kMaxIndexRegion.
int ArchiveIndex::find(std::string_view name) const {
    // Linear and in file order: the first entry of a name must win.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoreAsciiCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

namespace {

// A damaged index can have thousands of bad records; a handful tells enough.
constexpr int kEntryProblemsShown = 5;

// Whole-file problems are always kept, but only the first kEntryProblemsShown entry problems are.
// finish() must run after the last entry to add the count of the rest; with 12 bad entries there
// are 5 messages, then "and 7 more damaged entries".
class ProblemLog {
public:
    explicit ProblemLog(std::vector<std::string>& out) : out_(out) {}
    void file(std::string text) { out_.push_back(std::move(text)); }
    void entry(std::string text) {
        if (++entryProblems_ <= kEntryProblemsShown) out_.push_back(std::move(text));
    }
    void finish() {
        if (entryProblems_ > kEntryProblemsShown)
            out_.push_back("and " + std::to_string(entryProblems_ - kEntryProblemsShown) +
                           " more damaged entries");
    }

private:
    std::vector<std::string>& out_;
    int entryProblems_ = 0;
};

// Records start at `headerSize`; each is a name field of `nameField` bytes
// followed by offset and size.
IndexParseResult parseRecords(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                              std::uint32_t headerSize, std::uint32_t nameField, std::uint32_t count,
                              NameCase nameCase) {
    IndexParseResult result;
    ProblemLog log(result.problems);
    const std::uint64_t recordSize = std::uint64_t{nameField} + 8;
    // Counts the whole records that the bytes after the header can hold. A 100-byte head with a
    // 4-byte header and 24-byte records gives 96 / 24 = 4. Both callers make sure head holds at
    // least the header, so the subtraction cannot wrap.
    const std::uint64_t held = (head.size() - headerSize) / recordSize;
    const std::uint64_t trusted = std::min<std::uint64_t>(count, held);
    // When the head reached kMaxIndexRegion, the message blames that cap rather than the file's
    // length.
    if (trusted < count)
        log.file("the index claims " + std::to_string(count) + " entries but " +
                 (head.size() >= kMaxIndexRegion
                      ? "an index is read only up to " + std::to_string(kMaxIndexRegion >> 20) +
                            " MB, which holds "
                      : std::string("the file holds only ")) +
                 std::to_string(trusted));

    for (std::uint64_t i = 0; i < trusted; ++i) {
        const std::uint8_t* record = head.data() + headerSize + i * recordSize;
        // A name must end with a NUL inside its field; without one the name has no end and the
        // record is dropped.
        const void* nul = std::memchr(record, 0, nameField);
        if (!nul) {
            log.entry("entry " + std::to_string(i) + " has no NUL in its " + std::to_string(nameField) +
                      "-byte name field");
            continue;
        }
        // The name stays in its stored bytes, which are Shift-JIS. It is converted to UTF-8 only
        // for messages.
        const std::string_view stored(
            reinterpret_cast<const char*>(record),
            static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - record));
        const std::uint32_t offset = loadU32(record + nameField);
        const std::uint32_t size = loadU32(record + nameField + 4);
        // Checking the size against what is left after the offset avoids computing offset + size.
        // With fileSize 1000 and offset 990, a size of 20 fails because 20 > 10, while an entry
        // ending exactly at the end of the file passes.
        if (offset > fileSize || size > fileSize - offset) {
            log.entry("entry " + std::to_string(i) + " '" + cp932ToUtf8(stored) + "' (offset " +
                      std::to_string(offset) + ", size " + std::to_string(size) +
                      ") reaches past the end of the file (" + std::to_string(fileSize) + " bytes)");
            continue;
        }
        // The three vectors are pushed together, so they stay the same length and a position means
        // the same entry in each.
        result.index.names.push_back(nameCase == NameCase::Upper ? upperAscii(stored) : std::string(stored));
        result.index.offsets.push_back(offset);
        result.index.sizes.push_back(size);
    }
    log.finish();
    return result;
}

} // namespace

IndexParseResult parseScriptIndex(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                  NameCase nameCase) {
    // A head longer than the file would let the record count trust bytes the file does not have.
    if (head.size() > fileSize) head = head.first(static_cast<std::size_t>(fileSize));
    if (head.size() < kScriptIndexHeader) {
        IndexParseResult result;
        result.problems.push_back("the file is too short to hold its entry count");
        return result;
    }
    // Script records have the fixed 16-byte name field right after the 4-byte count.
    return parseRecords(head, fileSize, kScriptIndexHeader, kScriptNameField, loadU32(head.data()), nameCase);
}

IndexParseResult parseGeneralIndex(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                   NameCase nameCase) {
    if (head.size() > fileSize) head = head.first(static_cast<std::size_t>(fileSize));
    IndexParseResult result;
    if (head.size() < kGeneralIndexHeader) {
        result.problems.push_back("the file is too short to hold its entry count and name length");
        return result;
    }
    const std::uint32_t count = loadU32(head.data());
    const std::uint32_t nameField = loadU32(head.data() + 4);
    if (nameField == 0 || nameField > kMaxGeneralNameField) {
        // Nothing after the header can be located; an empty archive with a
        // strange name length is still a sound empty archive.
        if (count != 0)
            result.problems.push_back("the name field length " + std::to_string(nameField) +
                                      " is not plausible; no entry can be trusted");
        return result;
    }
    return parseRecords(head, fileSize, kGeneralIndexHeader, nameField, count, nameCase);
}

std::uint64_t indexRegionSize(ArchiveLayout layout, std::span<const std::uint8_t> header,
                              std::uint64_t fileSize) {
    const std::uint32_t headerSize =
        layout == ArchiveLayout::Script ? kScriptIndexHeader : kGeneralIndexHeader;
    // With less than a header, the size returned is what is there, and the parser then reports the
    // short file.
    if (header.size() < headerSize) return std::min<std::uint64_t>(header.size(), fileSize);
    const std::uint64_t count = loadU32(header.data());
    std::uint64_t recordSize = kScriptRecordSize;
    if (layout == ArchiveLayout::General) {
        const std::uint32_t nameField = loadU32(header.data() + 4);
        // With an implausible name length only the header is worth reading; parseGeneralIndex then
        // reports it or accepts an empty archive.
        if (nameField == 0 || nameField > kMaxGeneralNameField)
            return std::min<std::uint64_t>(headerSize, fileSize);
        recordSize = std::uint64_t{nameField} + 8;
    }
    // count < 2^32 and recordSize <= 1032: no overflow.
    return std::min({headerSize + count * recordSize, fileSize, kMaxIndexRegion});
}

std::expected<IndexParseResult, std::string> readArchiveIndex(const std::filesystem::path& path,
                                                              ArchiveLayout layout, NameCase nameCase) {
    // Checking the status first gives a missing path and a folder or other non-file their own
    // messages.
    const FileStatus status = fileStatus(path);
    if (status.kind == FileKind::Missing) return std::unexpected("cannot open " + path.string());
    if (status.kind != FileKind::Regular)
        return std::unexpected(path.string() + " " + describeNonRegular(path, status.kind));
    const std::uint64_t fileSize = status.size;

    const std::size_t headerSize = layout == ArchiveLayout::Script ? kScriptIndexHeader : kGeneralIndexHeader;
    // The size of the first read is clipped to the file, so a file shorter than a header is still
    // read.
    auto head = readFileRange(path, 0, std::min<std::uint64_t>(headerSize, fileSize));
    if (!head) return std::unexpected(head.error());
    const std::uint64_t region = indexRegionSize(layout, *head, fileSize);
    if (region > head->size()) {
        // The reread starts at 0 because the parsers expect the header at the start of the bytes
        // they get.
        head = readFileRange(path, 0, region);
        if (!head) return std::unexpected(head.error());
    }
    return layout == ArchiveLayout::Script ? parseScriptIndex(*head, fileSize, nameCase)
                                           : parseGeneralIndex(*head, fileSize, nameCase);
}

std::string describeIndexProblems(const std::filesystem::path& path,
                                  const std::vector<std::string>& problems) {
    // The path prefix comes first and the problems follow, separated by "; ".
    std::string line = path.string() + ": damaged index: ";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        if (i) line += "; ";
        line += problems[i];
    }
    return line;
}

} // namespace veskar
