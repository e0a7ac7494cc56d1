/*
 * Turns program texts and XML trees into readable output in which control bytes show up as
 * escapes. The byte-wise escaper is the base: the line-keeping variant calls it once per line,
 * sections add a heading to that, and the tree writer runs names, values and texts through it.
 * Most helpers append to or return a string, while the tree writer hands its pieces to a callback.
 */
#include "CheckFormat.h"

#include <cstdio>
#include <utility>
#include <vector>

std::string escapeForCheck(const char* bytes, int length)
{
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        // Without the unsigned cast, a platform with signed char would see bytes from 0x80 up as
        // negative and treat them as control characters.
        auto c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '"': out += "\\\""; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        default: break;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Two-byte UTF-8 for 0xA0 to 0xFF: 0xE4 gives 0xC3 (0xC0 | 3), then 0xA4 (0x80 |
            // 0x24).
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string escapeKeepingLines(const Text& text)
{
    std::string out;
    const char* p = text.c_str();
    const char* end = p + text.length();
    while (p < end) {
        const char* line = p;
        // The scan stops before the line feed, so the escaper never sees one and cannot turn it
        // into a visible \n. A last line without a feed gets none added.
        while (p < end && *p != '\n')
            ++p;
        out += escapeForCheck(line, static_cast<int>(p - line));
        if (p < end) {
            out += '\n';
            ++p;
        }
    }
    return out;
}

void appendSection(std::string& out, const char* heading, const Text& text)
{
    startLine(out);
    out += heading;
    out += '\n';
    out += escapeKeepingLines(text);
}

void writeTree(const XmlNode& root, const TreeSink& write)
{
    static const std::string blanks(65536, ' ');
    std::string line;
    // An explicit stack replaces recursion, so nesting depth costs heap entries rather than call
    // stack.
    std::vector<std::pair<const XmlNode*, size_t>> work{{&root, 0}};
    while (!work.empty()) {
        auto [node, depth] = work.back();
        work.pop_back();
        // Indentation goes out in pieces of at most 65536 blanks: depth 40000 needs 80000, written
        // as 65536 and then 14464.
        for (size_t indent = depth * 2; indent > 0;) {
            const size_t piece = indent < blanks.size() ? indent : blanks.size();
            write(blanks.data(), piece);
            indent -= piece;
        }
        line.clear();
        if (!node->isElement()) {
            line += '"' + escapeForCheck(static_cast<const XmlText*>(node)->text) + "\"\n";
            write(line.data(), line.size());
            continue;
        }
        auto* element = static_cast<const XmlElement*>(node);
        line += '<' + escapeForCheck(element->name) + ">@" + std::to_string(element->line);
        for (const XmlAttribute& a : element->attributes)
            line += ' ' + escapeForCheck(a.name) + "=\"" + escapeForCheck(a.value) + '"';
        line += '\n';
        write(line.data(), line.size());
        // Pushed in reverse, because the last entry is popped first; the first child and its whole
        // subtree are thus written before the second.
        for (auto child = element->children.rbegin(); child != element->children.rend(); ++child)
            work.emplace_back(child->get(), depth + 1);
    }
}

void startLine(std::string& out)
{
    if (!out.empty() && out.back() != '\n')
        out += '\n';
}

void endWithNewline(std::string& out)
{
    if (out.empty() || out.back() != '\n')
        out += '\n';
}
