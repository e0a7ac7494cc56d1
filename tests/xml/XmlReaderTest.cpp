/*
 * Checks the XML reader by comparing the tree, the accumulated messages and the line numbers for
 * many small documents. The reader deals with the prolog and anything else before the root in its
 * constructor, so a test asks failed() first and calls readNode() only afterwards. parse() follows
 * that order and dump() writes the resulting tree as one string to compare. Further tests cover
 * very deep nesting, input from files, and the lifetime of nodes that are taken out, copied or
 * changed after reading.
 */
#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// A compact picture of a tree: <name@line a="v">[children] and "text".
std::string dump(const XmlNode* node)
{
    // A missing node has to look different from an empty text, which is shown as a pair of
    // quotation marks.
    if (node == nullptr)
        return "none";
    // isElement() decides which of the two casts is valid; a node that is not an element is
    // handled as XmlText.
    if (!node->isElement())
        return "\"" + std::string(static_cast<const XmlText*>(node)->text.c_str()) + "\"";
    auto* e = static_cast<const XmlElement*>(node);
    std::string s = "<" + std::string(e->name.c_str()) + "@" + std::to_string(e->line);
    for (const XmlAttribute& a : e->attributes)
        s += " " + std::string(a.name.c_str()) + "=\"" + a.value.c_str() + "\"";
    s += ">";
    if (!e->children.empty()) {
        s += "[";
        // Calls itself once per level of nesting, so it suits the small trees here but not the
        // test with 100000 levels.
        for (size_t i = 0; i < e->children.size(); ++i)
            s += (i ? "," : "") + dump(e->children[i].get());
        s += "]";
    }
    return s;
}

struct Parsed {
    bool failed;
    // Stays empty when the head was rejected, since no node is read then.
    std::string tree;
    std::string messages;
};

Parsed parse(const char* text)
{
    XmlStringReader reader(text);
    // The verdict on the head is already known here because the constructor has processed it.
    if (reader.failed())
        return {true, "", reader.messages().c_str()};
    // Has to run before the messages are fetched, as reading the root can add to them.
    std::unique_ptr<XmlNode> root = reader.readNode();
    return {false, dump(root.get()), reader.messages().c_str()};
}

struct Case {
    const char* name;
    // Bytes above 127 are Latin-1 and written as escapes, which do not depend on the encoding of
    // this source file.
    const char* input;
    bool failed;
    // "none" together with failed == false means that the head was accepted but readNode()
    // returned null. Some literals are split, as in "\xA0" "A", because the A would otherwise be
    // read as another digit of the escape.
    const char* tree;
    // All messages in order, each ending in a line feed, except the one about a file that ends
    // inside an element.
    const char* messages;
};

// Head rejections leave the reader failed; the tree column is unused there.
const Case cases[] = {
    // Prolog
    {"no prolog", "<a/>", false, "<a@1>", ""},
    {"prolog any order, caps, comments", "<?xml encoding=\"ISO-8859-15\" <!-- c --> version=\"1.0\" standalone=\"yes\"?>\n<a/>",
     false, "<a@2>", ""},
    {"prolog without version", "<?xml encoding=\"iso-8859-1\"?><a/>", true, "", "Fehler im Prolog <?xml>\n"},
    {"version 1.1", "<?xml version=\"1.1\"?><a/>", true, "",
     "XML-Version wird nicht unterst\xFCtzt: 1.1\nFehler im Prolog <?xml>\n"},
    {"encoding utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", true, "",
     "Codierung wird nicht unterst\xFCtzt: utf-8\nFehler im Prolog <?xml>\n"},
    {"apostrophes in prolog", "<?xml version='1.0'?><a/>", true, "",
     "Zeile 1: Anf\xFChrungszeichen '\"' erwartet, ''' gefunden\nXML-Version wird nicht unterst\xFCtzt: \nFehler im Prolog <?xml>\n"},
    {"two versions", "<?xml version=\"1.0\" version=\"1.0\"?><a/>", true, "",
     "mehrere Versionen angegeben\nFehler im Prolog <?xml>\n"},
    {"two encodings", "<?xml version=\"1.0\" encoding=\"iso-8859-1\" encoding=\"iso-8859-1\"?><a/>", true, "",
     "mehrere Codierungen angegeben\nFehler im Prolog <?xml>\n"},
    {"unknown pseudo-attribute", "<?xml version=\"1.0\" foo=\"x\"?><a/>", true, "", "Fehler im Prolog <?xml>\n"},
    {"XML in capitals", "<?XML version=\"1.0\"?><a/>", true, "", "Fehler im Prolog <?xml>\n"},
    {"comment error inside prolog keeps its line prefix", "<?xml <!- x -> version=\"1.0\"?><a/>", true, "",
     "Zeile 1: Kommentar-Fehler (falsche Schachtelung, nicht geschlossen, etc.)\nFehler im Prolog <?xml>\n"},
    // Document level
    {"empty input", "", true, "", "keine g\xFCltige XML-Datei\n"},
    {"text before root", "hallo <a/>", true, "", "keine g\xFCltige XML-Datei\n"},
    {"doctype", "<!DOCTYPE sxmap>\n<a/>", true, "", "Zeile 1: Dateiformat sxmap nicht unterst\xFCtzt\n" "Fehler im Prolog <?xml>\n"},
    {"element declaration", "<!element a>", true, "", "Zeile 1: <!ELEMENT> : Schema-Deklarationen nicht unterst\xFCtzt\n" "Fehler im Prolog <?xml>\n"},
    {"attlist declaration", "<!ATTLIST a>", true, "", "Zeile 1: <!ATTLIST> : Schema-Deklarationen nicht unterst\xFCtzt\n" "Fehler im Prolog <?xml>\n"},
    {"entity declaration", "<!ENTITY a>", true, "", "Zeile 1: <!ENTITY> : Entity-Deklarationen nicht unterst\xFCtzt\n" "Fehler im Prolog <?xml>\n"},
    {"notation declaration", "<!NOTATION a>", true, "", "Zeile 1: <!NOTATION> : Deklarationen nicht unterst\xFCtzt\n" "Fehler im Prolog <?xml>\n"},
    {"cdata", "\n<![CDATA[x]]>", true, "", "Zeile 2: CDATA-Sektionen nicht unterst\xFCtzt\n" "Fehler im Prolog <?xml>\n"},
    {"bracket without cdata", "<![FOO[", true, "", "Zeile 1: Syntax-Fehler\n" "Fehler im Prolog <?xml>\n"},
    {"bang and digit", "<!1>", true, "", "Zeile 1: Syntax-Fehler\n" "Fehler im Prolog <?xml>\n"},
    {"comment with double dash", "<!-- a -- b --><a/>", true, "",
     "Zeile 1: Kommentar-Fehler (falsche Schachtelung, nicht geschlossen, etc.)\n" "Fehler im Prolog <?xml>\n"},
    {"single dash after bang", "<!- a --><a/>", true, "",
     "Zeile 1: Kommentar-Fehler (falsche Schachtelung, nicht geschlossen, etc.)\n" "Fehler im Prolog <?xml>\n"},
    {"unclosed comment", "<!-- a", true, "",
     "Zeile 1: Kommentar-Fehler (falsche Schachtelung, nicht geschlossen, etc.)\n" "Fehler im Prolog <?xml>\n"},
    {"declaration inside a doctype", "<!DOCTYPE <!DOCTYPE sxmap>>", true, "",
     "Zeile 1: Dateiformat sxmap nicht unterst\xFCtzt\nZeile 1: Syntax-Fehler\n" "Fehler im Prolog <?xml>\n"},
    {"doctype after the prolog", "<?xml version=\"1.0\"?>\n<!DOCTYPE sxmap>", true, "",
     "Zeile 2: Dateiformat sxmap nicht unterst\xFCtzt\n"},
    {"instruction before root", "<?xml version=\"1.0\"?>\n<?style a=\"b\"?>\n<a/>", false, "\"\"",
     "Zeile 2: Warnung, Instruktion <?style?> ignoriert\n"},
    // Elements and attributes
    {"attributes in order, duplicates kept", "<a x=\"1\" y = \"2\" x=\"3\" bare z=\"4\"/>", false,
     "<a@1 x=\"1\" y=\"2\" x=\"3\" bare=\"\" z=\"4\">", ""},
    {"whitespace in values becomes spaces, entities stay", "<a v=\"x\ty\nz&amp;\"/>", false, "<a@1 v=\"x y z&amp;\">", ""},
    {"crlf lines", "<a>\r\n<b/>\r\n</a>", false, "<a@1>[<b@2>]", ""},
    {"text after end tag", "<a><b>x</b>\n<c/></a>", false, "<a@1>[<b@1>[\"x\"],\"\n\",<c@2>]", ""},
    {"names with marks", "<_a:b-c.d/>", false, "<_a:b-c.d@1>", ""},
    {"mismatched end tag", "<a>\n<b>\n</c></a>", false, "none", "Zeile 3: Tag <b> (Zeile 2) beendet mit </c>\n"},
    {"end tag with blank", "<a></a >", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"end tag without name", "<a></ >", false, "none",
     "Zeile 1: Bezeichner erwartet, ' ' gefunden\nZeile 1: Syntax-Fehler\n"},
    {"file ends inside element", "<a>\n<b>\n", false, "none", "Zeile 3: unerwartetes Dateiende, Tag <b> (Zeile 2) nicht beendet"},
    {"bad start tag name", "<a><1/></a>", false, "none",
     "Zeile 1: Bezeichner erwartet, '1' gefunden\nZeile 1: ung\xFCltiger Bezeichner im Start-Tag\n"},
    {"tab shown as hex", "<a><\t/></a>", false, "none",
     "Zeile 1: Bezeichner erwartet, '[hex 9]' gefunden\nZeile 1: ung\xFCltiger Bezeichner im Start-Tag\n"},
    {"attribute value in apostrophes", "<a v='1'/>", false, "none",
     "Zeile 1: Anf\xFChrungszeichen '\"' erwartet, ''' gefunden\nZeile 1: ung\xFCltiger String f\xFCr Attribut v in Tag a\n"},
    {"file ends in value", "<a v=\"1", false, "none",
     "Zeile 1: Dateiende in einem String in Anf\xFChrungszeichen\nZeile 1: ung\xFCltiger String f\xFCr Attribut v in Tag a\n"},
    {"junk after attributes", "<a v=\"1\"\"/>", false, "none",
     "Zeile 1: Syntax-Fehler, vielleicht Fehler bei vorangegangenen Anf\xFChrungszeichen?\n"},
    {"attribute starting with underscore", "<a _v=\"1\"/>", false, "none",
     "Zeile 1: Syntax-Fehler, vielleicht Fehler bei vorangegangenen Anf\xFChrungszeichen?\n"},
    {"slash not followed by >", "<a/ >", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"comments between attributes", "<a <!--c--> x=<!--d-->\"1\"/>", false, "<a@1 x=\"1\">", ""},
    {"double dash comment between attributes", "<a <!--c--d--> x=\"1\"/>", false, "none",
     "Zeile 1: Kommentar-Fehler (falsche Schachtelung, nicht geschlossen, etc.)\n"},
    {"instruction between children", "<a><b/><?pi x=\"1\"?><c/></a>", false, "<a@1>[<b@1>,<c@1>]",
     "Zeile 1: Warnung, Instruktion <?pi?> ignoriert\n"},
    {"instruction after end tag and newline", "<a><b></b>\n<?pi?>\n<c/></a>", false,
     "<a@1>[<b@1>,\"\n\",\"\n\",<c@3>]", "Zeile 2: Warnung, Instruktion <?pi?> ignoriert\n"},
    {"bad instruction end", "<a><?pi x=\"1\"/></a>", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"comment directly after end tag", "<a><b></b><!-- c --><c/></a>", false, "<a@1>[<b@1>,<c@1>]", ""},
    // Text blocks
    {"entities and references", "<a>&lt;&amp;&gt;&quot;&apos;&laquo;&raquo;&nbsp;&#65;&#255;</a>", false,
     "<a@1>[\"<&>\"'\xAB\xBB\xA0" "A\xFF\"]", ""},
    {"reference below 32", "<a>&#31;</a>", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"reference above 255", "<a>&#256;</a>", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"empty reference", "<a>&#;</a>", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"hex reference", "<a>&#x41;</a>", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"huge reference", "<a>&#99999999999999999999999999;</a>", false, "none", "Zeile 1: Syntax-Fehler\n"},
    {"entity is case-sensitive", "<a>&Amp;</a>", false, "none",
     "Zeile 1: unbekannte/nicht implementierte Entity Amp\n"},
    {"entity without semicolon", "<a>&amp </a>", false, "none", "Zeile 1: fehlendes Semikolon nach Entity amp\n"},
    {"ampersand without name", "<a>& b</a>", false, "none",
     "Zeile 1: Bezeichner erwartet, ' ' gefunden\nZeile 1: ung\xFC" "ltiger Bezeichner f\xFCr Entity (nach &)\n"},
    {"comment inside text may hold double dash", "<a>x<!-- a -- b -->y</a>", false, "<a@1>[\"xy\"]", ""},
    {"text keeps inner and trailing whitespace", "<a>  x  y \n</a>", false, "<a@1>[\"x  y \n\"]", ""},
    {"file ends in text", "<a>abc", false, "none", "Zeile 1: Dateiende in einem Textblock\n"},
    {"stray less-than is kept", "<a>1 < 2</a>", false, "<a@1>[\"1 < 2\"]", ""},
    {"control bytes stored unchanged", "<a v=\"\x01\x7F\">\x02\x9F</a>", false, "<a@1 v=\"\x01\x7F\">[\"\x02\x9F\"]", ""},
    {"only the root is read", "<a/><b>", false, "<a@1>", ""},
};

} // namespace

TEST(XmlReader, Cases)
{
    for (const Case& c : cases) {
        Parsed p = parse(c.input);
        // EXPECT instead of ASSERT, so one wrong row does not hide the rows behind it; the name
        // tells which row failed.
        EXPECT_EQ(p.failed, c.failed) << c.name;
        EXPECT_EQ(p.messages, c.messages) << c.name;
        // Rows with a rejected head carry an empty tree that says nothing, so it is not compared.
        if (!c.failed) {
            EXPECT_EQ(p.tree, c.tree) << c.name;
        }
    }
}

TEST(XmlReader, LineNumbersCountLineFeeds)
{
    XmlStringReader reader("<?xml version=\"1.0\"?>\r\n<!-- x\n y -->\n<root\n  a=\"1\">\n<child/>\n</root>");
    ASSERT_FALSE(reader.failed());
    auto root = reader.readNode();
    EXPECT_EQ(dump(root.get()), "<root@4 a=\"1\">[<child@6>]");
}

TEST(XmlReader, SharedValuesStayIndependent)
{
    // Equal values may share one body; changing one of them must leave the others as read.
    XmlStringReader reader("<a><b v=\"1.5\" w=\"1.5\"/><c v=\"1.5\">1.5</c></a>");
    auto root = reader.readNode();
    ASSERT_NE(root, nullptr);
    auto* a = static_cast<XmlElement*>(root.get());
    auto* b = static_cast<XmlElement*>(a->children[0].get());
    auto* c = static_cast<XmlElement*>(a->children[1].get());
    // "1.5" occurs four times in the document. One value is extended and one cleared; the
    // attribute w and the text must still read 1.5.
    b->attributes[0].value.append('0');
    c->attributes[0].value.clear();
    EXPECT_EQ(dump(root.get()), "<a@1>[<b@1 v=\"1.50\" w=\"1.5\">,<c@1 v=\"\">[\"1.5\"]]");
}

TEST(XmlReader, DeepNestingNeedsNoRecursion)
{
    // Deep enough that a function calling itself once per level would risk running out of stack.
    // Reading and cloning have to cope with it, and so does freeing both trees at the end of the
    // test.
    const int depth = 100000;
    std::string doc;
    for (int i = 0; i < depth; ++i)
        doc += "<e>";
    for (int i = 0; i < depth; ++i)
        doc += "</e>";
    XmlStringReader reader(doc.c_str());
    auto root = reader.readNode();
    ASSERT_NE(root, nullptr);
    int levels = 0;
    const XmlNode* node = root.get();
    // Walks down the first children in a loop, because dump() would recurse through all the
    // levels.
    while (node != nullptr && node->isElement()) {
        ++levels;
        auto* e = static_cast<const XmlElement*>(node);
        node = e->children.empty() ? nullptr : e->children[0].get();
    }
    EXPECT_EQ(levels, depth);
    auto copy = static_cast<XmlElement*>(root.get())->clone(); // and a deep copy, also without recursion
    EXPECT_EQ(copy->children.size(), 1u);

    // Unclosed at the end: the message names the innermost element; the stack unwinds.
    doc.resize(static_cast<size_t>(depth) * 3);
    // Each "<e>" has three characters, so the shortened text holds exactly the 100000 start tags
    // and no end tag.
    XmlStringReader unclosed(doc.c_str());
    EXPECT_EQ(unclosed.readNode(), nullptr);
    EXPECT_EQ(std::string(unclosed.messages().c_str()), "Zeile 1: unerwartetes Dateiende, Tag <e> (Zeile 1) nicht beendet");
}

TEST(XmlReader, NestedDoctypesFailWithoutExhaustingTheStack)
{
    // Each "<!DOCTYPE" waits for the one inside it; a file of a million of them, in the head or
    // between the attributes of a tag, ends in syntax errors instead of a crash.
    std::string nested;
    for (int i = 0; i < 1000000; ++i)
        nested += "<!DOCTYPE ";
    struct Case {
        std::string input;
        // The first input fails while the head is read. The second opens a tag before the
        // declarations, so the constructor succeeds and the error appears only in readNode().
        bool failed;
        const char* lastLine;
    };
    const Case cases[] = {
        {nested, true, "Fehler im Prolog <?xml>"},
        {"<a " + nested, false, "Zeile 1: Syntax-Fehler"},
    };
    for (const Case& c : cases) {
        XmlStringReader reader(c.input.c_str());
        EXPECT_EQ(reader.failed(), c.failed);
        if (!reader.failed()) {
            EXPECT_EQ(reader.readNode(), nullptr);
        }
        std::string messages = reader.messages().c_str();
        ASSERT_FALSE(messages.empty());
        ASSERT_EQ(messages.back(), '\n');
        // Without the final line feed, rfind finds the break before the last line instead of the
        // one behind it.
        messages.pop_back();
        size_t last = messages.rfind('\n');
        // At least two lines are needed, or there would be no earlier line to check below.
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(messages.substr(last + 1), c.lastLine);
        // Each earlier line must be the same syntax error. The search always finds a line feed, at
        // the latest the one at last, and start then moves beyond it and ends the loop.
        for (size_t start = 0; start < last;) {
            size_t end = messages.find('\n', start);
            EXPECT_EQ(messages.substr(start, end - start), "Zeile 1: Syntax-Fehler");
            start = end + 1;
        }
    }
}

class XmlFileReaderTest : public ::testing::Test {
protected:
    // One file per process: CTest runs the cases of this fixture side by side.
    std::string path = ::testing::TempDir() + "astrava_reader_test_" + std::to_string(getpid()) + ".xml";
    void write(const std::string& bytes)
    {
        // Binary mode keeps the bytes as given. The stream is a temporary, so the file is flushed
        // and closed at the end of this statement, before a reader opens it; a second call
        // replaces the content.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Also runs after a failed ASSERT, so no file is left behind.
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(XmlFileReaderTest, NulByteEndsInput)
{
    // The length is passed explicitly because the constructor would otherwise stop at the NUL; 10
    // is the number of bytes including it.
    write(std::string("<a>x\0y</a>", 10));
    XmlFileReader reader(path.c_str());
    ASSERT_FALSE(reader.failed());
    EXPECT_EQ(reader.readNode(), nullptr);
    // The same message as for a file that really ends after the x.
    EXPECT_STREQ(reader.messages().c_str(), "Zeile 1: Dateiende in einem Textblock\n");

    // Pushed back at the end: a NUL right after '<' must not let the bytes behind it in.
    write(std::string("<a><\0b/></a>", 12));
    XmlFileReader second(path.c_str());
    EXPECT_EQ(second.readNode(), nullptr);
    EXPECT_STREQ(second.messages().c_str(),
                 "Zeile 1: Bezeichner erwartet, '[Dateiende]' gefunden\nZeile 1: ung\xFCltiger Bezeichner im Start-Tag\n");
}

TEST_F(XmlFileReaderTest, UnreadableFileFailsSilentlyAndReopenAccumulates)
{
    XmlFileReader missing("/nonexistent/astrava/none.xml");
    EXPECT_TRUE(missing.failed());
    // A file that cannot be opened leaves no message, while empty input is reported as not being
    // valid XML. The caller has to report the missing file.
    EXPECT_TRUE(missing.messages().isEmpty());

    write("<a>&bad;</a>");
    XmlFileReader reader(path.c_str());
    EXPECT_EQ(reader.readNode(), nullptr);
    write("\n<b/>");
    reader.reopen(path.c_str());
    ASSERT_FALSE(reader.failed());
    auto root = reader.readNode();
    EXPECT_EQ(dump(root.get()), "<b@2>");
    // The message from the first document is still there: reopen() keeps earlier messages, and
    // reading the second one added nothing.
    EXPECT_STREQ(reader.messages().c_str(), "Zeile 1: unbekannte/nicht implementierte Entity bad\n");
}

TEST_F(XmlFileReaderTest, LargeTextAcrossBufferBoundaries)
{
    std::string body(300000, 'x');
    // Puts a line feed into each stretch of 1000 characters, so that line counting also runs
    // across the whole text. Each stays one character, which keeps the expected length at 300000.
    for (size_t i = 500; i < body.size(); i += 1000)
        body[i] = '\n';
    write("<a v=\"" + std::string(200000, 'v') + "\">" + body + "</a>");
    XmlFileReader reader(path.c_str());
    auto root = reader.readNode();
    ASSERT_NE(root, nullptr);
    auto* a = static_cast<XmlElement*>(root.get());
    EXPECT_EQ(a->attributes[0].value.length(), 200000);
    ASSERT_EQ(a->children.size(), 1u);
    EXPECT_EQ(static_cast<XmlText*>(a->children[0].get())->text.length(), 300000);
    EXPECT_STREQ(reader.messages().c_str(), "");
}

// A read tree lives in its reader's arena blocks; parts of it taken out or copied must stay
// valid on their own (the sanitizer builds check that nothing is used after it is freed).
TEST(XmlReaderTree, PartsOutliveTheTreeAndTheReader)
{
    // Declared outside the inner block so that these four outlive both the reader and the tree
    // they come from.
    std::unique_ptr<XmlNode> detached;
    std::unique_ptr<XmlElement> copy;
    Text copiedValue;
    Text movedValue;
    {
        // Held by pointer so that the reader can be destroyed before the tree, the less obvious of
        // the two orders.
        auto reader = std::make_unique<XmlStringReader>(
            "<map><system name=\"Sol\" pos=\"0,0,0\"><sun name=\"Sonne\"/>Text mit L\xE4nge &amp; mehr</system>\n"
            "<system name=\"Wega\"/></map>");
        std::unique_ptr<XmlNode> root = reader->readNode();
        ASSERT_NE(root, nullptr);
        auto& map = static_cast<XmlElement&>(*root);
        // The two systems and between them the line feed, which is kept as a text node because it
        // follows an end tag.
        ASSERT_EQ(map.children.size(), 3u);
        auto& sol = static_cast<XmlElement&>(*map.children[0]);
        copiedValue = sol.attribute("pos");
        EXPECT_FALSE(copiedValue.sharesBodyWith(sol.attributes[1].value)); // a copy has a body of its own
        // Must come before the move below: the copy is expected to hold the name "Sol", while the
        // original ends up with an empty one.
        copy = sol.clone();
        movedValue = std::move(sol.attributes[0].value);
        // Leaves a null slot in the children of map, which the destruction of the root then has to
        // accept.
        detached = std::move(map.children[0]);
        reader.reset(); // the reader goes first, the tree after it
        root.reset();
    }
    EXPECT_EQ(dump(detached.get()), "<system@1 name=\"\" pos=\"0,0,0\">[<sun@1 name=\"Sonne\">,\"Text mit L\xE4nge & mehr\"]");
    EXPECT_EQ(dump(copy.get()), "<system@1 name=\"Sol\" pos=\"0,0,0\">[<sun@1 name=\"Sonne\">,\"Text mit L\xE4nge & mehr\"]");
    EXPECT_STREQ(copiedValue.c_str(), "0,0,0");
    EXPECT_STREQ(movedValue.c_str(), "Sol");
    detached.reset();
    // Checked again because the element that the value was moved from is gone by now as well.
    EXPECT_STREQ(movedValue.c_str(), "Sol");
}

TEST(XmlReaderTree, ReadElementsGrowAndChangeLikeBuiltOnes)
{
    XmlStringReader reader("<a x=\"1\" y=\"2\"><b/><c/></a>");
    std::unique_ptr<XmlNode> root = reader.readNode();
    ASSERT_NE(root, nullptr);
    auto& a = static_cast<XmlElement&>(*root);
    // Attributes and children stored behind the element move to storage of their own as they grow.
    EXPECT_TRUE(a.addAttribute(Text("z"), Text("3")));
    // Refuses a name that is already present and leaves the old value alone: x is still "1", and
    // the append below makes it "10".
    EXPECT_FALSE(a.addAttribute(Text("x"), Text("9")));
    a.attributes[0].value.append("0");
    a.children.push_back(std::make_unique<XmlText>(Text("t")));
    a.children.erase(a.children.begin());
    auto built = std::make_unique<XmlElement>(Text("d"), 7);
    built->attributes.push_back({Text("k"), Text("v")});
    // After the erase the children are c and the new text, so inserting at position 1 puts the
    // element built here between them.
    a.children.insert(a.children.begin() + 1, std::move(built));
    EXPECT_EQ(dump(root.get()), "<a@1 x=\"10\" y=\"2\" z=\"3\">[<c@1>,<d@7 k=\"v\">,\"t\"]");
    auto& c = static_cast<XmlElement&>(*a.children[0]);
    // Changes a name that came from the reader; only this element may be affected.
    c.name.append("c");
    EXPECT_EQ(dump(a.children[0].get()), "<cc@1>");
    // A second document read through the same reader leaves the first as it was.
    XmlStringReader second("<a x=\"1\"/>");
    std::unique_ptr<XmlNode> other = second.readNode();
    EXPECT_EQ(dump(other.get()), "<a@1 x=\"1\">");
    EXPECT_EQ(dump(root.get()), "<a@1 x=\"10\" y=\"2\" z=\"3\">[<cc@1>,<d@7 k=\"v\">,\"t\"]");
}
