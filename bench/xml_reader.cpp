// deps: xml foundation EXPAT::EXPAT pugixml::pugixml
// Reads a generated 50 MB map-like document with our reader and, parser to parser on the same
// bytes in memory, with pugixml (copying its input, and in place) and expat (its bare tokenizer,
// and building our element tree). Building and tearing down a tree are timed apart. Best of
// seven runs each; prints MB/s and the ratio to ours.
//
// Usage: bench_xml_reader [MB]   (default 50)

#include "xml/XmlReader.h"

#include <expat.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string generate(size_t targetBytes)
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                      "<sxmap name=\"Bench\" center=\"0,0,0\" radius=\"1000\">\n";
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; doc.size() < targetBytes; ++i) {
        doc += "  <system name=\"Stern " + std::to_string(i) + "\" pos=\"" + std::to_string(next() % 2000) + ".5," +
               std::to_string(next() % 2000) + ",-" + std::to_string(next() % 500) + "\" affiliation=\"Bund\">\n";
        doc += "    <sun name=\"Stern " + std::to_string(i) + " A\" type=\"G2V\" mass=\"1.02\" temperature=\"5800 K\"/>\n";
        for (int p = 0; p < 3; ++p) {
            doc += "    <planet name=\"Welt " + std::to_string(p) + "\" orbit=\"" + std::to_string(50 + p * 40) +
                   "\" diameter=\"12700 km\">\n";
            doc += "      <comment>Eine Welt mit Ozeanen &amp; Kontinenten, &#228;lter als ihre Sonne.</comment>\n";
            doc += "      <moon name=\"Mond " + std::to_string(p) + "\" orbit=\"0.38\"/>\n";
            doc += "    </planet>\n";
        }
        doc += "  </system>\n";
    }
    doc += "</sxmap>\n";
    return doc;
}

size_t countElements(const XmlElement& root)
{
    size_t n = 0;
    std::vector<const XmlElement*> work{&root};
    while (!work.empty()) {
        const XmlElement* e = work.back();
        work.pop_back();
        ++n;
        for (const auto& child : e->children)
            if (child->isElement())
                work.push_back(static_cast<const XmlElement*>(child.get()));
    }
    return n;
}

size_t countElements(const pugi::xml_node& root)
{
    size_t n = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            n += 1 + countElements(child);
    return n;
}

// expat builds our element tree, so both readers deliver the same result.
struct ExpatBuilder {
    std::vector<XmlElement*> open;
    std::unique_ptr<XmlElement> root;
    Text text;

    void flushText()
    {
        if (!text.isEmpty() && !open.empty())
            open.back()->children.push_back(std::make_unique<XmlText>(text));
        text.clear();
    }
    static void start(void* user, const XML_Char* name, const XML_Char** attributes)
    {
        auto* b = static_cast<ExpatBuilder*>(user);
        b->flushText();
        auto element = std::make_unique<XmlElement>(Text(name), 0);
        for (const XML_Char** a = attributes; *a; a += 2)
            element->attributes.push_back({Text(a[0]), Text(a[1])});
        XmlElement* raw = element.get();
        if (b->open.empty())
            b->root = std::move(element);
        else
            b->open.back()->children.push_back(std::move(element));
        b->open.push_back(raw);
    }
    static void end(void* user, const XML_Char*)
    {
        auto* b = static_cast<ExpatBuilder*>(user);
        b->flushText();
        b->open.pop_back();
    }
    static void characters(void* user, const XML_Char* s, int len)
    {
        static_cast<ExpatBuilder*>(user)->text.appendRange(s, len);
    }
};

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Best build and best tear-down time over `runs` runs of `build`, which returns a tree holder;
// the holder is destroyed under the tear-down clock.
struct Timing {
    double build = 1e30;
    double tearDown = 1e30;
    size_t elements = 0;
};
constexpr int runs = 7;

template <class Build> Timing measure(Build&& build)
{
    Timing t;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        auto holder = build(t.elements);
        double b = since(t0);
        auto t1 = Clock::now();
        holder.reset();
        double d = since(t1);
        t.build = b < t.build ? b : t.build;
        t.tearDown = d < t.tearDown ? d : t.tearDown;
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const std::string doc = generate(megabytes << 20);
    const std::string path = "/tmp/astrava_bench_reader_" + std::to_string(getpid()) + ".xml";
    std::ofstream(path, std::ios::binary) << doc;
    const double mb = static_cast<double>(doc.size()) / (1 << 20);

    Timing oursString = measure([&](size_t& elements) {
        XmlStringReader reader(doc.c_str());
        std::unique_ptr<XmlNode> root = reader.readNode();
        elements = root && root->isElement() ? countElements(static_cast<const XmlElement&>(*root)) : 0;
        return root;
    });
    Timing oursFile = measure([&](size_t& elements) {
        XmlFileReader reader(Text(path.c_str()));
        std::unique_ptr<XmlNode> root = reader.readNode();
        elements = root && root->isElement() ? countElements(static_cast<const XmlElement&>(*root)) : 0;
        return root;
    });
    auto pugiRun = [&](unsigned options) {
        return measure([&](size_t& elements) {
            auto document = std::make_unique<pugi::xml_document>();
            document->load_buffer(doc.data(), doc.size(), options, pugi::encoding_utf8);
            elements = countElements(*document);
            return document;
        });
    };
    Timing pugiCopy = pugiRun(pugi::parse_default);
    Timing pugiCopyBlanks = pugiRun(pugi::parse_default | pugi::parse_ws_pcdata);
    // In place: pugixml parses inside a buffer that it is given for keeps; the copy made for it
    // is not timed.
    Timing pugiInPlace;
    for (int i = 0; i < runs; ++i) {
        char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(doc.size()));
        std::memcpy(buffer, doc.data(), doc.size());
        auto t0 = Clock::now();
        auto document = std::make_unique<pugi::xml_document>();
        document->load_buffer_inplace_own(buffer, doc.size(), pugi::parse_default, pugi::encoding_utf8);
        double b = since(t0);
        pugiInPlace.elements = countElements(*document);
        auto t1 = Clock::now();
        document.reset();
        double d = since(t1);
        pugiInPlace.build = b < pugiInPlace.build ? b : pugiInPlace.build;
        pugiInPlace.tearDown = d < pugiInPlace.tearDown ? d : pugiInPlace.tearDown;
    }
    Timing expatBare;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        XML_Parser parser = XML_ParserCreate("ISO-8859-1");
        XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1);
        XML_ParserFree(parser);
        double b = since(t0);
        expatBare.build = b < expatBare.build ? b : expatBare.build;
        expatBare.tearDown = 0;
    }
    Timing expatTree = measure([&](size_t& elements) {
        auto builder = std::make_unique<ExpatBuilder>();
        XML_Parser parser = XML_ParserCreate("ISO-8859-1");
        XML_SetUserData(parser, builder.get());
        XML_SetElementHandler(parser, ExpatBuilder::start, ExpatBuilder::end);
        XML_SetCharacterDataHandler(parser, ExpatBuilder::characters);
        XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1);
        XML_ParserFree(parser);
        elements = builder->root ? countElements(*builder->root) : 0;
        return builder;
    });
    // What touching every byte once costs: a scan for '<'.
    double scan = 1e30;
    size_t tags = 0;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        size_t n = 0;
        for (const char* p = doc.data(); (p = static_cast<const char*>(std::memchr(p, '<', doc.data() + doc.size() - p)));
             ++p)
            ++n;
        double s = since(t0);
        tags = n;
        scan = s < scan ? s : scan;
    }
    std::remove(path.c_str());

    std::printf("Dokument: %.1f MB, %zu '<'\n", mb, tags);
    std::printf("%-34s %9s %9s %9s %9s %10s %9s\n", "", "build", "MB/s", "free", "free/build", "MB/s both", "ours/it");
    auto row = [&](const char* name, const Timing& t, bool hasTree = true) {
        const double both = t.build + t.tearDown;
        const double oursBoth = oursString.build + oursString.tearDown;
        if (hasTree)
            std::printf("%-34s %7.1fms %9.1f %7.1fms %9.1f%% %10.1f %9.2f   (%zu Elemente)\n", name, t.build * 1000,
                        mb / t.build, t.tearDown * 1000, 100 * t.tearDown / t.build, mb / both, both / oursBoth, t.elements);
        else
            std::printf("%-34s %7.1fms %9.1f %9s %10s %10s %9.2f\n", name, t.build * 1000, mb / t.build, "-", "-", "-",
                        t.build / oursString.build);
    };
    row("ours, from memory", oursString);
    row("ours, from the file", oursFile);
    row("pugixml copying", pugiCopy);
    row("pugixml copying, blank texts", pugiCopyBlanks);
    row("pugixml in place", pugiInPlace);
    row("expat building our tree", expatTree);
    row("expat tokenizer alone", expatBare, false);
    row("memchr for '<'", Timing{scan, 0, 0}, false);
    std::printf("ours from memory against pugixml copying: %.2fx its speed building, %.2fx with tear-down\n",
                pugiCopy.build / oursString.build,
                (pugiCopy.build + pugiCopy.tearDown) / (oursString.build + oursString.tearDown));
    return 0;
}
