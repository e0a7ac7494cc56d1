/*
 * Builds a galaxy or star cluster from its element and supplies its labels, search entries,
 * distance lookup and info text. The constructor applies the attributes and children, with those
 * of a library entry, and then lets finish choose the display texts from the completed data. A
 * Messier or NGC designation is held as a number, where 0 means none, and as a ready text that the
 * matching and writing methods share. The known systems and planets are kept twice, as name lists
 * for searching and counting and as one text for display.
 */
#include "mapdoc/Galaxy.h"

#include "foundation/InstallDir.h"
#include "foundation/NumberFormat.h"
#include "mapdoc/Library.h"
#include "mapdoc/RichText.h"
#include "mapdoc/SearchIndex.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

#include <cmath>
#include <cstring>

namespace {

enum GalaxyChild : int {
    ChildSystems = 1,
    ChildSystem = 2,
};

const LookupRules galaxyLookupRules = {
    "galaxy",
    Galaxy::RequiredNameAndPosition,
    false, // the entry's children before the element's
    galaxyTypeConflict,
};

Text designationText(const char* head, uint32_t number)
{
    Text t(head);
    appendUnsigned(t, number);
    return t;
}

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// Whether item i of `names` is the given designation (ignoring case, as names match).
bool isDesignation(const NameList& names, int i, const Text& designationText)
{
    if (designationText.isEmpty())
        return false;
    // The list side is compared in its upper-case form, so the designation has to be raised as
    // well.
    Text upper = designationText;
    upper.toUpper();
    return std::strcmp(names.upperAt(i), upper.c_str()) == 0;
}

} // namespace

Galaxy::Galaxy(XmlElement& element, Text& messages, const Library* library)
{
    node.setFlag(FlagUnplaced | FlagUpline | FlagRotate | FlagHalo, true);
    applyLookup(*this, element, messages, library, galaxyLookupRules);
    // Comes after applyLookup so that it scales the final factor, for example 2 to 0.002. finish
    // follows last because it needs the names, designations and label in place.
    sizeFactor *= 0.001f;
    finish();
}

Galaxy::~Galaxy() = default;

const AttributeTable<Galaxy>& Galaxy::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    // Two pairs of names share a handler, which tells them apart by comparing k with AttrMessier
    // or AttrRadius. The numbers of these entries therefore have to agree with those constants.
    static const AttributeTable<Galaxy> table(StellarObject::attributes(), {
        {"messier", R::Custom, {}, &Galaxy::applyDesignation},
        {"ngc", R::Custom, {}, &Galaxy::applyDesignation},
        {"catalog", R::Names, {}, &Galaxy::catalog},
        {"diameter", R::Custom, {}, &Galaxy::applySize},
        {"radius", R::Custom, {}, &Galaxy::applySize},
        {"mass", R::Float, L::above(0), &Galaxy::mass},
        // Followed before the attributes are applied.
        {"lookup", R::Ignored},
        {"systems", R::Custom, {}, &Galaxy::applySystems},
    });
    return table;
}

const char* Galaxy::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult Galaxy::applyAttribute(const Text& name, const Text& value)
{
    // Held here, not fetched for every attribute: one of the hot paths of a load.
    static const AttributeTable<Galaxy>& table = attributes();
    return table.apply(*this, name, value);
}

bool Galaxy::applyDesignation(const Text& value, int k)
{
    uint32_t n = 0;
    // Zero is refused because it stands for "no designation" in the rest of the class.
    if (parseUnsigned(value.c_str(), n) != ParseOk || n == 0)
        return false;
    if (k == AttrMessier) {
        messier = n;
        messierText = designationText("M ", n);
    } else {
        ngc = n;
        ngcText = designationText("NGC ", n);
    }
    return true;
}

bool Galaxy::applySize(const Text& value, int k)
{
    // Either gives the size once; a second size (also one from a library entry) is refused.
    float f = 0.0f;
    // The negated test refuses zero, negative numbers and NaN. A refused value leaves the diameter
    // at 0, so a later valid size is still accepted.
    if (parseFloat(value.c_str(), f) != ParseOk || !(f > 0.0f) || diameter > 0.0f)
        return false;
    // Only the diameter is stored: a radius of 50000 becomes 100000. Doubling can overflow, as a
    // radius of 2e38 would, hence the check for a finite result.
    const float d = k == AttrRadius ? 2.0f * f : f;
    if (!std::isfinite(d))
        return false;
    diameter = d;
    return true;
}

bool Galaxy::applySystems(const Text& value, int)
{
    // The value is split once just to see whether it holds anything. An empty one is refused
    // before the clearing below, so the entries known so far survive it; a usable one replaces
    // them, whereas child elements add to them.
    NameList entries;
    entries.addNames(value);
    if (entries.isEmpty())
        return false;
    knownText.clear();
    knownSystems.clear();
    knownPlanets.clear();
    addKnownEntries(value.c_str());
    return true;
}

ApplyResult Galaxy::applyChild(XmlElement& child, Text& messages)
{
    // "systems" holds a list of entries and "system" a single one, which is not split into
    // several. Other children go to the base class.
    if (child.name.equals("systems") || child.name.equals("system")) {
        Text text;
        if (!singleText(child, text))
            return ApplyResult::malformed();
        if (child.name.equals("systems")) {
            addKnownEntries(text.c_str());
            return ApplyResult::taken(ChildSystems);
        }
        addKnownEntry(text.c_str());
        // An entry that ends in a slash, such as "Sol/", yields an empty last word and leaves its
        // slash at the end of the display text.
        if (knownText.last() == '/')
            knownText.removeLast(1);
        return ApplyResult::taken(ChildSystem);
    }
    return StellarObject::applyChild(child, messages);
}

void Galaxy::addKnownEntries(const char* value)
{
    NameList entries;
    entries.addNames(value);
    for (int i = 0; i < entries.count(); ++i)
        addKnownEntry(entries.at(i));
    if (knownText.last() == '/')
        knownText.removeLast(1);
}

// Adds one entry to the display text and its words to the name lists. "Sol/Erde/Mars" puts Sol
// among the systems and Erde and Mars among the planets, while the text receives the whole path,
// set off by a comma from an earlier entry. A blank entry adds nothing, not even the comma.
void Galaxy::addKnownEntry(const char* entry)
{
    Text trimmedEntry(entry);
    trimmedEntry.trim();
    if (trimmedEntry.isEmpty())
        return;
    if (!knownText.isEmpty())
        knownText.append(", ");
    // Words are separated by '/': the first is a system, the later ones its planets.
    const char* p = trimmedEntry.c_str();
    bool firstWord = true;
    for (;;) {
        while (isWhitespace(*p))
            ++p;
        const char* start = p;
        while (*p != '\0' && *p != '/')
            ++p;
        Text word;
        word.assign(start, static_cast<int>(p - start));
        if (!firstWord)
            knownText.append('/');
        knownText.append(word);
        (firstWord ? knownSystems : knownPlanets).addName(word);
        firstWord = false;
        if (*p == '\0')
            break;
        ++p;
    }
}

// Picks the best short identification: both designations together ("NGC 224 / M 31"), either one
// alone, the first catalogue name, then the first own name. The result is empty only when none of
// these exists.
Text Galaxy::designation() const
{
    Text d;
    if (ngc != 0 && messier != 0) {
        d = ngcText;
        d.append(" / ");
        d.append(messierText);
    } else if (ngc != 0) {
        d = ngcText;
    } else if (messier != 0) {
        d = messierText;
    } else if (!catalog.isEmpty()) {
        d = catalog.at(0);
    } else if (hasName()) {
        d = names.at(0);
    }
    return d;
}

void Galaxy::finish()
{
    // An explicit label takes both display slots and overrides names and designations.
    if (!label.isEmpty()) {
        displayTexts[0] = label;
        displayTexts[1] = label;
        return;
    }
    const Text d = designation();
    if (hasName()) {
        displayTexts[0] = names.at(0);
        // With a name present this text is not left without a source, because designation falls
        // back to that same name.
        displayTexts[1] = d;
    } else {
        // Without a name both slots show the same text, and a question mark if there is no
        // designation or catalogue name either.
        displayTexts[0] = d.isEmpty() ? Text("?") : d;
        displayTexts[1] = displayTexts[0];
    }
}

bool Galaxy::matchesName(const char* name) const
{
    if (name == nullptr)
        return false;
    if (names.findName(name) >= 0)
        return true;
    // Compared with the text that applyDesignation built, blank included: "M 31" fits, whereas
    // "M31" has to be listed among the names or in the catalogue.
    if (messier != 0 && messierText.equals(name))
        return true;
    if (ngc != 0 && ngcText.equals(name))
        return true;
    return catalog.findName(name) >= 0;
}

// The result is a position in `distances`, not in the galaxy's own lists, or -1 when nothing
// matches. Own names win over Messier, then NGC, then catalogue names, so this order decides when
// several entries of `distances` would fit.
int Galaxy::distanceIndex(const NameList& distances) const
{
    int i = 0;
    int j = 0;
    if (names.commonPair(distances, i, j))
        return j;
    if (messier != 0) {
        int index = distances.findName(messierText);
        if (index >= 0)
            return index;
    }
    if (ngc != 0) {
        int index = distances.findName(ngcText);
        if (index >= 0)
            return index;
    }
    if (catalog.commonPair(distances, i, j))
        return j;
    return -1;
}

void Galaxy::labelNames(NameList& out) const
{
    out.clear();
    if (hasName())
        out.addNames(names.at(0));
    if (messier != 0) {
        // The second name is added only when both designations exist. Names A and B with M 31 and
        // NGC 224 give A, B, M 31, NGC 224; with M 31 alone they give A, M 31 and then the first
        // catalogue name, as fewer than three are there.
        if (ngc != 0 && names.count() >= 2)
            out.addNames(names.at(1));
        out.addNames(messierText);
    }
    if (ngc != 0)
        out.addNames(ngcText);
    if (out.count() < 3 && !catalog.isEmpty())
        out.addNames(catalog.at(0));
}

const Text& Galaxy::imagePath() const
{
    const Text& found = StellarObject::imagePath();
    if (!found.isEmpty())
        return found;
    if (!galaxyImagePath_.isEmpty())
        return galaxyImagePath_;
    // Searches by Messier, NGC and catalogue name in turn and stops at the first file found. The
    // path is kept in a member because the method returns a reference, which a local could not
    // back. A found path is reused by later calls; an empty result makes the next call search
    // again.
    Text path;
    if (messier != 0)
        path = findDataFile(messierText, "pix", "jpg");
    if (path.isEmpty() && ngc != 0)
        path = findDataFile(ngcText, "pix", "jpg");
    for (int i = 0; path.isEmpty() && i < catalog.count(); ++i)
        path = findDataFile(Text(catalog.at(i)), "pix", "jpg");
    galaxyImagePath_ = path;
    return galaxyImagePath_;
}

void Galaxy::collectSearchEntries(SearchIndex& index)
{
    const char* caption = "Galaxis/Sternhaufen";
    index.addSearchNames(names, caption, this);
    index.addSearchName(messierText, caption, this);
    index.addSearchName(ngcText, caption, this);
    index.addSearchNames(catalog, caption, this);
    // Known systems and planets are entered with this galaxy as their target, so a search for one
    // of them leads here.
    index.addSearchNames(knownSystems, "System", this);
    index.addSearchNames(knownPlanets, "Planet", this);
    StellarObject::collectSearchEntries(index);
}

int Galaxy::infoLength(const InfoContext& context) const
{
    // Five known systems and planets together add 80 to the base length.
    return StellarObject::infoLength(context) + 16 * (knownSystems.count() + knownPlanets.count());
}

void Galaxy::writeClassRelations(Text& out, bool& written) const
{
    if (knownText.isEmpty())
        return;
    if (written)
        out.append(static_cast<char>(MarkupRule));
    out.append(static_cast<char>(MarkupBold));
    out.append("bekannte");
    // The two counts choose the German ending and noun: one system gives "bekanntes System", one
    // planet alone "bekannter Planet". When both kinds occur, a sum of 2 can only mean one of
    // each, which takes the singular "bekanntes System/Planet".
    const int s = knownSystems.count();
    const int p = knownPlanets.count();
    if (p == 0)
        out.append(s == 1 ? "s System" : " Systeme");
    else if (s > 0)
        out.append(s + p == 2 ? "s System/Planet" : " Systeme/Planeten");
    else
        out.append(p == 1 ? "r Planet" : " Planeten");
    out.append(": ");
    out.append(static_cast<char>(MarkupRegular));
    out.append(knownText);
    // Tells the next writer that the body has content, so that it can set a separator as this
    // method does above.
    written = true;
}

void Galaxy::writeInfo(const InfoContext& context, Text& title, Text& second, Text& caption,
                       Text& region, Text& body, bool /*listMode*/) const
{
    writeGalaxyInfo(context, title, second, caption, region, body);
}

void Galaxy::writeCaption(Text& caption) const
{
    const int n = type.length();
    if (n > 0) {
        // Only the first letter is taken regardless of case; the rest is compared as written. "SB"
        // is thus a barred spiral, while "sb" counts as a plain spiral of type b.
        const char first = upperChar(type.first());
        const char* rest = type.c_str() + 1;
        if (first == 'S') {
            if (n == 1) {
                // The bare letter is handled first, so the branches below can rely on `rest`
                // holding at least one character.
                caption.append("Spiralgalaxis");
            } else if (std::strcmp(rest, "o") == 0) {
                caption.append("sombrerof\xF6rmige Galaxis");
            } else if (rest[0] == 'B' || (rest[0] == 'A' && rest[1] == 'B')) {
                caption.append("Balkenspiralgalaxis Typ ");
                caption.append(type);
            } else if (isDigitChar(rest[0]) || rest[0] == 'a' || rest[0] == 'b' || rest[0] == 'c') {
                caption.append("Spiralgalaxis Typ ");
                caption.append(type);
            } else {
                caption.append("Typ ");
                caption.append(type);
            }
        } else if (first == 'E') {
            // "E" alone has no number to parse and is tested first. "E0" is described as spherical
            // and "E4" as elliptical with its type, while a rest that is no number, as in "Ex",
            // falls back to the plain type.
            uint32_t number = 0;
            if (n == 1) {
                caption.append("elliptischer Sternhaufen");
            } else if (parseUnsigned(rest, number) != ParseOk) {
                caption.append("Typ ");
                caption.append(type);
            } else if (number != 0) {
                caption.append("elliptischer Sternhaufen Typ ");
                caption.append(type);
            } else {
                caption.append("kugelf\xF6rmiger Sternhaufen Typ E0");
            }
        } else if (first == 'I' && std::strcmp(rest, "r") == 0) {
            caption.append("irregul\xE4rer Sternhaufen");
        } else {
            caption.append("Typ ");
            caption.append(type);
        }
    }
    // A diameter or mass of 0 means it is not known and is left out. The comma depends on whether
    // the caption already has text, so each part can also stand alone.
    if (diameter > 0.0f) {
        if (!caption.isEmpty())
            caption.append(", ");
        caption.append("Durchmesser ");
        appendLightYears(caption, diameter);
    }
    if (mass > 0.0f) {
        if (!caption.isEmpty())
            caption.append(", ");
        // The mass is held in millions of solar masses, so 200 is written as 200 million. It is
        // widened to double first, as the product could exceed the range of a float.
        appendMagnitude(caption, static_cast<double>(mass) * 1000000.0, 3);
        caption.append(" Sonnenmassen");
    }
}

void Galaxy::writeGalaxyInfo(const InfoContext& context, Text& title, Text& second, Text& caption,
                             Text& region, Text& body) const
{
    // 1. The names, with the designations counted as present when they are among them. A galaxy
    // known only by its designations shows them as its names.
    NameList shown = names;
    bool ngcPresent = ngc != 0 && names.findName(ngcText) >= 0;
    bool messierPresent = messier != 0 && names.findName(messierText) >= 0;
    bool onlyDesignations = true;
    // Ends at the first name that is not one of the designations. With no names at all the loop
    // does not run and the flag stays true, which is how a nameless galaxy gets its designations
    // as names.
    for (int i = 0; onlyDesignations && i < names.count(); ++i) {
        if (!(ngc != 0 && isDesignation(names, i, ngcText)) &&
            !(messier != 0 && isDesignation(names, i, messierText)))
            onlyDesignations = false;
    }
    if (onlyDesignations) {
        if (ngc != 0) {
            shown.addNames(ngcText);
            ngcPresent = true;
        }
        if (messier != 0) {
            shown.addNames(messierText);
            messierPresent = true;
        }
    }

    // 2. The further designations.
    NameList further;
    // Collects what the shown names leave out. A galaxy named only "Andromeda" with NGC 224 and M
    // 31 keeps its name as the title, and both designations go to the second line, followed by the
    // catalogue names.
    if (ngc != 0 && !ngcPresent)
        further.addName(ngcText);
    if (messier != 0 && !messierPresent)
        further.addName(messierText);
    for (int i = 0; i < catalog.count(); ++i) {
        if (shown.findName(catalog.at(i)) < 0)
            further.addName(catalog.at(i));
    }

    // 3. and 4. Title and second line.
    if (shown.isEmpty()) {
        title.append('?');
    } else if (ngcPresent && messierPresent) {
        // Without names, the designations added above are the first two entries and give a title
        // like "NGC 224 / M 31".
        shown.joinNames(title, 0, 1, " / ");
    } else {
        title.append(shown.at(0));
        if (shown.count() > 1)
            shown.joinNames(second, 1, -1, ", ");
    }
    if (!further.isEmpty()) {
        // The second line may already hold the remaining names, so the further designations then
        // start a new line.
        if (!second.isEmpty())
            second.append('\n');
        further.joinNames(second, 0, -1, ", ");
    }

    // 5. Region.
    region.append(area);
    writeGalacticSector(context, region);

    // 6. Caption.
    writeCaption(caption);

    // 7. Body.
    bool written = false;
    // `written` is handed from one writer to the next, so the order of these calls fixes the order
    // of the sections and lets a later one see whether it needs a separator.
    if (!constellations.isEmpty() || !positionX.isEmpty())
        writeSkyPosition(body, written);
    writeComment(body, written);
    writeRelations(context, body, written);
}
