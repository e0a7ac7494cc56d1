#pragma once

// Output conventions of the checker: UTF-8 on the terminal, program texts escaped so that every
// byte can be seen.

#include "foundation/Text.h"
#include "xml/XmlNode.h"

#include <cstddef>
#include <functional>
#include <string>

// `\` `"` tab and line feed as `\\` `\"` `\t` `\n`; bytes 0x00-0x1F and 0x7F-0x9F as `\xHH`;
// every other byte as the UTF-8 of its Latin-1 character.
std::string escapeForCheck(const char* bytes, int length);
inline std::string escapeForCheck(const Text& text) { return escapeForCheck(text.c_str(), text.length()); }

// Escaped as above, but with line feeds kept as line breaks.
std::string escapeKeepingLines(const Text& text);
// A heading line such as "--- title", then the text escaped with its lines kept; starts on a
// new line.
void appendSection(std::string& out, const char* heading, const Text& text);

// One node per line, two spaces of indentation per depth: `<NAME>@LINE NAME="VALUE"...` for an
// element, `"TEXT"` for a text node. The lines go to `write` piece by piece as the tree is walked,
// so a deeply nested document, whose indentation alone can run to gigabytes, needs no memory for
// its output.
using TreeSink = std::function<void(const char* bytes, size_t length)>;
void writeTree(const XmlNode& root, const TreeSink& write);

// Starts a new line unless the output is empty or already ends in one.
void startLine(std::string& out);
// Ends the output with a line break unless it already ends in one.
void endWithNewline(std::string& out);
