/*
 * Keeps settings in a map from section to name to value. The map is loaded from an INI file at
 * construction and written back whole after each writeAll. The game's CP932 names and values are
 * turned into UTF-8 on the way in and back into CP932 on the way out. A file that cannot be read
 * turns writing back off, so it is never overwritten.
 */
#include "backends/headless/ini_settings_store.h"

#include <iostream>
#include <sstream>

#include "core/files.h"
#include "core/sjis.h"

namespace veskar {

IniSettingsStore::IniSettingsStore(std::optional<std::filesystem::path> path) : path_(std::move(path)) {
    if (path_) load();
}

// For example, keyPath A with section B gives "A\B". An empty section gives just the keyPath, and
// an empty keyPath gives just the section.
std::string IniSettingsStore::sectionName(std::string_view keyPath, std::string_view section) {
    std::string name = cp932ToUtf8(keyPath);
    if (!section.empty()) {
        if (!name.empty()) name += '\\';
        name += cp932ToUtf8(section);
    }
    return name;
}

std::optional<std::string> IniSettingsStore::read(std::string_view keyPath, std::string_view section,
                                                  std::string_view name) {
    const auto s = values_.find(sectionName(keyPath, section));
    if (s == values_.end()) return std::nullopt;
    const auto v = s->second.find(cp932ToUtf8(name));
    if (v == s->second.end()) return std::nullopt;
    // A stored value that CP932 cannot hold reads as if it were absent.
    auto converted = utf8ToCp932(v->second);
    if (!converted) return std::nullopt;
    return *converted;
}

void IniSettingsStore::write(std::string_view keyPath, std::string_view section, std::string_view name,
                             std::string_view value) {
    writeAll(keyPath, section, {{std::string(name), std::string(value)}});
}

void IniSettingsStore::writeAll(std::string_view keyPath, std::string_view section, const Values& values) {
    auto& entries = values_[sectionName(keyPath, section)];
    for (const auto& [name, value] : values)
        entries[cp932ToUtf8(name)] = cp932ToUtf8(value);
    // Each call rewrites the whole file, not only the changed names.
    if (path_ && writeBack_) save();
}

void IniSettingsStore::load() {
    if (fileStatus(*path_).kind == FileKind::Missing) return; // a new file is created by the first write
    const auto bytes = readWholeFile(*path_, kMaxSettingsFileBytes);
    if (!bytes) {
        writeBack_ = false;
        std::cerr << "veskar: settings not read: " << bytes.error() << "; they are kept for this run only\n";
        return;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line, current;
    int lineNumber = 0, firstBad = 0, bad = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // CRLF files are read the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A name that comes before any section header goes under an empty section name.
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            if (bad++ == 0) firstBad = lineNumber;
            continue;
        }
        // The line is split at the first '=', so a value may itself hold '='. Blanks are not
        // trimmed, and a repeated name keeps its last value.
        values_[current][line.substr(0, eq)] = line.substr(eq + 1);
    }
    // One line however damaged the file is.
    if (bad == 1)
        std::cerr << "veskar: " << path_->string() << ":" << firstBad << ": ignoring a line without '='\n";
    else if (bad > 1)
        std::cerr << "veskar: " << path_->string() << ":" << firstBad << ": ignoring " << bad
                  << " lines without '=' (this one and later ones)\n";
}

void IniSettingsStore::save() {
    std::ostringstream out;
    // Sections and names are written in sorted map order. Comments and lines without '=' from the
    // loaded file are not written back.
    for (const auto& [section, entries] : values_) {
        out << '[' << section << "]\n";
        for (const auto& [name, value] : entries)
            out << name << '=' << value << '\n';
        out << '\n';
    }
    const std::string text = out.str();
    auto written = writeFileAtomically(
        *path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written && !writeFailed_) std::cerr << "veskar: settings not saved: " << written.error() << '\n';
    // A later successful write does not clear the flag.
    writeFailed_ = writeFailed_ || !written;
}

} // namespace veskar
