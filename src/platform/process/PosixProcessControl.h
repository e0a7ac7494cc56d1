#pragma once

// Process control on a POSIX system.
//
// Named locks are files of that name in the user's runtime folder ($XDG_RUNTIME_DIR when it is
// an absolute path to a folder the user owns; otherwise a private folder "astrava-<uid>" in
// $TMPDIR or /tmp, made with no rights for anybody else, refused when it is a link or belongs
// to somebody else), locked with flock: the kernel drops the lock with the last descriptor, so
// a run that crashed leaves no stale lock behind. The file itself stays; it holds nothing.
//
// Programs are started with posix_spawn (no shell) and waited for. While one runs, SIGTERM,
// SIGINT, SIGHUP and SIGQUIT (those this process does not ignore) are caught and passed on to
// it; the program itself gets them at their default disposition.

#include "platform/process/ProcessControl.h"

class PosixProcessControl final : public ProcessControl {
public:
    LockAttempt tryLock(const char* name) override;
    bool runAndWait(const Text& programPath, const std::vector<Text>& arguments, const Text& workingFolder) override;

    // The folder the named locks live in (UTF-8); empty when none is usable.
    static std::string lockFolder();
};
