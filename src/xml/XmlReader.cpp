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

// Bytes that end a run of plain characters: the parser must look at them one by one. Line feeds
// in text and between tags are counted as the run is scanned.
struct RunStops {
    bool text[256] = {};   // in a text block, besides the line feed
    bool quoted[256] = {}; // in a quoted value
    bool blank[256] = {};  // whitespace other than the line feed
    constexpr RunStops()
    {
        for (int c : {0, int{'\r'}, int{'&'}, int{'<'}})
            text[c] = true;
        for (int c : {0, int{'\r'}, int{'\n'}, int{'\t'}, int{'"'}})
            quoted[c] = true;
        for (int c : {int{' '}, int{'\t'}, int{'\r'}})
            blank[c] = true;
    }
};
constexpr RunStops runStops;

// The end of the run of text from p on: the first byte that is a text stop, or `limit`. Line
// feeds on the way are added to `lines`.
const unsigned char* scanText(const unsigned char* p, const unsigned char* limit, int& lines)
{
    for (;;) {
        while (p != limit && !runStops.text[*p] && *p != '\n')
            ++p;
        if (p == limit || *p != '\n')
            return p;
        ++lines;
        ++p;
    }
}

template <class Word> Word loadWord(const char* p)
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether the n bytes at a and b are equal, for sizeof(Word) <= n <= 2 * sizeof(Word): two
// overlapping loads from each side, none beyond the n bytes.
template <class Word> bool sameInTwoWords(const char* a, const char* b, size_t n)
{
    const size_t last = n - sizeof(Word);
    return ((loadWord<Word>(a) ^ loadWord<Word>(b)) | (loadWord<Word>(a + last) ^ loadWord<Word>(b + last))) == 0;
}

// Whether the n bytes at a and b are equal; short texts are compared in a few loads of a word.
bool sameBytes(const char* a, const char* b, size_t n)
{
    if (n >= 8 && n <= 16)
        return sameInTwoWords<uint64_t>(a, b, n);
    if (n >= 4 && n < 8)
        return sameInTwoWords<uint32_t>(a, b, n);
    if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    return std::memcmp(a, b, n) == 0;
}

// A hash of a short text, eight bytes at a time (the interning tables are indexed by it). The
// last bytes are read as two overlapping words, never beyond the text: gathering them one by
// one is slow.
uint32_t shortHash(const char* s, size_t n)
{
    uint64_t h = n * 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 16 <= n; i += 8) {
        h = (h ^ loadWord<uint64_t>(s + i)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    const size_t rest = n - i;
    uint64_t low = 0;
    uint64_t high = 0;
    if (rest >= 8) {
        low = loadWord<uint64_t>(s + i);
        high = loadWord<uint64_t>(s + n - 8);
    } else if (rest >= 4) {
        low = (uint64_t{loadWord<uint32_t>(s + i)} << 32) | loadWord<uint32_t>(s + n - 4);
    } else if (rest > 0) {
        low = (uint64_t{static_cast<uint8_t>(s[i])} << 16) | (uint64_t{static_cast<uint8_t>(s[i + rest / 2])} << 8)
              | static_cast<uint8_t>(s[n - 1]);
    }
    h = (h ^ low) * 0xFF51AFD7ED558CCDull;
    h = (h ^ (h >> 32) ^ high) * 0xFF51AFD7ED558CCDull;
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

void XmlReader::skipWhitespace()
{
    while (isSpace(current_)) {
        // The blanks that follow in the buffer go in one run; the current one is counted already.
        const unsigned char* p = next_;
        if (!ended_) {
            for (; p != limit_; ++p) {
                if (*p == '\n')
                    ++line_;
                else if (!runStops.blank[*p])
                    break;
            }
        }
        next_ = p;
        read();
    }
}

bool XmlReader::skipWhitespaceAndCommentsSlowly()
{
    for (;;) {
        skipWhitespace();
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
    // The name characters that follow in the buffer are taken as one run: none of them is a
    // byte that read() treats specially. Mostly the run ends inside the buffer, and the name is
    // taken from there as it stands.
    const unsigned char* start = next_ - 1;
    const unsigned char* run = next_;
    while (run != limit_ && isNameChar(*run))
        ++run;
    if (run != limit_) {
        intern(name, reinterpret_cast<const char*>(start), static_cast<size_t>(run - start), recentNames_, RecentNameSlots);
        next_ = run;
        read();
        return true;
    }
    nameScratch_.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(run - start));
    next_ = run;
    read();
    while (isNameChar(current_)) {
        nameScratch_.push_back(static_cast<char>(current_));
        run = next_;
        while (run != limit_ && isNameChar(*run))
            ++run;
        nameScratch_.append(reinterpret_cast<const char*>(next_), static_cast<size_t>(run - next_));
        next_ = run;
        read();
    }
    intern(name, nameScratch_.data(), nameScratch_.size(), recentNames_, RecentNameSlots);
    return true;
}

void XmlReader::intern(Text& out, const char* chars, size_t n, RecentText* recent, uint32_t slots)
{
    const uint32_t hash = shortHash(chars, n);
    RecentText& slot = recent[hash & (slots - 1)];
    // The hash is compared first, so that the body of another text is not even looked at.
    if (slot.hash != hash || slot.text.length() != static_cast<int>(n) || !sameBytes(slot.text.c_str(), chars, n)) {
        arena_.assign(slot.text, chars, n);
        slot.hash = hash;
    }
    TextArena::share(out, slot.text);
}

void XmlReader::takeValue(Text& value, const char* chars, size_t n)
{
    if (n <= MaxSharedValueLength)
        intern(value, chars, n, recentValues_, RecentValueSlots);
    else
        arena_.assign(value, chars, n);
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
        return std::unique_ptr<XmlNode>(parseTextBlock(false));
    bool ignored = false;
    std::unique_ptr<XmlElement> element = parseElement(ignored);
    if (ignored)
        return std::make_unique<XmlText>();
    return element;
}

XmlReader::StartTag XmlReader::parseStartTag(Text& name, int& line)
{
    read();
    line = line_;
    bool instruction = current_ == '?';
    if (instruction)
        read();
    if (!readName(name)) {
        appendLinePrefix();
        messages_.append("ung\xFCltiger Bezeichner im Start-Tag\n");
        return StartTag::Failed;
    }
    if (!skipWhitespaceAndComments())
        return StartTag::Failed;
    // The attributes wait on the stack until their element is made, in one block behind it.
    const size_t firstAttribute = attributeStack_.size();
    while (CharClass::has(current_, CharClass::Letter)) {
        XmlAttribute& attribute = attributeStack_.emplace_back();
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
            messages_.append(name);
            messages_.append('\n');
            return StartTag::Failed;
        }
        if (!skipWhitespaceAndComments())
            return StartTag::Failed;
    }
    if (instruction) {
        attributeStack_.resize(firstAttribute);
        if (current_ == '?') {
            read();
            if (current_ == '>') {
                appendLinePrefix();
                messages_.append("Warnung, Instruktion <?");
                messages_.append(name);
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
        return StartTag::SelfClosed;
    }
    if (current_ == '>') {
        read();
        if (!skipWhitespaceAndComments())
            return StartTag::Failed;
        return StartTag::Open;
    }
    appendLinePrefix();
    messages_.append("Syntax-Fehler, vielleicht Fehler bei vorangegangenen Anf\xFChrungszeichen?\n");
    return StartTag::Failed;
}

XmlElement* XmlReader::makeElement(Text& name, int line, size_t firstAttribute, size_t firstChild)
{
    const size_t attributeCount = attributeStack_.size() - firstAttribute;
    const size_t childCount = childStack_.size() - firstChild;
    const size_t attributeBytes = attributeCount * sizeof(XmlAttribute);
    auto* element = new (arena_, attributeBytes + childCount * sizeof(std::unique_ptr<XmlNode>))
        XmlElement(std::move(name), line);
    char* room = reinterpret_cast<char*>(element) + sizeof(XmlElement);
    if (attributeCount > 0) {
        auto* attributes = reinterpret_cast<XmlAttribute*>(room);
        for (size_t i = 0; i < attributeCount; ++i)
            new (attributes + i) XmlAttribute(std::move(attributeStack_[firstAttribute + i]));
        element->attributes.adopt(attributes, attributeCount);
        attributeStack_.resize(firstAttribute);
    }
    if (childCount > 0) {
        auto* children = reinterpret_cast<std::unique_ptr<XmlNode>*>(room + attributeBytes);
        for (size_t i = 0; i < childCount; ++i)
            new (children + i) std::unique_ptr<XmlNode>(childStack_[firstChild + i]);
        element->children.adopt(children, childCount);
        childStack_.resize(firstChild);
    }
    return element;
}

void XmlReader::appendOpenTag(const OpenElement& element)
{
    messages_.append("Tag <");
    messages_.append(element.name);
    messages_.append("> (Zeile ");
    appendInt(messages_, element.line);
    messages_.append(")");
}

bool XmlReader::endTagClosesTop(const Text& name)
{
    // Entered with the '/' current. Mostly the end tag is the open element's name and '>' in the
    // buffer; anything else is left to the full reading.
    const size_t n = static_cast<size_t>(name.length());
    if (ended_ || n == 0 || static_cast<size_t>(limit_ - next_) <= n || next_[n] != '>'
        || !sameBytes(reinterpret_cast<const char*>(next_), name.c_str(), n))
        return false;
    next_ += n + 1;
    read();
    return true;
}

// Elements are read with an explicit stack of open elements, so that no nesting depth can
// exhaust the call stack. An element is made when its end tag has been read, with its
// attributes and children in one block behind it, and joins the children of its parent.
std::unique_ptr<XmlElement> XmlReader::parseElement(bool& ignored)
{
    ignored = false;
    open_.clear();
    attributeStack_.clear();
    childStack_.clear();
    Text rootName;
    int rootLine = 0;
    switch (parseStartTag(rootName, rootLine)) {
    case StartTag::Failed: return abandonElements();
    case StartTag::Ignored: ignored = true; return abandonElements();
    case StartTag::SelfClosed: return std::unique_ptr<XmlElement>(makeElement(rootName, rootLine, 0, 0));
    case StartTag::Open: break;
    }
    open_.push_back({std::move(rootName), rootLine, 0, 0});
    for (;;) {
        OpenElement& top = open_.back();
        if (atEnd()) {
            appendLinePrefix();
            messages_.append("unerwartetes Dateiende, ");
            appendOpenTag(top);
            messages_.append(" nicht beendet");
            return abandonElements();
        }
        if (current_ != '<') {
            XmlText* text = parseTextBlock(false);
            if (text == nullptr)
                return abandonElements();
            childStack_.push_back(text);
            continue;
        }
        read();
        if (current_ == '/') {
            if (!endTagClosesTop(top.name)) {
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
                    appendOpenTag(top);
                    messages_.append(" beendet mit </");
                    messages_.append(endName);
                    messages_.append(">\n");
                    return abandonElements();
                }
            }
            XmlElement* done = makeElement(top.name, top.line, top.firstAttribute, top.firstChild);
            open_.pop_back();
            if (open_.empty())
                return std::unique_ptr<XmlElement>(done);
            childStack_.push_back(done);
            continue;
        }
        if (current_ == '!') {
            // A comment directly after an end tag or an instruction starts a text block, as
            // it would after any other character.
            XmlText* text = parseTextBlock(true);
            if (text == nullptr)
                return abandonElements();
            if (text->text.isEmpty())
                delete text;
            else
                childStack_.push_back(text);
            continue;
        }
        unreadAndMakeLessThan();
        Text childName;
        int childLine = 0;
        const size_t firstAttribute = attributeStack_.size();
        switch (parseStartTag(childName, childLine)) {
        case StartTag::Failed: return abandonElements();
        case StartTag::Ignored: break;
        case StartTag::SelfClosed: childStack_.push_back(makeElement(childName, childLine, firstAttribute, childStack_.size())); break;
        case StartTag::Open: open_.push_back({std::move(childName), childLine, firstAttribute, childStack_.size()}); break;
        }
    }
}

std::unique_ptr<XmlElement> XmlReader::abandonElements()
{
    // The waiting children and attributes go with the open elements.
    for (XmlNode* node : childStack_)
        delete node;
    childStack_.clear();
    attributeStack_.clear();
    open_.clear();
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

XmlText* XmlReader::makeText(const char* chars, size_t n)
{
    auto* node = new (arena_) XmlText();
    takeValue(node->text, chars, n); // the white space between elements repeats everywhere
    return node;
}

XmlText* XmlReader::parseTextBlock(bool enteredAtCommentStart)
{
    std::string& text = valueScratch_;
    text.clear();
    bool inComment = enteredAtCommentStart;
    if (!inComment && !atEnd() && current_ != '&' && current_ != '<') {
        // Mostly a block is one run in the buffer up to the tag that follows it: it is taken from
        // there as it stands. Otherwise the run goes to the scratch text and the block is read on
        // below.
        const unsigned char* start = next_ - 1;
        int lines = 0;
        const unsigned char* run = scanText(next_, limit_, lines);
        line_ += lines;
        if (run + 1 < limit_ && *run == '<' && (run[1] == '/' || run[1] == '?' || isNameStart(run[1]))) {
            next_ = run + 1;
            current_ = '<';
            return makeText(reinterpret_cast<const char*>(start), static_cast<size_t>(run - start));
        }
        text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(run - start));
        next_ = run;
        read();
    }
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
        int lines = 0;
        const unsigned char* run = scanText(next_, limit_, lines);
        line_ += lines;
        text.append(reinterpret_cast<const char*>(next_), static_cast<size_t>(run - next_));
        next_ = run;
        read();
    }
    return makeText(text.data(), text.size());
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
