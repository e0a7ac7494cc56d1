// astrava-check xml FILE: the reader's messages and the element tree it built.

#include "CheckFormat.h"
#include "Verb.h"

#include "foundation/Encoding.h"
#include "xml/XmlReader.h"

#include <cstdio>

namespace {

CheckOutput runXmlVerb(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return {"Aufruf: astrava-check xml DATEI\n", 2};
    std::FILE* probe = std::fopen(args[0].c_str(), "rb");
    if (probe == nullptr)
        return {"Datei kann nicht ge\xC3\xB6" "ffnet werden: " + args[0] + "\n", 2};
    std::fclose(probe);

    XmlFileReader reader(utf8ToCp1252(args[0]));
    std::unique_ptr<XmlNode> root;
    if (!reader.failed())
        root = reader.readNode();
    CheckOutput out;
    out.text = cp1252ToUtf8(reader.messages().c_str());
    out.exitCode = root && root->isElement() ? 0 : 1;
    if (!root)
        return out;
    // The tree is written as it is walked: its text can be far larger than the tree itself.
    startLine(out.text);
    out.text += "=== tree\n";
    std::fwrite(out.text.data(), 1, out.text.size(), stdout);
    writeTree(*root, [](const char* bytes, size_t length) { std::fwrite(bytes, 1, length, stdout); });
    std::fflush(stdout);
    out.printed = true;
    return out;
}

} // namespace

ASTRAVA_CHECK_VERB("xml", "DATEI", runXmlVerb);
