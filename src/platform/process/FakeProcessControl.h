#pragma once

// Process control for tests: locks are held in memory (a lock taken while its name is in
// `locksHeldElsewhere`, or while this fake holds it, is refused), programs are not started but
// recorded.

#include "platform/process/ProcessControl.h"

#include <functional>
#include <set>
#include <string>

struct RecordedRun {
    Text program;
    std::vector<Text> arguments;
    Text workingFolder;
};

class FakeProcessControl final : public ProcessControl {
public:
    std::set<std::string> locksHeldElsewhere;
    bool locksUnavailable = false; // no lock can be had at all (no runtime folder)
    std::set<std::string> locksHeld; // taken through this fake and not yet released
    std::vector<std::string> lockAttempts;

    std::vector<RecordedRun> runs;
    bool failStart = false;
    // Called while a program "runs", after it was recorded.
    std::function<void(const RecordedRun&)> whileRunning;

    LockAttempt tryLock(const char* name) override;
    bool runAndWait(const Text& programPath, const std::vector<Text>& arguments, const Text& workingFolder) override;
};
