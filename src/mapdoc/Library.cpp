/*
 * Loads library files into a map from names to XML elements and applies these entries to objects
 * that carry a `lookup`. readElement reads one `library` element and hands its file to readFile,
 * which registers the children of the root. The map holds bare pointers into the trees owned by
 * documents_, so the two must be filled and emptied together. applyLookup later finds an entry and
 * feeds its attributes to the object before those of the element.
 */
#include "mapdoc/Library.h"

#include "foundation/InstallDir.h"
#include "mapdoc/ElementValues.h"
#include "xml/NameList.h"
#include "xml/ValueParsers.h"
#include "xml/XmlReader.h"

#include <charconv>

namespace {

// Tags whose library entries take the library's translation.
bool takesTranslation(const Text& tag)
{
    return tag.equals("system") || tag.equals("galaxy") || tag.equals("line") ||
           tag.equals("sphere") || tag.equals("ellipsoid");
}

// The shortest text that reads back as the same float (locale-independent).
void appendFloat(Text& out, float f)
{
    // to_chars writes no terminating zero, so the length is taken from result.ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    out.appendRange(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace

Library::Library() : entries_(101) {}

Library::~Library() = default;

const AttributeTable<Library>& Library::attributes()
{
    using R = ValueReader;
    static const AttributeTable<Library> table(AttrFile, {
        {"file", R::Text, ValueLimits::notEmpty(), &Library::file_},
        {"clear", R::Ignored}, // acted on before the attributes are read
        {"translate", R::Custom, {}, &Library::applyTranslate},
    });
    return table;
}

const char* Library::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult Library::applyAttribute(const Text& name, const Text& value)
{
    return attributes().apply(*this, name, value);
}

// Keeps the translation as text because readFile adds it to entries as an ordinary attribute. For
// x, y, z = 1, 2, 3 the parser gives p = {1, 3, 2}, and writing p[0], p[2], p[1] restores 1,2,3. A
// value that fails to parse or is not finite leaves the old text in place.
bool Library::applyTranslate(const Text& value, int)
{
    float p[3];
    if (!parsePosition(value.c_str(), p) || !isFiniteVec({p[0], p[1], p[2]}))
        return false;
    // Back to document order x, y, z: parsePosition stores the vertical axis second.
    translation_.clear();
    appendFloat(translation_, p[0]);
    translation_.append(',');
    appendFloat(translation_, p[2]);
    translation_.append(',');
    appendFloat(translation_, p[1]);
    return true;
}

ApplyResult Library::applyChild(XmlElement&, Text&)
{
    return ApplyResult::unknown();
}

// The entries point into the documents, so pointers obtained from find must not be used after
// this.
void Library::clearAll()
{
    entries_.clear();
    documents_.clear();
}

XmlElement* Library::find(const char* name) const
{
    return entries_.find(name);
}

bool Library::readElement(XmlElement& element, Text& messages)
{
    if (element.hasAttribute("clear"))
        clearAll();
    // One Library serves several elements. Without this reset, an element with only `clear` would
    // load the previous file again. translation_ needs no reset, as it is used only when the
    // element has a `translate`.
    file_.clear();
    valid = true;
    checkAttributes(element, messages, 0);
    checkChildren(element, messages);
    if (!valid)
        return false;
    if (file_.isEmpty())
        return true;
    return readFile(messages, element.hasAttribute("translate"));
}

bool Library::readFile(Text& messages, bool translate)
{
    Text path = findDataFile(file_, "maps");
    // An absolute name comes back unchecked; only a regular file is read, so that a name such
    // as a device or a pipe cannot block the load.
    if (path.isEmpty() || !pathExists(path, false)) {
        messages.append("*** Library ");
        messages.append(file_);
        messages.append(" nicht gefunden\n");
        return false;
    }
    XmlFileReader reader(path);
    std::unique_ptr<XmlNode> node;
    // A reader that failed leaves node null, so both kinds of failure end in the same branch
    // below, after the reader's messages have been passed on.
    if (!reader.failed())
        node = reader.readNode();
    messages.append("*** Lese Library ");
    messages.append(path);
    messages.append("...\n");
    messages.append(reader.messages());
    if (node == nullptr) {
        messages.append("*** Ende Library ");
        messages.append(path);
        messages.append(" (Fehler)\n");
        return false;
    }
    // The node kind is tested first because the cast is valid only for elements.
    if (!node->isElement() || !static_cast<XmlElement*>(node.get())->name.equals("library")) {
        messages.append("*** ");
        messages.append(path);
        messages.append(" ist keine g\xFCltige Library\n");
        return false;
    }
    // Ownership passes to root, which frees the whole tree on return unless it is moved into
    // documents_ below.
    std::unique_ptr<XmlElement> root(static_cast<XmlElement*>(node.release()));
    bool registered = false;
    bool unnamed = false;
    for (auto& child : root->children) {
        if (!child->isElement())
            continue;
        auto* entry = static_cast<XmlElement*>(child.get());
        // An entry's own `translate` takes precedence; the two are not added together.
        if (translate && takesTranslation(entry->name) && !entry->hasAttribute("translate"))
            entry->addAttribute(Text("translate"), translation_);
        NameList names;
        names.addNames(entry->attribute("name"));
        for (auto& grandchild : entry->children) {
            if (grandchild->isElement())
                names.addNames(static_cast<XmlElement*>(grandchild.get())->attribute("name"));
        }
        if (names.isEmpty()) {
            unnamed = true;
            continue;
        }
        for (int i = 0; i < names.count(); ++i) {
            Text key(names.at(i));
            // A later definition replaces the earlier one under this name only. The old element
            // stays alive in documents_ and may still be found under its other names.
            if (entries_.findOrInsert(key, entry, true) != nullptr) {
                messages.append("Warnung: ");
                messages.append(key);
                messages.append(" erneut definiert (\xFC" "berschreibt die alte Definition)\n");
            }
            registered = true;
        }
    }
    if (registered) {
        // Moving the pointer does not move the elements, so the entries registered above stay
        // valid. A tree without registered entries is dropped, since nothing points into it.
        documents_.push_back(std::move(root));
    } else {
        // An empty library is only warned about; the function still returns true.
        messages.append("Warnung: keine Objekte in Bibliothek ");
        messages.append(file_);
        messages.append(" gefunden\n");
    }
    if (unnamed) {
        messages.append("Warnung: unbenannte Objekte in Bibliothek ");
        messages.append(file_);
        messages.append(" (ignoriert)\n");
    }
    messages.append("*** Ende Library ");
    messages.append(path);
    messages.append('\n');
    return true;
}

// The element is not needed here, but the signature must match LookupRules::typeConflict.
void systemTypeConflict(Text& messages, const XmlElement&, const Text& name, const XmlElement& entry)
{
    messages.append("Typkonflikt: system ");
    messages.append(name);
    messages.append(" ist in der Bibliothek ");
    messages.append(entry.name);
    messages.append('\n');
}

void galaxyTypeConflict(Text& messages, const XmlElement&, const Text& name, const XmlElement& entry)
{
    messages.append("Typkonflikt: galaxy ");
    messages.append(name);
    messages.append(" vs. ");
    messages.append(entry.name);
    messages.append(" aus der Bibliothek\n");
}

void volumeTypeConflict(Text& messages, const XmlElement& element, const Text& name,
                        const XmlElement& entry)
{
    messages.append("Typkonflikt: ");
    messages.append(element.name);
    messages.append(' ');
    messages.append(name);
    messages.append(" vs. ");
    messages.append(entry.name);
    messages.append(" aus der Bibliothek\n");
}

bool applyLookup(DocumentObject& object, XmlElement& element, Text& messages, const Library* library,
                 const LookupRules& rules)
{
    object.valid = true;
    if (!element.hasAttribute("lookup")) {
        object.checkAttributes(element, messages, rules.requiredMask);
        object.checkChildren(element, messages);
        return object.valid;
    }
    const Text& name = element.attribute("lookup");
    if (name.isEmpty()) {
        object.reportAttributeError(element, messages, "lookup", name);
        object.valid = false;
        return false;
    }
    XmlElement* entry = library != nullptr ? library->find(name) : nullptr;
    if (entry == nullptr) {
        object.reportNotFound(element, messages, name.c_str());
        object.valid = false;
        return false;
    }
    if (!entry->name.equals(rules.entryTag)) {
        rules.typeConflict(messages, element, name, *entry);
        object.valid = false;
        return false;
    }
    // The required attributes must be in the entry itself; giving one only in the element does not
    // satisfy this check.
    object.checkAttributes(*entry, messages, rules.requiredMask);
    // Applied second, so a value given in the element replaces the one from the entry. The mask is
    // 0 because the element need not repeat anything.
    object.checkAttributes(element, messages, 0);
    if (rules.elementChildrenFirst) {
        object.checkChildren(element, messages);
        object.checkChildren(*entry, messages);
    } else {
        object.checkChildren(*entry, messages);
        object.checkChildren(element, messages);
    }
    return object.valid;
}
