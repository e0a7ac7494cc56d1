/*
 * Loads a map from a file or from the built-in text and reports the result as an outcome, messages
 * and perhaps a map. Both ways read one root node and pass it to dispatchNode, which sorts out a
 * missing or unsuitable node before dispatchDocumentRoot decides by the tag. Loading from a file
 * also replaces the out-of-memory handler for the duration of the load.
 */
#include "mapdoc/DocumentLoader.h"

#include "foundation/InstallDir.h"
#include "xml/XmlReader.h"

#include <new>

// The system's name is the single byte 0xA0, the no-break space of Latin-1, so the attribute is
// not empty although it shows nothing.
const char BuiltinMapText[] = "<sxmap name=\"keine Karte geladen\"\n"
                              "type=\"universe\"\n"
                              "center=\"0,0,0\"\n"
                              "radius=\"100\"\n"
                              "rasterWidth=\"3.125\"\n"
                              "view=\"100, 1.5, 0.3\">\n"
                              "<system name=\"\xA0\" position=\"0,0,0\" "
                              "comment=\"Zentrum des Koordinatensystems\"/>\n"
                              "</sxmap>\n";

DocumentOutcome dispatchDocumentRoot(XmlElement& root, Text& messages, const Settings& userSettings,
                                     std::unique_ptr<MapDocument>& map)
{
    const Text& tag = root.name;
    if (tag.equals("sxmap")) {
        auto document = std::make_unique<MapDocument>(root, messages, userSettings);
        if (!document->valid) {
            messages.append("\nKarte wurde *nicht* geladen.");
            return DocumentOutcome::MapInvalid;
        }
        // Assigned only after the validity check, so a refused document leaves the caller's `map`
        // as it was.
        map = std::move(document);
        return DocumentOutcome::MapLoaded;
    }
    if (tag.equals("system") || tag.equals("config") || tag.equals("library")) {
        messages.append(tag);
        messages.append("-Dateien k\xF6nnen nicht angezeigt werden\n");
        return DocumentOutcome::NotShowable;
    }
    messages.append("unbekanntes Root-Tag <");
    messages.append(tag);
    messages.append(">\n");
    return DocumentOutcome::UnknownRoot;
}

namespace {

// Throwing instead of returning unwinds the half-built document up to the catch in
// loadDocumentFile.
[[noreturn]] void throwOutOfMemory()
{
    throw std::bad_alloc();
}

void dispatchNode(std::unique_ptr<XmlNode> node, const Settings& userSettings, DocumentLoad& load)
{
    if (node == nullptr) {
        load.outcome = DocumentOutcome::NoDocument;
        return;
    }
    if (!node->isElement()) {
        load.messages.append("XML-Fehler!");
        load.outcome = DocumentOutcome::NotAnElement;
        return;
    }
    // The cast relies on the isElement check above. The node tree is freed when this function
    // returns, after the map was built from it.
    load.outcome = dispatchDocumentRoot(*static_cast<XmlElement*>(node.get()), load.messages,
                                        userSettings, load.map);
}

} // namespace

DocumentLoad loadDocumentFile(const Text& name, const Settings& userSettings)
{
    DocumentLoad load;
    // Resolved before the try block because the message in the catch block needs the path too.
    load.path = findDataFile(name, "Maps");
    try {
        // A map too large for the memory there is ends its load, not the program: a text's body
        // that cannot be had unwinds like any other allocation while the document is read.
        const OutOfMemoryHandler previous = setOutOfMemoryHandler(throwOutOfMemory);
        // The destructor puts the old handler back on a normal exit and on a throw alike. As the
        // object lives inside the try block, this happens before the catch block runs, so its
        // message is built under the previous handler.
        const struct Restore {
            OutOfMemoryHandler handler;
            ~Restore() { setOutOfMemoryHandler(handler); }
        } restore{previous};
        XmlFileReader reader(load.path);
        std::unique_ptr<XmlNode> node;
        if (!reader.failed())
            node = reader.readNode();
        // The literal is split because a hex escape takes in all hex digits that follow: unsplit,
        // the two letters f would become part of the character code.
        load.messages.append("\xD6" "ffne ");
        load.messages.append(load.path);
        load.messages.append("...\n\n");
        load.messages.append(reader.messages());
        dispatchNode(std::move(node), userSettings, load);
    } catch (const std::bad_alloc&) {
        // Everything the load built is gone again, so there is memory for the message; the
        // window keeps the map it shows.
        load.map.reset();
        load.outcome = DocumentOutcome::MapInvalid;
        // The heading and reader messages may already be there if memory ran out during the
        // dispatch, so the text starts afresh.
        load.messages.clear();
        load.messages.append("\xD6" "ffne ");
        load.messages.append(load.path);
        load.messages.append("...\n\nSpeichermangel\n\nKarte wurde *nicht* geladen.");
    }
    return load;
}

DocumentLoad loadBuiltinMap(const Settings& userSettings)
{
    DocumentLoad load;
    XmlStringReader reader(BuiltinMapText);
    std::unique_ptr<XmlNode> node;
    if (!reader.failed())
        node = reader.readNode();
    // The reader's own messages are not copied here, and the path stays empty.
    dispatchNode(std::move(node), userSettings, load);
    return load;
}
