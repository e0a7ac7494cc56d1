#pragma once

// The frame clock of a canvas: measures time with the high-resolution counter, smooths the
// frame time, offers three pulse values for blinking drawings, computes the frame rate and runs
// the timed tasks. Polled once per frame on the user-interface thread.
//
// Tasks may add and cancel tasks from inside their own operations (a finished camera move lets
// the script player start the next step, which may cancel everything): the list is changed
// safely while it is being run, and a task is never destroyed while one of its operations runs.

#include "input/FrameCounter.h"
#include "input/TimedTask.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The two phases of a frame for `runTasks`: phase 0 runs the tasks of group 1 (frame begin),
// phase 1 those of group 0 (frame end).
enum : int {
    FramePhaseBegin = 0,
    FramePhaseEnd = 1,
};

class FrameClock {
public:
    // Whether frames wait for the vertical retrace (the global `gfxVsync`), asked at every
    // update; without an answer they do not. Without a counter the clock uses
    // std::chrono::steady_clock.
    using VsyncFlag = std::function<bool()>;
    explicit FrameClock(VsyncFlag vsync, std::unique_ptr<FrameCounter> counter = nullptr);
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;
    // Destroys the remaining tasks without cancelling them.
    ~FrameClock();

    // Cancels all tasks and starts the time again from 0.
    void reset();
    // Once per frame, before the tasks of group 1 run.
    void update();
    double framesPerSecond() const;

    // Takes the task unless its id is 0 or its duration is not positive, and returns it; start
    // time is now, end time now + duration. A refused task is destroyed without any of its
    // operations being called, and the result is null.
    TimedTask* addTask(std::unique_ptr<TimedTask> task);
    // Runs the tasks whose group differs from `phase`, in list order: finished ones get `finish`
    // and are destroyed, the others get `update`.
    void runTasks(int phase);
    // id > 0: cancels the tasks with that id; otherwise all of them.
    void cancelTasks(int32_t id);
    void restartTasks(int32_t id);
    TimedTask* findTask(int32_t id) const;
    bool hasTask(int32_t id) const { return findTask(id) != nullptr; }
    int taskCount() const;

    int64_t base = 0;
    int64_t frequency = 0;
    int64_t elapsed = 0;
    int64_t elapsedBefore = 0;
    int64_t lastStep = 0;
    bool hasCounter = false;
    int32_t nowMsInt = 0;
    int32_t nowMsIntBefore = 0;
    int32_t frameMsInt = 0;
    double nowMs = 0.0;
    double frameMs = 0.0;
    double msPerCount = 0.0;
    double history[128] = {};
    int historyIndex = 0;
    double recent[4] = {};
    int recentIndex = 0;
    double smoothedMs = 0.0;
    float pulseFast = 0.05f;
    float pulseMid = 0.05f;
    float pulseSlow = 0.05f;

private:
    // While tasks run or are cancelled, the list keeps its slots: a task that leaves it leaves
    // a null slot, cancelled tasks wait in `retired_`, and both are cleaned up when the
    // outermost operation ends.
    void enter() { ++running_; }
    void leave();

    VsyncFlag vsync_;
    std::unique_ptr<FrameCounter> counter_;
    std::vector<std::unique_ptr<TimedTask>> tasks_;
    std::vector<std::unique_ptr<TimedTask>> retired_; // cancelled while a task operation ran
    int running_ = 0;          // nesting depth of runTasks
    bool updatedOnce_ = false; // the millisecond timer has a previous reading
};
