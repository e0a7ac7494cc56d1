#include "xml/XmlReader.h"

#include "foundation/Encoding.h"
#include "foundation/NumberFormat.h"

#include <cstring>
#include <vector>

namespace {

bool isNameStart(int c) { return CharClass::has(c, CharClass::Letter | CharClass::NameStartMark); }
bool isNameChar(int c)
{
    return CharClass::has(c, CharClass::Letter | CharClass::Digit | CharClass::NameMark | CharClass::NameStartMark);
}
bool isSpace(int c) { return CharClass::has(c, CharClass::Blank | CharClass::LineEnd); }

constexpr int MaxDoctypeDepth = 64;

struct Entity {
    const char* name;
    char byte;
};
constexpr Entity entities[] = {
    {"amp", '&'}, {"gt", '>'}, {"lt", '<'}, {"apos", '\''}, {"quot", '"'},
    {"laquo", '\xAB'}, {"raquo", '\xBB'}, {"nbsp", '\xA0'},
};

// Bytes that end a run of plain text: the parser must look at them one by one.
struct RunStops {
    bool text[256] = {};
    bool quoted[256] = {};
    constexpr RunStops()
    {
        for (int c : {0, int{'\r'}, int{'\n'}, int{'&'}, int{'<'}})
            text[c] = true;
        for (int c : {0, int{'\r'}, int{'\n'}, int{'\t'}, int{'"'}})
            quoted[c] = true;
    }
};
constexpr RunStops runStops;

// A hash of a short text, eight bytes at a time (the interning tables are indexed by it). The
// last bytes are gathered in a register: copying them into a word in memory and reading it back
// stalls the processor.
uint32_t shortHash(const char* s, size_t n)
{
    uint64_t h = n * 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, s + i, 8);
        h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    for (; i < n; ++i)
        tail = (tail << 8) | static_cast<uint8_t>(s[i]);
    h = (h ^ tail) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Characters

void XmlReader::reset()
{
    line_ = 1;
    current_ = 0;
    ended_ = false;
    failed_ = false;
}

int XmlReader::readSlowly()
{
    for (;;) {
        if (ended_)
            return current_ = -1;
        if (next_ == limit_ && !refill()) {
            ended_ = true;
            failed_ = true;
            return current_ = -1;
        }
        int c = *next_++;
        if (c == 0) {
            // A NUL byte ends the input for good, even if a character is pushed back later.
            ended_ = true;
            failed_ = true;
            return current_ = -1;
        }
        if (c == '\r')
            continue;
        if (c == '\n')
            ++line_;
        return current_ = c;
    }
}

void XmlReader::unread()
{
    if (ended_)
        return;
    if (current_ == '\n')
        --line_;
    --next_;
}

void XmlReader::unreadAndMakeLessThan()
{
    unread();
    current_ = '<';
}

void XmlReader::appendLinePrefix()
{
    messages_.append("Zeile ");
    appendInt(messages_, line_);
    messages_.append(": ");
}

void XmlReader::appendFound()
{
    if (atEnd()) {
        messages_.append("[Dateiende]");
    } else if (CharClass::has(current_, CharClass::Printable)) {
        messages_.append(static_cast<char>(current_));
    } else {
        appendVisibleChar(messages_, static_cast<char>(current_));
    }
}

// ---------------------------------------------------------------------------------------------
// Whitespace, comments, names, quoted strings

bool XmlReader::skipCommentBody()
{
    // Entered after "<!--"; the first "--" must close the comment.
    bool dash = false;
    for (;;) {
        read();
        if (atEnd())
            return false;
        if (current_ == '-') {
            if (dash) {
                read();
                return current_ == '>';
            }
            dash = true;
        } else {
            dash = false;
        }
    }
}

bool XmlReader::skipWhitespaceAndComments()
{
    for (;;) {
        while (isSpace(current_))
            read();
        if (current_ != '<')
            return true;
        read();
        if (current_ != '!') {
            unreadAndMakeLessThan();
            return true;
        }
        read();
        if (current_ == '-') {
            read();
            if (current_ != '-' || !skipCommentBody()) {
                appendLinePrefix();
                messages_.append("Kommentar-Fehler (falsche Schachtelung, nicht geschlossen, etc.)\n");
                return false;
            }
            read();
            continue;
        }
        if (current_ == '[') {
            read();
            Text name;
            if (readName(name) && name.equalsNoCase("cdata")) {
                appendLinePrefix();
                messages_.append("CDATA-Sektionen nicht unterst\xFCtzt\n");
            } else {
                appendLinePrefix();
                messages_.append("Syntax-Fehler\n");
            }
            return false;
        }
        if (isNameStart(current_)) {
            Text name;
            readName(name);
            if (name.equals("DOCTYPE")) {
                // The blanks before the type name may hold another declaration, which fails in
                // its turn. The nesting is bounded so that a file of nothing but "<!DOCTYPE"
                // cannot exhaust the stack; the innermost one then counts as a syntax error.
                Text typeName;
                bool skipped = false;
                if (doctypeDepth_ < MaxDoctypeDepth) {
                    ++doctypeDepth_;
                    skipped = skipWhitespaceAndComments();
                    --doctypeDepth_;
                }
                if (skipped && readName(typeName)) {
                    appendLinePrefix();
                    messages_.append("Dateiformat ");
                    messages_.append(typeName);
                    messages_.append(" nicht unterst\xFCtzt\n");
                } else {
                    appendLinePrefix();
                    messages_.append("Syntax-Fehler\n");
                }
                return false;
            }
            name.toUpper();
            appendLinePrefix();
            messages_.append("<!");
            messages_.append(name);
            messages_.append("> : ");
            if (name.equals("ELEMENT") || name.equals("ATTLIST"))
                messages_.append("Schema-");
            else if (name.equals("ENTITY"))
                messages_.append("Entity-");
            messages_.append("Deklarationen nicht unterst\xFCtzt\n");
            return false;
        }
        appendLinePrefix();
        messages_.append("Syntax-Fehler\n");
        return false;
    }
}

bool XmlReader::readName(Text& name)
{
    if (!isNameStart(current_)) {
        appendLinePrefix();
        messages_.append("Bezeichner erwartet, '");
        appendFound();
        messages_.append("' gefunden\n");
        return false;
    }
    nameScratch_.clear();
    do {
        nameScratch_.push_back(static_cast<char>(current_));
        // The name characters that follow in the buffer are taken as one run: none of them is a
        // byte that read() treats specially.
        const unsigned char* run = next_;
        while (run != limit_ && isNameChar(*run))
            ++run;
        nameScratch_.append(reinterpret_cast<const char*>(next_), static_cast<size_t>(run - next_));
        next_ = run;
        read();
    } while (isNameChar(current_));
    intern(name, nameScratch_.data(), nameScratch_.size(), recentNames_, RecentNameSlots);
    return true;
}

void XmlReader::intern(Text& out, const char* chars, size_t n, RecentText* recent, uint32_t slots)
{
    const uint32_t hash = shortHash(chars, n);
    RecentText& slot = recent[hash & (slots - 1)];
    // The hash is compared first, so that the body of another text is not even looked at.
    if (slot.hash != hash || slot.text.length() != static_cast<int>(n) || std::memcmp(slot.text.c_str(), chars, n) != 0) {
        slot.text.assign(chars, static_cast<int>(n));
        slot.hash = hash;
    }
    out = slot.text;
}

void XmlReader::takeValue(Text& value, const char* chars, size_t n)
{
    if (n <= MaxSharedValueLength)
        intern(value, chars, n, recentValues_, RecentValueSlots);
    else
        value.assign(chars, static_cast<int>(n));
}

bool XmlReader::readQuoted(Text& value)
{
    if (current_ != '"') {
        appendLinePrefix();
        messages_.append("Anf\xFChrungszeichen '\"' erwartet, '");
        appendFound();
        messages_.append("' gefunden\n");
        return false;
    }
    // Mostly the whole value lies in the buffer with none of the bytes that need a closer look:
    // it is taken from there as it stands.
    if (!ended_) {
        const unsigned char* run = next_;
        while (run != limit_ && !runStops.quoted[*run])
            ++run;
        if (run != limit_ && *run == '"') {
            takeValue(value, reinterpret_cast<const char*>(next_), static_cast<size_t>(run - next_));
            next_ = run + 1;
            read();
            return true;
        }
    }
    valueScratch_.clear();
    for (;;) {
        read();
        if (atEnd()) {
            takeValue(value, valueScratch_.data(), valueScratch_.size());
            appendLinePrefix();
            messages_.append("Dateiende in einem String in Anf\xFChrungszeichen\n");
            return false;
        }
        if (current_ == '"')
            break;
        valueScratch_.push_back(isSpace(current_) ? ' ' : static_cast<char>(current_));
        const unsigned char* run = next_;
        while (run != limit_ && !runStops.quoted[*run])
            ++run;
        valueScratch_.append(reinterpret_cast<const char*>(next_), static_cast<size_t>(run - next_));
        next_ = run;
    }
    takeValue(value, valueScratch_.data(), valueScratch_.size());
    read();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Document head

bool XmlReader::parseProlog()
{
    if (!skipWhitespaceAndComments())
        return false;
    if (current_ != '<')
        return true;
    read();
    if (current_ != '?') {
        unreadAndMakeLessThan();
        return true;
    }
    if (read() != 'x' || read() != 'm' || read() != 'l')
        return false;
    read();
    if (!isSpace(current_))
        return false;
    if (!skipWhitespaceAndComments())
        return false;
    Text name;
    if (!readName(name))
        return false;
    bool haveVersion = false;
    bool haveEncoding = false;
    for (;;) {
        bool isVersion = name.equals("version");
        bool isEncoding = name.equals("encoding");
        if (!isVersion && !isEncoding && !name.equals("standalone"))
            return false;
        if (!skipWhitespaceAndComments() || current_ != '=')
            return false;
        read();
        if (!skipWhitespaceAndComments())
            return false;
        Text value;
        readQuoted(value); // a failure has reported itself; the value read so far is judged below
        if (isVersion) {
            if (haveVersion) {
                messages_.append("mehrere Versionen angegeben\n");
                return false;
            }
            haveVersion = true;
            if (!value.equals("1.0")) {
                messages_.append("XML-Version wird nicht unterst\xFCtzt: ");
                messages_.append(value);
                messages_.append('\n');
                return false;
            }
        } else if (isEncoding) {
            if (haveEncoding) {
                messages_.append("mehrere Codierungen angegeben\n");
                return false;
            }
            haveEncoding = true;
            if (!value.equalsNoCase("iso-8859-1") && !value.equalsNoCase("iso-8859-15")) {
                messages_.append("Codierung wird nicht unterst\xFCtzt: ");
                messages_.append(value);
                messages_.append('\n');
                return false;
            }
        }
        if (!skipWhitespaceAndComments())
            return false;
        if (current_ == '?') {
            read();
            if (current_ != '>')
                return false;
            read();
            return haveVersion;
        }
        if (!readName(name))
            return false;
    }
}

void XmlReader::parseHead()
{
    read();
    if (!parseProlog()) {
        messages_.append("Fehler im Prolog <?xml>\n");
        failed_ = true;
        return;
    }
    if (!skipWhitespaceAndComments()) {
        failed_ = true;
        return;
    }
    if (current_ != '<') {
        messages_.append("keine g\xFCltige XML-Datei\n");
        failed_ = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Nodes

std::unique_ptr<XmlNode> XmlReader::readNode()
{
    if (!skipWhitespaceAndComments() || atEnd())
        return nullptr;
    if (current_ != '<')
        return parseTextBlock(false);
    bool ignored = false;
    std::unique_ptr<XmlElement> element = parseElement(ignored);
    if (ignored)
        return std::make_unique<XmlText>();
    return element;
}

XmlReader::StartTag XmlReader::parseStartTag(std::unique_ptr<XmlElement>& out)
{
    read();
    auto element = std::make_unique<XmlElement>(Text(), line_);
    bool instruction = current_ == '?';
    if (instruction)
        read();
    if (!readName(element->name)) {
        appendLinePrefix();
        messages_.append("ung\xFCltiger Bezeichner im Start-Tag\n");
        return StartTag::Failed;
    }
    if (!skipWhitespaceAndComments())
        return StartTag::Failed;
    // The attributes are collected in the reader's list and handed to the element in one block
    // of exactly their number once the tag is complete.
    std::vector<XmlAttribute>& attributes = attributeScratch_;
    attributes.clear();
    while (CharClass::has(current_, CharClass::Letter)) {
        attributes.emplace_back();
        XmlAttribute& attribute = attributes.back();
        readName(attribute.name); // cannot fail: the current character is a letter
        if (!skipWhitespaceAndComments())
            return StartTag::Failed;
        if (current_ != '=')
            continue; // a bare attribute name keeps an empty value
        read();
        if (!skipWhitespaceAndComments())
            return StartTag::Failed;
        if (!readQuoted(attribute.value)) {
            appendLinePrefix();
            messages_.append("ung\xFCltiger String f\xFCr Attribut ");
            messages_.append(attribute.name);
            messages_.append(" in Tag ");
            messages_.append(element->name);
            messages_.append('\n');
            return StartTag::Failed;
        }
        if (!skipWhitespaceAndComments())
            return StartTag::Failed;
    }
    element->attributes.assign(std::make_move_iterator(attributes.begin()), std::make_move_iterator(attributes.end()));
    attributes.clear();
    if (instruction) {
        if (current_ == '?') {
            read();
            if (current_ == '>') {
                appendLinePrefix();
                messages_.append("Warnung, Instruktion <?");
                messages_.append(element->name);
                messages_.append("?> ignoriert\n");
                read();
                return StartTag::Ignored;
            }
        }
        appendLinePrefix();
        messages_.append("Syntax-Fehler\n");
        return StartTag::Failed;
    }
    if (current_ == '/') {
        read();
        if (current_ != '>') {
            appendLinePrefix();
            messages_.append("Syntax-Fehler\n");
            return StartTag::Failed;
        }
        read();
        if (!skipWhitespaceAndComments())
            return StartTag::Failed;
        out = std::move(element);
        return StartTag::SelfClosed;
    }
    if (current_ == '>') {
        read();
        if (!skipWhitespaceAndComments())
            return StartTag::Failed;
        out = std::move(element);
        return StartTag::Open;
    }
    appendLinePrefix();
    messages_.append("Syntax-Fehler, vielleicht Fehler bei vorangegangenen Anf\xFChrungszeichen?\n");
    return StartTag::Failed;
}

// Elements are read with an explicit stack of open elements, so that no nesting depth can
// exhaust the call stack. An element joins its parent when its end tag has been read. The
// children of the open elements wait in one list, each element's at the end after its parent's,
// and move into their element in one block of exactly their number when it closes.
std::unique_ptr<XmlElement> XmlReader::parseElement(bool& ignored)
{
    ignored = false;
    std::unique_ptr<XmlElement> root;
    switch (parseStartTag(root)) {
    case StartTag::Failed: return nullptr;
    case StartTag::Ignored: ignored = true; return nullptr;
    case StartTag::SelfClosed: return root;
    case StartTag::Open: break;
    }
    struct OpenElement {
        std::unique_ptr<XmlElement> element;
        size_t firstChild; // index in `pending` of its first child
    };
    std::vector<OpenElement> open;
    std::vector<std::unique_ptr<XmlNode>>& pending = childScratch_;
    pending.clear();
    open.push_back({std::move(root), 0});
    for (;;) {
        XmlElement& top = *open.back().element;
        if (atEnd()) {
            appendLinePrefix();
            messages_.append("unerwartetes Dateiende, Tag <");
            messages_.append(top.name);
            messages_.append("> (Zeile ");
            appendInt(messages_, top.line);
            messages_.append(") nicht beendet");
            return abandonElements();
        }
        if (current_ != '<') {
            std::unique_ptr<XmlText> text = parseTextBlock(false);
            if (!text)
                return abandonElements();
            pending.push_back(std::move(text));
            continue;
        }
        read();
        if (current_ == '/') {
            read();
            Text endName;
            if (!readName(endName) || current_ != '>') {
                appendLinePrefix();
                messages_.append("Syntax-Fehler\n");
                return abandonElements();
            }
            read();
            if (!endName.equals(top.name)) {
                appendLinePrefix();
                messages_.append("Tag <");
                messages_.append(top.name);
                messages_.append("> (Zeile ");
                appendInt(messages_, top.line);
                messages_.append(") beendet mit </");
                messages_.append(endName);
                messages_.append(">\n");
                return abandonElements();
            }
            OpenElement done = std::move(open.back());
            open.pop_back();
            const auto first = pending.begin() + static_cast<std::ptrdiff_t>(done.firstChild);
            done.element->children.assign(std::make_move_iterator(first), std::make_move_iterator(pending.end()));
            pending.erase(first, pending.end());
            if (open.empty())
                return std::move(done.element);
            pending.push_back(std::move(done.element));
            continue;
        }
        if (current_ == '!') {
            // A comment directly after an end tag or an instruction starts a text block, as
            // it would after any other character.
            std::unique_ptr<XmlText> text = parseTextBlock(true);
            if (!text)
                return abandonElements();
            if (!text->text.isEmpty())
                pending.push_back(std::move(text));
            continue;
        }
        unreadAndMakeLessThan();
        std::unique_ptr<XmlElement> child;
        switch (parseStartTag(child)) {
        case StartTag::Failed: return abandonElements();
        case StartTag::Ignored: break;
        case StartTag::SelfClosed: pending.push_back(std::move(child)); break;
        case StartTag::Open: open.push_back({std::move(child), pending.size()}); break;
        }
    }
}

std::unique_ptr<XmlElement> XmlReader::abandonElements()
{
    // The waiting children go with the open elements.
    childScratch_.clear();
    return nullptr;
}

bool XmlReader::parseReference(char& byte)
{
    read();
    if (current_ == '#') {
        read();
        int digits = 0;
        unsigned value = 0;
        while (CharClass::has(current_, CharClass::Digit)) {
            if (value <= 255)
                value = value * 10 + static_cast<unsigned>(current_ - '0');
            ++digits;
            read();
        }
        if (current_ != ';' || digits == 0 || value < 32 || value > 255) {
            appendLinePrefix();
            messages_.append("Syntax-Fehler\n");
            return false;
        }
        byte = static_cast<char>(value);
        read();
        return true;
    }
    Text name;
    if (!readName(name)) {
        appendLinePrefix();
        messages_.append("ung\xFCltiger Bezeichner f\xFCr Entity (nach &)\n");
        return false;
    }
    if (current_ != ';') {
        appendLinePrefix();
        messages_.append("fehlendes Semikolon nach Entity ");
        messages_.append(name);
        messages_.append('\n');
        return false;
    }
    for (const Entity& entity : entities) {
        if (name.equals(entity.name)) {
            byte = entity.byte;
            read();
            return true;
        }
    }
    appendLinePrefix();
    messages_.append("unbekannte/nicht implementierte Entity ");
    messages_.append(name);
    messages_.append('\n');
    return false;
}

std::unique_ptr<XmlText> XmlReader::parseTextBlock(bool enteredAtCommentStart)
{
    std::string& text = valueScratch_;
    text.clear();
    bool inComment = enteredAtCommentStart;
    for (;;) {
        if (inComment) {
            // Entered after "<!"; inside a text block "--" may stand in the comment itself.
            inComment = false;
            if (read() != '-' || read() != '-')
                return nullptr;
            int dashes = 0;
            for (;;) {
                read();
                if (atEnd())
                    return nullptr;
                if (current_ == '>' && dashes >= 2)
                    break;
                dashes = current_ == '-' ? dashes + 1 : 0;
            }
            read();
            continue;
        }
        if (atEnd()) {
            appendLinePrefix();
            messages_.append("Dateiende in einem Textblock\n");
            return nullptr;
        }
        if (current_ == '&') {
            char byte;
            if (!parseReference(byte))
                return nullptr;
            text.push_back(byte);
            continue;
        }
        if (current_ == '<') {
            read();
            if (current_ == '!') {
                inComment = true;
                continue;
            }
            if (current_ == '/' || current_ == '?' || isNameStart(current_)) {
                unreadAndMakeLessThan();
                break;
            }
            // A '<' that starts no markup is kept as text; the character after it is looked at
            // afresh.
            text.push_back('<');
            continue;
        }
        text.push_back(static_cast<char>(current_));
        const unsigned char* run = next_;
        while (run != limit_ && !runStops.text[*run])
            ++run;
        text.append(reinterpret_cast<const char*>(next_), static_cast<size_t>(run - next_));
        next_ = run;
        read();
    }
    auto node = std::make_unique<XmlText>();
    takeValue(node->text, text.data(), text.size()); // the white space between elements repeats everywhere
    return node;
}

// ---------------------------------------------------------------------------------------------
// File and string readers

XmlFileReader::XmlFileReader(const Text& path) { open(path); }

XmlFileReader::~XmlFileReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void XmlFileReader::open(const Text& path)
{
    reset();
    next_ = limit_ = buffer_;
    file_ = std::fopen(cp1252ToUtf8(path.c_str()).c_str(), "rb");
    if (file_ == nullptr) {
        markUnreadable();
        return;
    }
    parseHead();
}

void XmlFileReader::reopen(const Text& path)
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    open(path);
}

bool XmlFileReader::refill()
{
    if (file_ == nullptr)
        return false;
    size_t n = std::fread(buffer_, 1, sizeof buffer_, file_);
    next_ = buffer_;
    limit_ = buffer_ + n;
    return n > 0;
}

XmlStringReader::XmlStringReader(const char* text)
{
    reset();
    next_ = reinterpret_cast<const unsigned char*>(text);
    limit_ = next_ + std::strlen(text);
    parseHead();
}
