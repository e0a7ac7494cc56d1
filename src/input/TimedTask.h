#pragma once

// A piece of work that runs over a span of frames in a canvas's frame clock: camera moves,
// flight travel, the screen-saver tour, the caption timer, script waits. The clock sets the
// start and end time when it takes the task, calls `update` every frame of the task's group
// until the end time is reached, then `finish`, and destroys it. Cancelling calls `cancel` and
// destroys it.

#include <cstdint>

// Which frame phase runs a task.
enum : uint8_t {
    TaskGroupAfterFrame = 0,  // run at frame end, after the frame was presented
    TaskGroupBeforeFrame = 1, // run at frame begin, before anything is drawn
};

class TimedTask {
public:
    TimedTask(int32_t taskId, double durationMs, uint8_t taskGroup)
        : id(taskId), duration(durationMs), group(taskGroup) {}
    TimedTask(const TimedTask&) = delete;
    TimedTask& operator=(const TimedTask&) = delete;
    virtual ~TimedTask() = default;

    // Called every frame of the task's group before its end time, with the clock's time in ms.
    virtual void update(double nowMs) = 0;
    // The end time was reached; the task is destroyed right after.
    virtual void finish() {}
    // The task is being cancelled; it is destroyed right after.
    virtual void cancel() {}
    // Asked to start over where that makes sense (the tour restarts its sound).
    virtual void restart() {}

    int32_t id;
    double duration;        // ms
    double startTime = 0.0; // ms, set when the clock takes the task
    double endTime = 0.0;   // ms
    uint8_t group;          // TaskGroupAfterFrame or TaskGroupBeforeFrame
};
