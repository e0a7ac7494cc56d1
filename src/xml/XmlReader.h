#pragma once

// The document reader: a strict, small subset of XML 1.0 (optional prolog, comments, elements
// with double-quoted attributes, text with a fixed set of entities and decimal character
// references). Every problem appends one German line to `messages`. Bytes are stored as they
// come (no transcoding), except that CR is dropped and entities become their byte.
//
// Input is consumed one character at a time with a single character of push-back. The readers
// keep their input in a block buffer so that fetching a character is a pointer step, not a call,
// and runs of plain characters (names, values, text) are taken from the buffer as a whole.
//
// The nodes and texts of the trees a reader builds are carved from the reader's TextArena (see
// XmlNode.h): a tree may outlive its reader, and each of its nodes is freed as usual.

#include "foundation/Text.h"
#include "foundation/TextArena.h"
#include "xml/XmlNode.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class XmlReader {
public:
    virtual ~XmlReader() = default;
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // True once the head was rejected, the input could not be opened, or its end was read.
    bool failed() const { return failed_; }
    // Parses the next node (callers ask once, for the root) or returns null on failure. A
    // processing instruction before the root gives an empty text node.
    std::unique_ptr<XmlNode> readNode();
    const Text& messages() const { return messages_; }

protected:
    XmlReader() = default;

    // Delivers the next block of input between `next_` and `limit_`; false at the end.
    virtual bool refill() = 0;
    void reset();
    // An input that cannot be opened: at its end, failed, no message.
    void markUnreadable()
    {
        failed_ = ended_ = true;
        current_ = -1;
    }
    void parseHead();

    const unsigned char* next_ = nullptr;
    const unsigned char* limit_ = nullptr;
    bool failed_ = false;
    Text messages_;

private:
    enum class StartTag { Failed, Ignored, SelfClosed, Open };

    // The next character (CR dropped, line feeds counted), or -1 at the end of the input. A
    // character that read() returns stands at next_ - 1 in the buffer.
    int read()
    {
        if (!ended_ && next_ != limit_) {
            const int c = *next_;
            if (c != 0 && c != '\r' && c != '\n') {
                ++next_;
                return current_ = c;
            }
        }
        return readSlowly();
    }
    int readSlowly();
    void unread();
    void unreadAndMakeLessThan();
    bool atEnd() const { return current_ <= 0; }

    void appendLinePrefix();
    void appendFound();
    // Mostly nothing is to be skipped: that is decided here, without a call.
    bool skipWhitespaceAndComments()
    {
        if (current_ != '<' && !CharClass::has(current_, CharClass::Blank | CharClass::LineEnd))
            return true;
        return skipWhitespaceAndCommentsSlowly();
    }
    bool skipWhitespaceAndCommentsSlowly();
    void skipWhitespace();
    bool skipCommentBody();
    bool readName(Text& name);
    bool readQuoted(Text& value);
    bool parseProlog();
    // Reads a start tag; its name and line go to `name` and `line`, its attributes to the end of
    // attributeStack_.
    StartTag parseStartTag(Text& name, int& line);
    std::unique_ptr<XmlElement> parseElement(bool& ignored);
    // An element of the attributes from `firstAttribute` and the children from `firstChild` on,
    // which leave the stacks.
    XmlElement* makeElement(Text& name, int line, size_t firstAttribute, size_t firstChild);
    bool endTagClosesTop(const Text& name);
    // Frees what a failed parseElement had read; returns null.
    std::unique_ptr<XmlElement> abandonElements();
    XmlText* parseTextBlock(bool enteredAtCommentStart);
    XmlText* makeText(const char* chars, size_t n);
    bool parseReference(char& byte);

    // Equal texts read close together share one body: names repeat throughout a document (tags,
    // attributes), and so do short values (numbers, units, types, affiliations). `recent` is a
    // table of `slots` (a power of two) texts read before, indexed by hash; `out` becomes the
    // text of chars[0..n).
    struct RecentText {
        Text text;
        uint32_t hash = 0;
    };
    void intern(Text& out, const char* chars, size_t n, RecentText* recent, uint32_t slots);
    // A value or text block of chars[0..n), shared with an equal recent one if it is short.
    void takeValue(Text& value, const char* chars, size_t n);

    int line_ = 1;
    int current_ = 0;
    bool ended_ = false;
    // How many "<!DOCTYPE" are being read inside one another (see skipWhitespaceAndComments).
    int doctypeDepth_ = 0;
    // Where the nodes and texts of the trees come from; declared before the texts below that
    // share its bodies, so that it goes after them.
    TextArena arena_;
    // Characters that do not lie in the buffer in one run are collected here.
    std::string nameScratch_;
    std::string valueScratch_;
    // The open elements, innermost last; their attributes, and the children read so far, wait
    // on two stacks, each element's after its parent's, until the end tag.
    struct OpenElement {
        Text name;
        int line;
        size_t firstAttribute;
        size_t firstChild;
    };
    std::vector<OpenElement> open_;
    // "Tag <name> (Zeile n)" of an open element.
    void appendOpenTag(const OpenElement& element);
    std::vector<XmlAttribute> attributeStack_;
    std::vector<XmlNode*> childStack_; // owned
    static constexpr uint32_t RecentNameSlots = 256;
    static constexpr uint32_t RecentValueSlots = 1024;
    static constexpr size_t MaxSharedValueLength = 32;
    RecentText recentNames_[RecentNameSlots];
    RecentText recentValues_[RecentValueSlots];
};

// Reads a file as raw bytes. A file that cannot be opened leaves the reader failed with no message.
class XmlFileReader final : public XmlReader {
public:
    // `path` is in the program's code page and is converted for the file system.
    explicit XmlFileReader(const Text& path);
    ~XmlFileReader() override;
    // Reads another file through the same reader; the messages keep accumulating.
    void reopen(const Text& path);

protected:
    bool refill() override;

private:
    void open(const Text& path);

    std::FILE* file_ = nullptr;
    unsigned char buffer_[64 * 1024];
};

// Reads a NUL-terminated text that stays owned by the caller (the built-in empty map).
class XmlStringReader final : public XmlReader {
public:
    explicit XmlStringReader(const char* text);

protected:
    bool refill() override { return false; }
};
