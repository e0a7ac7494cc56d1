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
    if (root) {
        startLine(out.text);
        out.text += "=== tree\n" + dumpTree(*root);
    }
    out.exitCode = root && root->isElement() ? 0 : 1;
    return out;
}

} // namespace

ASTRAVA_CHECK_VERB("xml", "DATEI", runXmlVerb);
