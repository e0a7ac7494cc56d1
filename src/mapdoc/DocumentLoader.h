#pragma once

// Turning a document file into a map: the file is resolved below the install folder, read, and
// dispatched on its root element. Only `sxmap` roots become maps; system, config and library
// files and unknown roots are refused with their messages. The window that shows the result
// decides how to present the messages (see DocumentOutcome).

#include "config/Settings.h"
#include "foundation/Text.h"
#include "mapdoc/MapDocument.h"
#include "xml/XmlNode.h"

#include <memory>

enum class DocumentOutcome {
    NoDocument,   // file missing or unreadable, or its head rejected: load-error box
    NotAnElement, // no root element; "XML-Fehler!" was appended: load-error box
    MapInvalid,   // "\nKarte wurde *nicht* geladen." was appended (after "Speichermangel\n" when
                  // memory ran out during the load): paged box, the window keeps its map
    NotShowable,  // a system, config or library file: paged box
    UnknownRoot,  // any other root: paged box
    MapLoaded,    // `map` is a valid map; `messages` may hold warnings of the load
};

struct DocumentLoad {
    DocumentOutcome outcome = DocumentOutcome::NoDocument;
    Text path;     // the resolved path (empty when the name was not found)
    Text messages; // "Öffne " path "...\n\n", the reader's messages, then the loader's
    std::unique_ptr<MapDocument> map;
};

// Resolves `name` with findDataFile(name, "Maps"), reads it and dispatches on the root. When
// memory runs out on the way, everything read so far is released and the outcome is MapInvalid
// with the messages "Öffne <path>...\n\nSpeichermangel\n\nKarte wurde *nicht* geladen.".
DocumentLoad loadDocumentFile(const Text& name, const Settings& userSettings);

// The root dispatch: appends the messages for `root` to `messages` and builds the map for an
// `sxmap` root (kept in `map` only when it is valid).
DocumentOutcome dispatchDocumentRoot(XmlElement& root, Text& messages, const Settings& userSettings,
                                     std::unique_ptr<MapDocument>& map);

// The built-in empty map shown when no map is loaded (206 characters).
extern const char BuiltinMapText[];
// Reads the built-in map from memory and dispatches it with an empty message text.
DocumentLoad loadBuiltinMap(const Settings& userSettings);
