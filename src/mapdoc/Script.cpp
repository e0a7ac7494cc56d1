/*
 * Turns a `script` element, or the library entry that its `lookup` names, into a list of checked
 * steps. The constructor picks the source and has it checked; applyChild recognises a step tag,
 * reads the period for every kind and hands the element to the reader for its kind. Each reader
 * appends to `steps` only after its checks have passed, so a refused element leaves the list as it
 * was. Positions stay in map units until transform is called.
 */
#include "mapdoc/Script.h"

#include "config/Settings.h"
#include "mapdoc/ElementValues.h"
#include "mapdoc/Library.h"
#include "mapdoc/MapDocument.h"
#include "xml/KeywordIndex.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

// The order is fixed: applyChild adds 1 to the index found here and switches on the Step numbers
// below, so the two lists must change together.
const char* const Script::stepTags[6] = {"move", "wait", "text", "mark", "flag", "phase"};

namespace {

enum : int {
    StepMove = 1,
    StepWait,
    StepText,
    StepMark,
    StepFlag,
    StepPhase,
};

} // namespace

Script::Script(XmlElement& element, Text& messages, const MapDocument& map, const Library* library)
    : map_(map)
{
    // Both early returns below leave it false, so a script whose lookup is empty or finds nothing
    // is not kept.
    valid = false;
    if (element.hasAttribute("lookup")) {
        const Text& name = element.attribute("lookup");
        if (name.isEmpty()) {
            reportAttributeError(element, messages, "lookup", name);
            return;
        }
        XmlElement* entry = library != nullptr ? library->find(name) : nullptr;
        if (entry == nullptr) {
            reportNotFound(element, messages, name.c_str());
            return;
        }
        // Any entry is read as a script; its children that are no steps are reported.
        valid = true;
        checkAttributes(*entry, messages, RequiredName);
        checkChildren(*entry, messages);
        checkAttributes(element, messages, 0);
        return;
    }
    valid = true;
    checkAttributes(element, messages, RequiredName);
    checkChildren(element, messages);
}

Script::~Script() = default;

const AttributeTable<Script>& Script::attributes()
{
    // Taken when the script is constructed. It shares its number with `comment`.
    static const AttributeTable<Script> table(AttrLookup, {{"lookup", ValueReader::Ignored}});
    return table;
}

const char* Script::attributeName(int k) const
{
    const char* name = attributes().nameOf(k);
    return *name != '\0' ? name : NamedObject::attributeName(k);
}

ApplyResult Script::applyAttribute(const Text& name, const Text& value)
{
    const ApplyResult result = attributes().apply(*this, name, value);
    return result.isKnown() ? result : NamedObject::applyAttribute(name, value);
}

void Script::transform(const Vec3& origin, float factor)
{
    // To be called once per script: a second call would subtract the origin and scale again.
    for (auto& step : steps)
        step->transform(origin, factor);
}

ApplyResult Script::applyChild(XmlElement& child, Text& messages)
{
    static const KeywordIndex stepIndex(stepTags);
    // The lookup gives -1 for an unknown tag, which becomes 0 here; "move" at index 0 becomes 1.
    const int k = lookupKeyword(child.name.c_str(), stepIndex) + 1;
    if (k == 0)
        return NamedObject::applyChild(child, messages);

    // The period first, for every step. A negative one is refused: it has no meaning, and stored
    // as an unsigned count of milliseconds it would wait for weeks; so is one above the largest
    // count of milliseconds (some 49 days).
    uint32_t period = 0;
    // An absent and an empty period count alike: 0 for other steps, an error for `wait`. A bad
    // period also refuses mark, flag and phase, although they do not use the value.
    const Text& periodText = child.attribute("period");
    if (periodText.isEmpty()) {
        if (k == StepWait) {
            reportMissingAttribute(child, messages, "period");
            return ApplyResult::refused(StepWait);
        }
    } else {
        float seconds = 0.0f;
        // Negated comparisons, so that NaN is refused as well. The limit is tested on the same
        // double that is cast below, because converting a value beyond uint32_t is undefined.
        if (parseFloat(periodText.c_str(), seconds) != ParseOk || !(seconds >= 0.0f)
            || !(static_cast<double>(seconds) * 1000.0 + 0.5 < 4294967296.0)) {
            reportAttributeError(child, messages, "period", periodText);
            return ApplyResult::refused(k);
        }
        // Rounds to the nearest millisecond: 1.5 gives 1500.5 and is cut to 1500, 0.0004 gives 0.9
        // and becomes 0.
        period = static_cast<uint32_t>(static_cast<double>(seconds) * 1000.0 + 0.5);
    }

    switch (k) {
    case StepMove:
        return readMove(child, messages, period);
    case StepWait:
        // A wait that rounds to 0 is accepted but adds no step.
        if (period != 0)
            steps.push_back(std::make_unique<WaitStep>(period));
        return ApplyResult::taken(StepWait);
    case StepText:
        return readText(child, messages, period);
    case StepMark:
        return readMark(child, messages);
    case StepFlag:
        return readFlag(child, messages);
    default:
        return readPhase(child, messages);
    }
}

ApplyResult Script::readMove(XmlElement& child, Text& messages, uint32_t period)
{
    auto step = std::make_unique<MoveStep>(period);
    auto fail = [&](const char* attribute, const Text& value) {
        reportAttributeError(child, messages, attribute, value);
        return ApplyResult::refused(StepMove);
    };

    const Text& lookat = child.attribute("lookat");
    if (!lookat.isEmpty()) {
        if (!map_.resolvePosition(lookat, step->lookat))
            return fail("lookat", lookat);
        step->hasLookat = true;
    }
    const Text& camera = child.attribute("camera");
    if (!camera.isEmpty()) {
        // With "*" hasCamera stays false, so a camTrans beside it is still checked but moves
        // nothing.
        if (camera.equals("*")) {
            step->cameraIsEye = true;
        } else {
            if (!map_.resolvePosition(camera, step->camera))
                return fail("camera", camera);
            step->hasCamera = true;
        }
    }
    // The translations are added while everything is in map units, and transform later converts
    // the sum: a lookat x of 10 with a lookTrans x of 1 becomes 11, and with origin 1 and factor 2
    // it ends at 20.
    Vec3 lookTrans;
    const Text& lookTransText = child.attribute("lookTrans");
    const bool hasLookTrans = !lookTransText.isEmpty();
    // Translations are plain vectors, stored with the vertical component second as positions are.
    if (hasLookTrans && (!readSwappedVector(lookTransText.c_str(), lookTrans) || !isFiniteVec(lookTrans)))
        return fail("lookTrans", lookTransText);
    Vec3 camTrans;
    const Text& camTransText = child.attribute("camTrans");
    const bool hasCamTrans = !camTransText.isEmpty();
    if (hasCamTrans && (!readSwappedVector(camTransText.c_str(), camTrans) || !isFiniteVec(camTrans)))
        return fail("camTrans", camTransText);

    // A translation without its point has nothing to move.
    if (step->hasLookat && hasLookTrans)
        step->lookat += lookTrans;
    if (step->hasCamera && hasCamTrans)
        step->camera += camTrans;

    if (child.hasAttribute("dist")) {
        const Text& distText = child.attribute("dist");
        float d = 0.0f;
        // Zero is refused because a MoveStep with dist 0 means "not given"; for that the attribute
        // is left out.
        if (parseFloat(distText.c_str(), d) != ParseOk || !(d > 0.0f))
            return fail("dist", distText);
        step->dist = d;
    }
    steps.push_back(std::move(step));
    return ApplyResult::taken(StepMove);
}

ApplyResult Script::readText(XmlElement& child, Text& messages, uint32_t period)
{
    if (child.children.empty() || richTextKind(child) == 0) {
        messagePrefix(child, messages);
        messages.append("Fehler im Text\n");
        return ApplyResult::refused(StepText);
    }
    // The step owns a clone, so it does not depend on how long the element being read lives.
    steps.push_back(std::make_unique<TextStep>(period, child.clone()));
    return ApplyResult::taken(StepText);
}

ApplyResult Script::readMark(XmlElement& child, Text& messages)
{
    // Without `object` this stays null, which makes the step unmark; a name that finds nothing
    // refuses the step instead of unmarking.
    StellarObject* object = nullptr;
    if (child.hasAttribute("object")) {
        const Text& name = child.attribute("object");
        object = map_.findObject(name);
        if (object == nullptr) {
            reportAttributeError(child, messages, "object", name);
            return ApplyResult::refused(StepMark);
        }
    }
    bool info = false;
    if (child.hasAttribute("info")) {
        const Text& value = child.attribute("info");
        if (parseBool(value.c_str(), info) != ParseOk) {
            reportAttributeError(child, messages, "info", value);
            return ApplyResult::refused(StepMark);
        }
    }
    steps.push_back(std::make_unique<MarkStep>(object, info));
    return ApplyResult::taken(StepMark);
}

ApplyResult Script::readFlag(XmlElement& child, Text& messages)
{
    const Text& name = child.attribute("name");
    const int index = name.isEmpty() ? -1 : Settings::indexOfBool(name.c_str());
    if (index < 0) {
        reportAttributeError(child, messages, "name", name);
        return ApplyResult::refused(StepFlag);
    }
    const Text& value = child.attribute("value");
    bool on = false;
    if (parseBool(value.c_str(), on) != ParseOk) {
        reportAttributeError(child, messages, "value", value);
        return ApplyResult::refused(StepFlag);
    }
    steps.push_back(std::make_unique<FlagStep>(index, on));
    return ApplyResult::taken(StepFlag);
}

ApplyResult Script::readPhase(XmlElement& child, Text& messages)
{
    const Text& text = child.attribute("number");
    int32_t number = 0;
    // The upper limit is map_.phases as it stands while the script is read. Numbers count from 1
    // but PhaseStep counts from 0, and 0 is accepted as the first phase too. With phases at 3,
    // both 0 and 1 give 0, 3 gives 2, and 4 is refused.
    if (parseInt(text.c_str(), number) != ParseOk || number < 0 || number > map_.phases) {
        reportAttributeError(child, messages, "number", text);
        return ApplyResult::refused(StepPhase);
    }
    steps.push_back(std::make_unique<PhaseStep>(number >= 1 ? number - 1 : 0));
    return ApplyResult::taken(StepPhase);
}
