// deps: config
// Any bytes as a settings file: the loader must report in German and leave a usable settings
// object, never crash or hang.

#include "config/Settings.h"
#include "xml/XmlReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    XmlStringReader reader(text.c_str());
    Settings settings;
    Text messages;
    settings.load(reader, messages);
    return 0;
}
