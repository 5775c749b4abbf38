// manpage: writes a program's manual page from its --help texts, so that the
// page and the help cannot say different things. Used by the build only.
//
//   manpage --name veskar --section 6 --version 0.1.0 --summary TEXT
//           --manual "Games" --help HELP.txt [--command NAME HELP.txt]...
//           [--extra TAIL.roff] -o OUT
//
// The help text is laid out as our --help texts are: a "Usage:" block first;
// paragraphs at the left margin; "term  description" lists, whose
// descriptions go on in lines indented to the description's column (a term
// alone on its line when the next line is indented further); headings ending
// with ':' over an indented list; anything else indented is shown as it
// stands (examples, command lines).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Line {
    std::size_t indent = 0;
    std::string text; // without the indentation; empty for a blank line
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\r'))
            raw.pop_back();
        const std::size_t indent = raw.find_first_not_of(' ');
        if (indent == std::string::npos)
            lines.push_back({});
        else
            lines.push_back({indent, raw.substr(indent)});
    }
    return lines;
}

// Text as troff reads it: backslashes and dashes escaped, characters beyond
// ASCII as \[uXXXX] (the page source stays ASCII), a control character at the
// start of a line made harmless.
std::string escape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A UTF-8 sequence; a broken one is shown as U+FFFD.
            int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
            std::uint32_t code = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
            bool ok = length > 0 && i + length <= text.size();
            for (int k = 1; ok && k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                ok = (next & 0xC0) == 0x80;
                code = (code << 6) | (next & 0x3F);
            }
            if (!ok) {
                code = 0xFFFD;
                length = 1;
            }
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\[u%04X]", static_cast<unsigned>(code));
            out += buffer;
            i += static_cast<std::size_t>(length) - 1;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Where a "term  description" line's description starts (after a gap of two
// or more blanks), or npos.
std::size_t descriptionStart(const std::string& text) {
    const std::size_t gap = text.find("  ");
    if (gap == std::string::npos) return std::string::npos;
    return text.find_first_not_of(' ', gap);
}

bool isHeading(const std::vector<Line>& lines, std::size_t i) {
    const Line& line = lines[i];
    if (line.indent != 0 || line.text.empty() || line.text.back() != ':') return false;
    if (std::count(line.text.begin(), line.text.end(), ' ') > 2) return false;
    return i + 1 < lines.size() && !lines[i + 1].text.empty() && lines[i + 1].indent > 0;
}

class PageWriter {
public:
    explicit PageWriter(std::ostream& out) : out_(out) {}

    // One help text, without its "Usage:" block.
    void body(const std::vector<Line>& lines, std::size_t from) {
        std::size_t i = from;
        while (i < lines.size()) {
            const Line& line = lines[i];
            if (line.text.empty()) {
                ++i;
                continue;
            }
            if (isHeading(lines, i)) {
                out_ << ".SS\n" << escape(line.text.substr(0, line.text.size() - 1)) << "\n";
                ++i;
            } else if (const std::size_t entry = entryAt(lines, i); entry != 0) {
                i = entry;
            } else if (line.indent == 0) {
                out_ << ".PP\n";
                for (; i < lines.size() && lines[i].indent == 0 && !lines[i].text.empty() &&
                       !isHeading(lines, i) && descriptionStart(lines[i].text) == std::string::npos;
                     ++i)
                    out_ << escape(lines[i].text) << "\n";
            } else {
                out_ << ".PP\n.RS\n.nf\n";
                const std::size_t indent = line.indent;
                for (; i < lines.size() && !lines[i].text.empty() && lines[i].indent >= indent &&
                       entryAt(lines, i, false) == 0;
                     ++i)
                    out_ << escape(std::string(lines[i].indent - indent, ' ') + lines[i].text) << "\n";
                out_ << ".fi\n.RE\n";
            }
        }
    }

    // The lines of a "Usage:" block: each form of the command on its own line.
    std::size_t usage(const std::vector<Line>& lines) {
        std::size_t i = 0;
        if (lines.empty() || lines[0].indent != 0 || !lines[0].text.starts_with("Usage:")) return 0;
        const std::string first = lines[0].text.substr(6);
        if (first.find_first_not_of(' ') == std::string::npos) {
            // "Usage:" alone: the forms follow as a list with what each does.
            std::size_t end = 1;
            while (end < lines.size() && !lines[end].text.empty())
                ++end;
            body(std::vector<Line>(lines.begin() + 1, lines.begin() + static_cast<std::ptrdiff_t>(end)), 0);
            return end;
        }
        out_ << ".nf\n" << escape(first.substr(first.find_first_not_of(' '))) << "\n";
        for (i = 1; i < lines.size() && !lines[i].text.empty() && lines[i].indent > 0; ++i)
            out_ << escape(lines[i].text) << "\n";
        out_ << ".fi\n";
        return i;
    }

private:
    // Writes the list entry at line i and returns the line after it, or 0
    // when line i starts no entry (nothing is written then).
    std::size_t entryAt(const std::vector<Line>& lines, std::size_t i, bool write = true) {
        const Line& line = lines[i];
        std::size_t column = 0;
        std::string term;
        std::string first;
        if (const std::size_t start = descriptionStart(line.text); start != std::string::npos) {
            term = line.text.substr(0, line.text.find("  "));
            first = line.text.substr(start);
            column = line.indent + start;
        } else if (line.indent > 0 && i + 1 < lines.size() && !lines[i + 1].text.empty() &&
                   lines[i + 1].indent > line.indent + 1) {
            term = line.text;
            column = lines[i + 1].indent;
        } else {
            return 0;
        }
        if (!write) return i + 1;
        out_ << ".TP\n\\fB" << escape(term) << "\\fR\n";
        if (!first.empty()) out_ << escape(first) << "\n";
        std::size_t next = i + 1;
        for (; next < lines.size() && !lines[next].text.empty() && lines[next].indent == column; ++next)
            out_ << escape(lines[next].text) << "\n";
        return next;
    }

    std::ostream& out_;
};

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

int usageError(const std::string& message) {
    std::cerr << "manpage: " << message << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string name, section, version, summary, manual, helpPath, extraPath, outPath;
    std::vector<std::pair<std::string, std::string>> commands;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) return {};
            return args[++i];
        };
        const std::string& a = args[i];
        if (a == "--name")
            name = value();
        else if (a == "--section")
            section = value();
        else if (a == "--version")
            version = value();
        else if (a == "--summary")
            summary = value();
        else if (a == "--manual")
            manual = value();
        else if (a == "--help")
            helpPath = value();
        else if (a == "--extra")
            extraPath = value();
        else if (a == "-o")
            outPath = value();
        else if (a == "--command" && i + 2 < args.size()) {
            commands.emplace_back(args[i + 1], args[i + 2]);
            i += 2;
        } else
            return usageError("unknown or incomplete option '" + a + "'");
    }
    if (name.empty() || section.empty() || helpPath.empty() || outPath.empty())
        return usageError("--name, --section, --help and -o are needed");

    std::string help;
    if (!readFile(helpPath, help)) return usageError("cannot read " + helpPath);
    std::string extra;
    if (!extraPath.empty() && !readFile(extraPath, extra)) return usageError("cannot read " + extraPath);

    std::ostringstream page;
    PageWriter writer(page);
    page << ".\\\" Written by the build from `" << name << " --help`; do not edit.\n"
         << ".TH " << upper(name) << " " << section << " \"\" \"" << escape("Veskar " + version) << "\" \""
         << escape(manual) << "\"\n"
         << ".nh\n.ad l\n"
         << ".SH NAME\n"
         << escape(name) << " \\- " << escape(summary) << "\n";
    const auto lines = splitLines(help);
    page << ".SH SYNOPSIS\n";
    const std::size_t afterUsage = writer.usage(lines);
    page << ".SH DESCRIPTION\n";
    writer.body(lines, afterUsage);
    if (!commands.empty()) page << ".SH COMMANDS\n";
    for (const auto& [command, path] : commands) {
        std::string text;
        if (!readFile(path, text)) return usageError("cannot read " + path);
        const auto commandLines = splitLines(text);
        page << ".SS\n" << escape(command) << "\n";
        const std::size_t after = writer.usage(commandLines);
        writer.body(commandLines, after);
    }
    page << extra;

    std::ofstream out(outPath, std::ios::binary);
    out << page.str();
    if (!out.flush()) {
        std::cerr << "manpage: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
