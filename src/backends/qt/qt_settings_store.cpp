/*
 * Stores engine settings, named by a key path and a section, through QSettings: in the registry
 * under HKEY_CURRENT_USER on Windows, and elsewhere in one INI file per section under a veskar
 * folder. Names and values are CP932 in the engine and Unicode in QSettings. On platforms other
 * than Windows, a section whose file is a folder, a special file or larger than 1 MiB is kept in
 * memory for the run instead. QSettings objects are created on first use per key path and section,
 * then reused.
 */
#include "backends/qt/qt_settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <iostream>

#include "core/files.h"
#include "core/sjis.h"

namespace veskar {

namespace {

// A settings file holds a few dozen short lines; a larger file in its place
// is not one (the headless store takes the same).
constexpr std::uint64_t kMaxSettingsFileBytes = 1ull << 20;

QString fromCp932(std::string_view bytes) { return QString::fromStdString(cp932ToUtf8(bytes)); }

// The key path comes from game data: it may only name folders below ours.
QStringList safeComponents(std::string_view keyPath) {
    // For example, "Soft\..\Game\\Save" gives Soft, Game, Save. Backslashes become slashes, NULs
    // are removed, and empty, "." and ".." parts are dropped, so no component can climb above the
    // root.
    QString text = fromCp932(keyPath);
    text.replace(QChar('\\'), QChar('/'));
    text.remove(QChar(u'\0'));
    QStringList parts;
    for (const QString& part : text.split(QChar('/'), Qt::SkipEmptyParts))
        if (part != "." && part != "..") parts << part;
    return parts;
}

QString safeFileStem(std::string_view section) {
    // The whole section name becomes a single file name: its separators turn into underscores, and
    // an empty name, "." or ".." becomes "default".
    QString stem = fromCp932(section);
    stem.replace(QChar('\\'), QChar('_')).replace(QChar('/'), QChar('_'));
    stem.remove(QChar(u'\0'));
    if (stem.isEmpty() || stem == "." || stem == "..") stem = "default";
    return stem;
}

} // namespace

QtSettingsStore::QtSettingsStore(std::optional<std::filesystem::path> iniRoot)
    : iniRoot_(std::move(iniRoot)) {}

QtSettingsStore::~QtSettingsStore() = default;

// On Windows the section becomes the last registry subkey. Elsewhere the path is
// root/veskar/<parts>/<stem>.ini, where root is the injected iniRoot or the user's config folder.
QString QtSettingsStore::location(std::string_view keyPath, std::string_view section) const {
#ifdef Q_OS_WIN
    QString key = "HKEY_CURRENT_USER";
    for (const QString& part : safeComponents(keyPath))
        key += '\\' + part;
    if (!section.empty()) key += '\\' + fromCp932(section);
    return key;
#else
    const QString root = iniRoot_ ? QString::fromStdString(iniRoot_->string())
                                  : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList parts{root, "veskar"};
    parts << safeComponents(keyPath);
    parts << safeFileStem(section) + ".ini";
    return parts.join(QChar('/'));
#endif
}

bool QtSettingsStore::leftAlone(const Key& key) {
#ifdef Q_OS_WIN
    (void)key;
    return false;
#else
    // Each key's decision is cached, so its file is checked and any warning printed once per run.
    if (const auto known = leftAlone_.find(key); known != leftAlone_.end()) return known->second;
    const std::filesystem::path file = location(key.first, key.second).toStdString();
    // Looked at without opening it: QSettings would wait on a FIFO for good.
    const FileStatus status = fileStatus(file);
    std::string why;
    // A missing file counts as usable, since QSettings creates it on the first write.
    if (status.kind == FileKind::Folder || status.kind == FileKind::Other)
        why = describeNonRegular(file, status.kind);
    else if (status.kind == FileKind::Regular && status.size > kMaxSettingsFileBytes)
        why = "holds " + std::to_string(status.size) + " bytes, more than the " +
              std::to_string(kMaxSettingsFileBytes) + " bytes a settings file may hold";
    if (!why.empty())
        std::cerr << "veskar: settings not read: " << file.string() << " " << why
                  << "; they are kept for this run only\n";
    return leftAlone_[key] = !why.empty();
#endif
}

QSettings& QtSettingsStore::open(std::string_view keyPath, std::string_view section) {
    auto& slot = open_[{std::string(keyPath), std::string(section)}];
    if (!slot) {
#ifdef Q_OS_WIN
        slot = std::make_unique<QSettings>(location(keyPath, section), QSettings::NativeFormat);
#else
        slot = std::make_unique<QSettings>(location(keyPath, section), QSettings::IniFormat);
#endif
    }
    return *slot;
}

std::optional<std::string> QtSettingsStore::read(std::string_view keyPath, std::string_view section,
                                                 std::string_view name) {
    const Key where{std::string(keyPath), std::string(section)};
    // A key that is left alone reads only from memory: values written this run come back, and the
    // file itself is never read.
    if (leftAlone(where)) {
        const auto& values = inMemory_[where];
        const auto value = values.find(std::string(name));
        if (value == values.end()) return std::nullopt;
        return value->second;
    }
    QSettings& settings = open(keyPath, section);
    const QString key = fromCp932(name);
    // A missing name returns nullopt so the caller's default applies.
    if (!settings.contains(key)) return std::nullopt;
    const QVariant value = settings.value(key);
    // A hand-edited INI line "a, b" reads as a list; the engine wants the text.
    const QString text =
        value.typeId() == QMetaType::QStringList ? value.toStringList().join(", ") : value.toString();
    auto bytes = utf8ToCp932(text.toStdString());
    if (!bytes) return std::nullopt; // not representable: the default applies
    return *bytes;
}

void QtSettingsStore::write(std::string_view keyPath, std::string_view section, std::string_view name,
                            std::string_view value) {
    // A single write is a one-entry writeAll, so it also syncs immediately.
    writeAll(keyPath, section, {{std::string(name), std::string(value)}});
}

void QtSettingsStore::writeAll(std::string_view keyPath, std::string_view section, const Values& values) {
    const Key where{std::string(keyPath), std::string(section)};
    if (leftAlone(where)) {
        for (const auto& [name, value] : values)
            inMemory_[where][name] = value;
        return;
    }
    QSettings& settings = open(keyPath, section);
    // The whole batch is set before a single sync, which flushes it to the INI file or the
    // registry.
    for (const auto& [name, value] : values)
        settings.setValue(fromCp932(name), fromCp932(value));
    settings.sync();
    // insert(...).second is true only on the first failure for this key, so the message appears
    // once per key per run.
    if (settings.status() != QSettings::NoError && writeFailed_.insert(where).second)
        std::cerr << "veskar: settings not saved to " << settings.fileName().toStdString() << '\n';
}

} // namespace veskar
