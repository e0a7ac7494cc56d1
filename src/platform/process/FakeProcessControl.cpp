/*
 * Models locks as names in a set: tryLock inserts a name and returns an object whose destructor
 * erases it, which frees the name for the next attempt.
 */
#include "platform/process/FakeProcessControl.h"

namespace {

// Refers to its owner, so it must be destroyed before the owner.
class FakeLock final : public NamedLock {
public:
    FakeLock(FakeProcessControl& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    ~FakeLock() override { owner_.locksHeld.erase(name_); }

private:
    FakeProcessControl& owner_;
    std::string name_;
};

} // namespace

LockAttempt FakeProcessControl::tryLock(const char* name)
{
    lockAttempts.push_back(name);
    LockAttempt attempt;
    if (locksUnavailable)
        return attempt;
    if (locksHeldElsewhere.count(name) || locksHeld.count(name)) {
        attempt.heldElsewhere = true;
        return attempt;
    }
    locksHeld.insert(name);
    attempt.lock = std::make_unique<FakeLock>(*this, name);
    return attempt;
}

bool FakeProcessControl::runAndWait(const Text& programPath, const std::vector<Text>& arguments, const Text& workingFolder)
{
    // A failed start is not recorded and does not call whileRunning.
    if (failStart)
        return false;
    runs.push_back({programPath, arguments, workingFolder});
    if (whileRunning)
        whileRunning(runs.back());
    return true;
}
