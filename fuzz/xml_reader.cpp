// deps: xml foundation
// Any bytes as a document: the reader must give messages or a tree, never crash or hang.

#include "xml/XmlReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    XmlStringReader reader(text.c_str());
    if (!reader.failed()) {
        std::unique_ptr<XmlNode> root = reader.readNode();
        if (root && root->isElement())
            static_cast<XmlElement*>(root.get())->clone();
    }
    return 0;
}
