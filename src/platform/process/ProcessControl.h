#pragma once

// Running another program to its end, and the named lock that keeps two runs of one kind apart.
//
// Drivers: PosixProcessControl (posix_spawn and flock) and FakeProcessControl (records, for
// tests).

#include "foundation/Text.h"

#include <memory>
#include <vector>

// A held named lock; destroying it releases the lock.
class NamedLock {
public:
    virtual ~NamedLock();
};

struct LockAttempt {
    std::unique_ptr<NamedLock> lock; // null when the lock is not held
    bool heldElsewhere = false;      // another process holds it (rather than: no lock to be had)
};

class ProcessControl {
public:
    virtual ~ProcessControl();

    // Takes the lock of that name for this process. A lock whose holder ended (even by a crash)
    // is free again.
    virtual LockAttempt tryLock(const char* name) = 0;

    // Starts the program at `programPath` with `arguments` as its whole argument vector (the
    // first is the program's own name), each word exactly as given, no shell between, with
    // `workingFolder` as its current directory, and waits until it has ended. A signal that
    // would end this process while it waits (SIGTERM, SIGINT, SIGHUP, SIGQUIT) is passed on to
    // the program, which ends first. False when the program could not be started.
    virtual bool runAndWait(const Text& programPath, const std::vector<Text>& arguments, const Text& workingFolder) = 0;
};
