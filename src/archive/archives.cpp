/*
 * Knows the file names of every archive set and slot, keeps one index per slot, and answers
 * lookups by walking a search order the caller gives. At start-up LoadScriptIndexes reads the two
 * script archives. OpenArchives then reads every other slot from the game folder, or from the disc
 * folder when the file is missing beside the game and the game definition ships that slot. A slot
 * whose file is absent or unreadable keeps an index with an empty path, and FindEntry skips it.
 * Problems go to one Diagnostics sink, and readEntry reads an entry's bytes from the file its
 * location names.
 */
#include "archive/archives.h"

#include "core/diagnostics.h"
#include "core/files.h"
#include "core/sjis.h"

namespace veskar {

namespace fs = std::filesystem;

namespace {

// Slot numbers follow the file names: sound effects start at 0 and every other set at 1.
// slotPosition maps them to the 0-based positions used in indexes_.
constexpr std::array<int, 1> kSingleSlot{1};
constexpr std::array<int, 3> kPictureSlots{1, 2, 3};
constexpr std::array<int, 5> kWaveSlots{1, 2, 3, 4, 5};
constexpr std::array<int, 3> kEffectSlots{0, 1, 2};
constexpr std::array<int, 3> kOggSlots{1, 2, 3};

// The sets whose indexes OpenArchives builds, in the order it builds them.
constexpr std::array<ArchiveSet, 8> kOpenedSets{
    ArchiveSet::Pictures,  ArchiveSet::JpegPictures, ArchiveSet::WaveSounds, ArchiveSet::SoundEffects,
    ArchiveSet::OggVoices, ArchiveSet::Music,        ArchiveSet::Animations, ArchiveSet::Animations2};

// The error_code overload makes an unreadable path count as not a regular file instead of
// throwing.
bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// ASCII bytes are the same in Shift-JIS and UTF-8, so such text skips the conversion.
bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

// Each set gets one empty-path index per slot, so index() can return a reference for any valid
// slot before anything is opened.
Archives::Archives(fs::path gameDir, Diagnostics& diagnostics)
    : gameDir_(std::move(gameDir)), diagnostics_(&diagnostics) {
    for (int s = 0; s < kArchiveSetCount; ++s)
        indexes_[s].resize(slotsOf(static_cast<ArchiveSet>(s)).size());
}

// ownDiagnostics_ is declared before diagnostics_, so it already exists when diagnostics_ takes
// its address. Both constructors then report through the same pointer.
Archives::Archives(fs::path gameDir)
    : gameDir_(std::move(gameDir)), ownDiagnostics_(std::make_shared<Diagnostics>()),
      diagnostics_(ownDiagnostics_.get()) {
    for (int s = 0; s < kArchiveSetCount; ++s)
        indexes_[s].resize(slotsOf(static_cast<ArchiveSet>(s)).size());
}

// Scripts, ScriptOverrides, JpegPictures, Music and both animation sets fall to the default, the
// single slot 1.
std::span<const int> Archives::slotsOf(ArchiveSet set) {
    switch (set) {
    case ArchiveSet::Pictures:
        return kPictureSlots;
    case ArchiveSet::WaveSounds:
        return kWaveSlots;
    case ArchiveSet::SoundEffects:
        return kEffectSlots;
    case ArchiveSet::OggVoices:
        return kOggSlots;
    default:
        return kSingleSlot;
    }
}

// For example, SoundEffects slot 2 is at position 2, and Pictures slot 0 gives -1.
int Archives::slotPosition(ArchiveSet set, int slot) {
    const auto slots = slotsOf(set);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == slot) return static_cast<int>(i);
    return -1;
}

std::string Archives::slotFileName(ArchiveSet set, int slot) {
    // Checking the slot first makes every invalid slot give an empty name before any set is
    // considered.
    if (slotPosition(set, slot) < 0) return {};
    const std::string n = std::to_string(slot);
    switch (set) {
    case ArchiveSet::Scripts:
        return "vk_data.vsk";
    case ArchiveSet::ScriptOverrides:
        return "vk_data2.vsk";
    case ArchiveSet::Pictures:
        return slot == 1 ? "vk_gra.vsk" : "vk_gra" + n + ".vsk";
    case ArchiveSet::JpegPictures:
        return "vk_gjp.vsk";
    case ArchiveSet::WaveSounds:
        return "vk_wav" + n + ".vsk";
    case ArchiveSet::SoundEffects:
        return "vk_se" + n + ".vsk";
    case ArchiveSet::OggVoices:
        return "vk_ogg" + n + ".vsk";
    case ArchiveSet::Music:
        return "vk_bgm.vsk";
    case ArchiveSet::Animations:
        return "vk_anim.vsk";
    case ArchiveSet::Animations2:
        return "vk_anim2.vsk";
    }
    return {};
}

bool Archives::discFallbackApplies(ArchiveSet set, int slot, const ShippedArchives& shipped) {
    // Slots count from 1 here, also for the effects whose files count from 0.
    const int position = slotPosition(set, slot) + 1;
    if (position <= 0) return false;
    switch (set) {
    case ArchiveSet::Scripts:
    case ArchiveSet::ScriptOverrides:
        return false;
    case ArchiveSet::Pictures:
        return shipped.VKD_GRA > position - 1;
    case ArchiveSet::JpegPictures:
        return shipped.VKD_GJP != 0;
    case ArchiveSet::WaveSounds:
        return shipped.VKD_WAV > position - 1;
    case ArchiveSet::SoundEffects:
        return shipped.VKD_SE > position - 1;
    case ArchiveSet::OggVoices:
        return shipped.VKD_OGG > position - 1;
    case ArchiveSet::Music:
        return true;
    case ArchiveSet::Animations:
        return shipped.VKD_ANIM >= 1;
    case ArchiveSet::Animations2:
        return shipped.VKD_ANIM >= 2;
    }
    return false;
}

fs::path Archives::discPath(std::string_view CDDir, std::string_view fileName) const {
    // An installer that never ran leaves "NULL"; an empty folder would only
    // name the game folder again.
    if (CDDir == kNoDiscFolder || CDDir.empty()) return {};
    std::string_view prefix = CDDir;
    // prefix cannot be empty here, so back() is valid.
    if (prefix.back() == '\\') prefix.remove_suffix(1);
    // The setting is Shift-JIS like all engine text; the file system wants UTF-8.
    std::string joined = isAscii(prefix) ? std::string(prefix) : cp932ToUtf8(prefix);
    joined += fileName;
    fs::path path(joined);
    return path.is_relative() ? gameDir_ / path : path;
}

const ArchiveIndex& Archives::index(ArchiveSet set, int slot) const {
    const int position = slotPosition(set, slot);
    // An invalid slot gets noIndex_, whose empty path makes callers treat it as missing.
    if (position < 0) return noIndex_;
    return indexes_[static_cast<std::size_t>(set)][static_cast<std::size_t>(position)];
}

// Every failure gives a default index with an empty path. An index with problems is reported but
// keeps its trusted entries, and the path is set only then, which marks the slot as present.
ArchiveIndex Archives::readIndex(const fs::path& path, ArchiveLayout layout) const {
    if (path.empty()) return {};
    if (const FileStatus status = fileStatus(path); status.kind != FileKind::Regular) {
        // Something else by an archive's name is said once; the archive is absent.
        if (status.kind != FileKind::Missing)
            diagnostics_->report(path.string() + " " + describeNonRegular(path, status.kind) +
                                 "; taken as missing");
        return {};
    }
    auto parsed = readArchiveIndex(path, layout);
    if (!parsed) {
        // It exists but cannot be read: a fault of the installation, not of the game.
        diagnostics_->report(parsed.error());
        return {};
    }
    if (!parsed->problems.empty()) diagnostics_->report(describeIndexProblems(path, parsed->problems));
    parsed->index.path = path;
    return std::move(parsed->index);
}

// Only the game folder is read here, never the disc folder; each set has the single slot 1 at
// position 0.
void Archives::LoadScriptIndexes() {
    for (ArchiveSet set : {ArchiveSet::Scripts, ArchiveSet::ScriptOverrides})
        indexes_[static_cast<std::size_t>(set)][0] =
            readIndex(gameDir_ / slotFileName(set, 1), ArchiveLayout::Script);
}

void Archives::OpenArchives(const ShippedArchives& shipped, std::string_view CDDir) {
    for (ArchiveSet set : kOpenedSets) {
        const auto slots = slotsOf(set);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string fileName = slotFileName(set, slots[i]);
            fs::path path = gameDir_ / fileName;
            // With CDDir empty or "NULL", discPath gives an empty path, and readIndex then returns
            // an empty index without a report.
            if (!isRegularFile(path) && discFallbackApplies(set, slots[i], shipped))
                path = discPath(CDDir, fileName);
            // The new index replaces the slot's earlier one, so a second call reads every slot
            // again.
            indexes_[static_cast<std::size_t>(set)][i] = readIndex(path, ArchiveLayout::General);
        }
    }
}

std::optional<EntryLocation> Archives::FindEntry(std::span<const SlotRef> order,
                                                 std::string_view name) const {
    // Order decides precedence: the first present slot holding the name wins, even if later slots
    // hold it too. An empty order gives nullopt.
    for (const SlotRef& ref : order) {
        const ArchiveIndex& slot = index(ref.set, ref.slot);
        if (slot.path.empty()) continue;
        const int i = slot.find(name);
        if (i < 0) continue;
        const auto at = static_cast<std::size_t>(i);
        return EntryLocation{ref.set, ref.slot, slot.path, slot.offsets[at], slot.sizes[at]};
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Archives::readEntry(const EntryLocation& entry) const {
    // The size is refused before readFileRange allocates anything for it.
    if (entry.size > kMaxWholeEntry) {
        diagnostics_->report(entry.path.string() + ": an entry of " + std::to_string(entry.size) +
                             " bytes at offset " + std::to_string(entry.offset) + " is larger than the " +
                             std::to_string(kMaxWholeEntry >> 20) + " MB an entry may hold; not read");
        return std::nullopt;
    }
    auto bytes = readFileRange(entry.path, entry.offset, entry.size);
    if (!bytes) {
        diagnostics_->report(bytes.error());
        return std::nullopt;
    }
    return std::move(*bytes);
}

bool Archives::scriptArchiveExists() const {
    // This checks the file rather than the index, so it can run before LoadScriptIndexes.
    return isRegularFile(gameDir_ / slotFileName(ArchiveSet::Scripts, 1));
}

// This is based on the index's path, so it is true only after OpenArchives has read slot 1.
bool Archives::firstPictureArchiveExists() const { return !index(ArchiveSet::Pictures, 1).path.empty(); }

} // namespace veskar
