// deps: xml foundation EXPAT::EXPAT
// Reads a generated 50 MB map-like document with our reader and, on the same bytes, with expat
// building the same tree; prints MB/s of both and their ratio. Best of five runs each.

#include "xml/XmlReader.h"

#include <expat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

template <class F> double bestSeconds(F&& run)
{
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        run();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = s < best ? s : best;
    }
    return best;
}

} // namespace

int main()
{
    const std::string doc = generate(50u << 20);
    const char* path = "/tmp/astrava_bench_reader.xml";
    std::ofstream(path, std::ios::binary) << doc;
    const double mb = static_cast<double>(doc.size()) / (1 << 20);

    size_t ourChildren = 0;
    double ours = bestSeconds([&] {
        XmlFileReader reader(path);
        auto root = reader.readNode();
        ourChildren = root ? static_cast<XmlElement*>(root.get())->children.size() : 0;
    });

    size_t expatChildren = 0;
    double expat = bestSeconds([&] {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> buffer(64 * 1024);
        ExpatBuilder builder;
        XML_Parser parser = XML_ParserCreate("ISO-8859-1");
        XML_SetUserData(parser, &builder);
        XML_SetElementHandler(parser, ExpatBuilder::start, ExpatBuilder::end);
        XML_SetCharacterDataHandler(parser, ExpatBuilder::characters);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            XML_Parse(parser, buffer.data(), static_cast<int>(in.gcount()), in.gcount() == 0);
        }
        XML_Parse(parser, nullptr, 0, 1);
        XML_ParserFree(parser);
        expatChildren = builder.root ? builder.root->children.size() : 0;
    });
    std::remove(path);

    std::printf("Dokument: %.1f MB, Kinder der Wurzel: ours %zu, expat %zu\n", mb, ourChildren, expatChildren);
    std::printf("ours:  %.1f MB/s\nexpat: %.1f MB/s\nratio ours/expat: %.2f\n", mb / ours, mb / expat, expat / ours);
    return 0;
}
