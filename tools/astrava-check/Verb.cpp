/*
 * Keeps the verbs in a function-local static, so it exists before the first static registration,
 * whatever the file order.
 */
#include "Verb.h"

namespace {
std::vector<Verb>& registry()
{
    static std::vector<Verb> verbs;
    return verbs;
}
} // namespace

VerbRegistration::VerbRegistration(const char* name, const char* usage, VerbFunction run)
{
    registry().push_back({name, usage, run});
}

const std::vector<Verb>& allVerbs() { return registry(); }
