// deps: xml foundation EXPAT::EXPAT pugixml::pugixml
// Reads a generated 50 MB map-like document with our reader and, parser to parser on the same
// bytes in memory, with pugixml (copying its input, and in place) and expat (its bare tokenizer,
// and building our element tree). Building and tearing down a tree are timed apart, in processor
// time of the thread. Each parser runs in a process of its own; best of seven runs each. Prints
// MB/s and each one's time against ours.
//
// Usage: bench_xml_reader [MB]   (default 50)

#include "xml/XmlReader.h"

#include <expat.h>
#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <sys/wait.h>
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

// The processor time of this thread: on a machine shared with other work, waiting for the
// processor does not count, page faults do.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Best build and best tear-down time over `runs` runs. `prepare` runs untimed before each build
// and hands its result to `build`, which returns the holder of a tree; the holder is destroyed
// under the tear-down clock. The elements are counted untimed in between.
struct Timing {
    double build = 1e30;
    double tearDown = 1e30;
    size_t elements = 0;
};
constexpr int runs = 7;

template <class Prepare, class Build, class Count> Timing measure(Prepare&& prepare, Build&& build, Count&& count)
{
    Timing t;
    for (int i = 0; i < runs; ++i) {
        auto input = prepare();
        const double t0 = threadSeconds();
        auto holder = build(input);
        const double t1 = threadSeconds();
        t.elements = holder ? count(*holder) : 0;
        const double t2 = threadSeconds();
        holder.reset();
        const double t3 = threadSeconds();
        t.build = std::min(t.build, t1 - t0);
        t.tearDown = std::min(t.tearDown, t3 - t2);
    }
    return t;
}

// Runs `run` (which returns a Timing) in a child process of its own, so that no parser meets the
// heap another one left behind: one that keeps what it freed spares the next one page faults.
template <class Run> Timing isolated(Run&& run)
{
    int channel[2];
    if (pipe(channel) != 0)
        return run();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Timing t = run();
        const ssize_t written = write(channel[1], &t, sizeof t);
        _exit(written == static_cast<ssize_t>(sizeof t) ? 0 : 1);
    }
    close(channel[1]);
    Timing t;
    const bool received = child > 0 && read(channel[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return received ? t : run();
}

int nothing() { return 0; }

size_t countOurs(const XmlNode& root) { return root.isElement() ? countElements(static_cast<const XmlElement&>(root)) : 0; }

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const std::string doc = generate(megabytes << 20);
    const std::string path = "/tmp/astrava_bench_reader_" + std::to_string(getpid()) + ".xml";
    std::ofstream(path, std::ios::binary) << doc;
    const double mb = static_cast<double>(doc.size()) / (1 << 20);

    Timing oursString = isolated([&] {
        return measure(nothing, [&](int) {
            XmlStringReader reader(doc.c_str());
            return reader.readNode();
        }, countOurs);
    });
    Timing oursFile = isolated([&] {
        return measure(nothing, [&](int) {
            XmlFileReader reader(Text(path.c_str()));
            return reader.readNode();
        }, countOurs);
    });
    auto countPugi = [](const pugi::xml_document& document) { return countElements(document); };
    auto pugiRun = [&](unsigned options) {
        return isolated([&] {
            return measure(nothing, [&](int) {
                auto document = std::make_unique<pugi::xml_document>();
                document->load_buffer(doc.data(), doc.size(), options, pugi::encoding_utf8);
                return document;
            }, countPugi);
        });
    };
    Timing pugiCopy = pugiRun(pugi::parse_default);
    Timing pugiCopyBlanks = pugiRun(pugi::parse_default | pugi::parse_ws_pcdata);
    // In place: pugixml parses inside a buffer that it is given for keeps; the copy made for it
    // is not timed.
    Timing pugiInPlace = isolated([&] {
        return measure([&] {
            char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(doc.size()));
            std::memcpy(buffer, doc.data(), doc.size());
            return buffer;
        }, [&](char* buffer) {
            auto document = std::make_unique<pugi::xml_document>();
            document->load_buffer_inplace_own(buffer, doc.size(), pugi::parse_default, pugi::encoding_utf8);
            return document;
        }, countPugi);
    });
    // The tokenizer alone builds nothing; its "tree" is the parser it leaves behind.
    auto freeParser = [](XML_Parser parser) { XML_ParserFree(parser); };
    Timing expatBare = isolated([&] {
        return measure(nothing, [&](int) {
            std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(freeParser)> parser(XML_ParserCreate("ISO-8859-1"),
                                                                                        freeParser);
            XML_Parse(parser.get(), doc.data(), static_cast<int>(doc.size()), 1);
            return parser;
        }, [](const auto&) { return size_t{0}; });
    });
    Timing expatTree = isolated([&] {
        return measure(nothing, [&](int) {
            auto builder = std::make_unique<ExpatBuilder>();
            XML_Parser parser = XML_ParserCreate("ISO-8859-1");
            XML_SetUserData(parser, builder.get());
            XML_SetElementHandler(parser, ExpatBuilder::start, ExpatBuilder::end);
            XML_SetCharacterDataHandler(parser, ExpatBuilder::characters);
            XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1);
            XML_ParserFree(parser);
            return builder;
        }, [](const ExpatBuilder& builder) { return builder.root ? countElements(*builder.root) : 0; });
    });
    // What touching every byte once costs: a scan for '<'.
    double scan = 1e30;
    size_t tags = 0;
    for (int i = 0; i < runs; ++i) {
        const double t0 = threadSeconds();
        size_t n = 0;
        for (const char* p = doc.data(); (p = static_cast<const char*>(std::memchr(p, '<', doc.data() + doc.size() - p)));
             ++p)
            ++n;
        const double s = threadSeconds() - t0;
        tags = n;
        scan = s < scan ? s : scan;
    }
    std::remove(path.c_str());

    std::printf("Dokument: %.1f MB, %zu '<'\n", mb, tags);
    std::printf("%-34s %9s %9s %9s %9s %10s %9s\n", "", "build", "MB/s", "free", "free/build", "MB/s both", "time/ours");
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
