/*
 * Drives a FrameClock from a counter set by hand and checks how it measures frames, smooths them,
 * shapes its three pulses and runs timed tasks. The clock takes over the counter, and the fixture
 * keeps a raw pointer to it, so a test sets a reading first and then calls update(), which turns
 * it into the current time and the frame length. The task tests add tasks that write each call
 * into a shared log, then compare the whole log, so the order of calls counts as much as the calls
 * themselves. That log must outlive the tasks, because their destructors write to it too.
 */
#include "input/FrameClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A counter the test sets by hand. With `counting` false it reports no high-resolution
// counter, and the clock falls back to the millisecond timer.
struct ManualCounter : FrameCounter {
    bool counting = true;
    // At 1000 counts per second one count is one millisecond, so most tests can write counter
    // values directly as times.
    int64_t countsPerSecond = 1000;
    int64_t value = 0;
    uint32_t ms = 0;

    bool frequency(int64_t& f) override
    {
        // The frequency is filled in even when the return value is false, so the clock has to go
        // by the return value, not by the number.
        f = countsPerSecond;
        return counting;
    }
    int64_t counter() override { return value; }
    uint32_t milliseconds() override { return ms; }
};

// The vsync callback captures this, so a fixture must stay at the address where it was built.
struct ClockFixture {
    bool vsync = false;
    // Points to the counter that the clock was given, so use it only while the clock exists.
    ManualCounter* counter;
    std::unique_ptr<FrameClock> clock;

    explicit ClockFixture(bool counting = true, int64_t countsPerSecond = 1000, bool waitForRetrace = false)
        : vsync(waitForRetrace)
    {
        auto c = std::make_unique<ManualCounter>();
        // These settings have to be in place before the clock is built: hasCounter is checked
        // straight after construction, without any update.
        c->counting = counting;
        c->countsPerSecond = countsPerSecond;
        counter = c.get();
        clock = std::make_unique<FrameClock>([this] { return vsync; }, std::move(c));
    }

    // Advances the counter by `ms` milliseconds (in counts) and updates the clock.
    void frame(double ms)
    {
        // The cast drops fractions of a count. At 1000 counts per second frame(16) adds 16 counts;
        // at 3000000 it would add 48000.
        counter->value += static_cast<int64_t>(ms * static_cast<double>(counter->countsPerSecond) / 1000.0);
        clock->update();
    }
};

struct SmoothingCase {
    const char* name;
    bool vsync;
    std::vector<double> frames; // oldest first
    double smoothed;
};

// Without vsync the last four frames are weighted 5, 3, 2 and 1 from newest to oldest and divided
// by 11. For 10, 10, 10, 32 that is (160 + 30 + 20 + 10) / 11 = 20. Slots not yet filled count as
// zero but keep their weight, so a single frame of 11 ms gives 55 / 11 = 5.
TEST(FrameClock, SmoothingWithAndWithoutVsync)
{
    const SmoothingCase cases[] = {
        {"vsync takes the last frame", true, {10, 10, 10, 32}, 32.0},
        {"weighted 5 3 2 1", false, {10, 10, 10, 32}, 20.0},
        {"oldest weighs least", false, {32, 10, 10, 10}, (5 * 10 + 3 * 10 + 2 * 10 + 32) / 11.0},
        {"only the last four count", false, {500, 10, 10, 10, 32}, 20.0},
        {"starts from zeros", false, {11}, 5.0},
        {"two frames", false, {11, 22}, (5 * 22 + 3 * 11) / 11.0},
        {"vsync single frame", true, {7}, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClockFixture f(true, 1000, c.vsync);
        for (double ms : c.frames)
            f.frame(ms);
        EXPECT_DOUBLE_EQ(f.clock->smoothedMs, c.smoothed);
        EXPECT_DOUBLE_EQ(f.clock->frameMs, c.frames.back());
    }
}

TEST(FrameClock, VsyncIsReadAtEveryUpdate)
{
    ClockFixture f(true, 1000, true);
    f.frame(40);
    EXPECT_DOUBLE_EQ(f.clock->smoothedMs, 40.0);
    f.vsync = false;
    // Had the 40 ms frame gone into the ring as well, the result would be (5 * 22 + 3 * 40) / 11,
    // about 20.9.
    f.frame(22);
    // The ring saw only the second frame.
    EXPECT_DOUBLE_EQ(f.clock->smoothedMs, 10.0);
}

TEST(FrameClock, MeasuresTimeInCountsOfTheCounter)
{
    // 3 MHz counter starting at an arbitrary value: time starts at 0 with the reset.
    ClockFixture f(true, 3000000);
    // Without the reset that follows, this jump from 0 would count as elapsed time.
    f.counter->value = 123456789;
    f.clock->reset();
    f.counter->value += 4500; // 1.5 ms
    f.clock->update();
    EXPECT_DOUBLE_EQ(f.clock->nowMs, 1.5);
    EXPECT_DOUBLE_EQ(f.clock->frameMs, 1.5);
    // The integer times drop the fraction: 1.5 becomes 1 here, and 1001.5 becomes 1001 below.
    EXPECT_EQ(f.clock->nowMsInt, 1);
    EXPECT_EQ(f.clock->frameMsInt, 1);
    f.counter->value += 3000000; // one second
    f.clock->update();
    EXPECT_DOUBLE_EQ(f.clock->nowMs, 1001.5);
    EXPECT_DOUBLE_EQ(f.clock->frameMs, 1000.0);
    EXPECT_EQ(f.clock->nowMsInt, 1001);
}

struct BackwardCase {
    const char* name;
    std::vector<int64_t> readings; // counter values (1 count = 1 ms), after a reset at 0
    std::vector<double> nowMs;     // expected clock time after each reading
    std::vector<double> frameMs;
};

// A reading below the previous one repeats the last step, and the next step is measured from that
// lower reading. In 100, 150, 120, 170 the third reading repeats 50 and gives 200, then 170 - 120
// adds 50 more for 250. An equal reading is not a step back: it gives a frame of 0.
TEST(FrameClock, CounterGoingBackwardsNeverGivesNegativeFrames)
{
    const BackwardCase cases[] = {
        {"steady", {100, 150, 200}, {100, 150, 200}, {100, 50, 50}},
        {"one step back repeats the last step", {100, 150, 120, 170}, {100, 150, 200, 250}, {100, 50, 50, 50}},
        {"far back", {100, 150, -5000, -4990}, {100, 150, 200, 210}, {100, 50, 50, 10}},
        {"back twice", {100, 130, 120, 110, 140}, {100, 130, 160, 190, 220}, {100, 30, 30, 30, 30}},
        {"standing still", {100, 100, 100}, {100, 100, 100}, {100, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClockFixture f;
        for (size_t i = 0; i < c.readings.size(); ++i) {
            f.counter->value = c.readings[i];
            f.clock->update();
            EXPECT_DOUBLE_EQ(f.clock->nowMs, c.nowMs[i]) << "reading " << i;
            EXPECT_DOUBLE_EQ(f.clock->frameMs, c.frameMs[i]) << "reading " << i;
            EXPECT_GE(f.clock->frameMsInt, 0);
        }
    }
}

struct TimerCase {
    const char* name;
    std::vector<uint32_t> readings;
    std::vector<int32_t> frameMs;
};

// The timer path differs from the counter path: the first update only sets the base, and a step
// back gives 0 instead of repeating the last frame. The difference survives the 32-bit wrap, as
// 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms. After 5000, 4990 the base is 4990, so the next 5000 gives
// 10.
TEST(FrameClock, MillisecondTimerWithoutCounter)
{
    const TimerCase cases[] = {
        {"first update has no frame", {5000, 5016, 5050}, {0, 16, 34}},
        {"timer wraps", {0xFFFFFFF0u, 0x10u}, {0, 32}},
        {"timer goes back", {5000, 4990, 5000}, {0, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClockFixture f(false);
        EXPECT_FALSE(f.clock->hasCounter);
        for (size_t i = 0; i < c.readings.size(); ++i) {
            f.counter->ms = c.readings[i];
            f.clock->update();
            // The time is the raw timer value read as signed, so 0xFFFFFFF0 shows as -16.
            EXPECT_EQ(f.clock->nowMsInt, static_cast<int32_t>(c.readings[i]));
            EXPECT_EQ(f.clock->frameMsInt, c.frameMs[i]) << "reading " << i;
            EXPECT_DOUBLE_EQ(f.clock->frameMs, c.frameMs[i]);
        }
    }
}

TEST(FrameClock, ResetStartsTheTimerOverWithoutAFrame)
{
    ClockFixture f(false);
    f.counter->ms = 1000;
    f.clock->update();
    f.counter->ms = 1020;
    f.clock->update();
    // Reset has to forget the reading 1020; otherwise the next update would report a frame of 7980
    // ms.
    f.clock->reset();
    f.counter->ms = 9000;
    f.clock->update();
    EXPECT_EQ(f.clock->frameMsInt, 0);
}

struct PulseCase {
    int32_t t;
    float fast, mid, slow;
};

// Each pulse climbs in a straight line from 0.05 to 1 and falls back, with periods of 512, 1024
// and 5120 ms. The slopes are 0.95 divided by half the period, for example 0.95 / 256 =
// 0.0037109375. At 3840 the fast pulse is at its peak (3840 % 512 = 256), the middle one is 256 ms
// before its end and the slow one 1280 ms before its end.
TEST(FrameClock, ThreePulses)
{
    const PulseCase cases[] = {
        {0, 0.05f, 0.05f, 0.05f},
        {128, 0.05f + 0.0037109375f * 128, 0.05f + 0.0018554687f * 128, 0.05f + 0.00037109375f * 128},
        {256, 1.0f, 0.05f + 0.0018554687f * 256, 0.05f + 0.00037109375f * 256},
        {384, 0.05f + 0.0037109375f * 128, 0.05f + 0.0018554687f * 384, 0.05f + 0.00037109375f * 384},
        {512, 0.05f, 0.05f + 0.0018554687f * 512, 0.05f + 0.00037109375f * 512},
        {1024, 0.05f, 0.05f, 0.05f + 0.00037109375f * 1024},
        {2560, 0.05f, 0.05f + 0.0018554687f * 512, 1.0f},
        {3840, 1.0f, 0.05f + 0.0018554687f * 256, 0.05f + 0.00037109375f * 1280},
        {5120 + 256, 1.0f, 0.05f + 0.0018554687f * 256, 0.05f + 0.00037109375f * 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ClockFixture f;
        f.counter->value = c.t;
        f.clock->update();
        ASSERT_EQ(f.clock->nowMsInt, c.t);
        EXPECT_NEAR(f.clock->pulseFast, c.fast, 1e-6f);
        EXPECT_NEAR(f.clock->pulseMid, c.mid, 1e-6f);
        EXPECT_NEAR(f.clock->pulseSlow, c.slow, 1e-6f);
        for (float p : {f.clock->pulseFast, f.clock->pulseMid, f.clock->pulseSlow}) {
            EXPECT_GE(p, 0.05f);
            // The small allowance covers float rounding at the peak.
            EXPECT_LE(p, 1.0f + 1e-6f);
        }
    }
}

TEST(FrameClock, PulsesStayInRangeForNegativeTimerValues)
{
    // The millisecond timer of a machine that has run for a month reads negative as int32.
    ClockFixture f(false);
    // Read as int32 this is -2147483392. The remainder of a negative number is negative in C++, so
    // a phase taken with % alone could carry a pulse below 0.05.
    f.counter->ms = 0x80000100u;
    f.clock->update();
    ASSERT_LT(f.clock->nowMsInt, 0);
    for (float p : {f.clock->pulseFast, f.clock->pulseMid, f.clock->pulseSlow}) {
        EXPECT_GE(p, 0.05f);
        EXPECT_LE(p, 1.0f + 1e-6f);
    }
}

// An empty history gives 0 rather than a division by zero. The 300 frames overfill the ring, so
// the early stamps are overwritten, and the result is 128000 / 2032, about 62.99.
TEST(FrameClock, FramesPerSecondFromTheHistoryRing)
{
    ClockFixture f;
    EXPECT_EQ(f.clock->framesPerSecond(), 0.0);
    for (int i = 0; i < 300; ++i)
        f.frame(16);
    // The ring holds the last 128 time stamps: 127 frames of 16 ms between oldest and newest.
    EXPECT_DOUBLE_EQ(f.clock->framesPerSecond(), 128000.0 / (127 * 16));
    // 128 more frames replace every stamp, so no 16 ms interval is left in the span.
    for (int i = 0; i < 128; ++i)
        f.frame(40);
    EXPECT_DOUBLE_EQ(f.clock->framesPerSecond(), 128000.0 / (127 * 40));
}

// ---- Timed tasks ------------------------------------------------------------------------

using Log = std::vector<std::string>;

// Each call is logged before its hook runs, so whatever the hook causes appears after it in the
// log. The hooks let a test change the clock's task list from inside a running task.
struct RecordingTask : TimedTask {
    Log* log;
    std::string name;
    std::function<void()> onFinish;
    std::function<void()> onUpdate;
    std::function<void()> onCancel;

    RecordingTask(Log* l, std::string n, int32_t id, double duration, uint8_t group)
        : TimedTask(id, duration, group), log(l), name(std::move(n)) {}
    ~RecordingTask() override { log->push_back(name + " destroyed"); }
    void update(double now) override
    {
        log->push_back(name + " update " + std::to_string(static_cast<int>(now)));
        if (onUpdate)
            onUpdate();
    }
    void finish() override
    {
        log->push_back(name + " finish");
        if (onFinish)
            onFinish();
    }
    void cancel() override
    {
        log->push_back(name + " cancel");
        if (onCancel)
            onCancel();
    }
    void restart() override { log->push_back(name + " restart"); }
};

struct TaskFixture : ClockFixture {
    // Members of a derived class are destroyed before those of its base, so without the explicit
    // reset below the log would be gone while the clock still held tasks.
    Log log;

    // The tasks write to the log when the clock destroys them, so the clock goes first.
    ~TaskFixture() { clock.reset(); }

    // The returned pointer is valid only until the clock destroys the task, after it finishes, is
    // cancelled or the clock goes away.
    RecordingTask* add(const std::string& name, int32_t id, double duration, uint8_t group)
    {
        auto t = std::make_unique<RecordingTask>(&log, name, id, duration, group);
        RecordingTask* raw = t.get();
        EXPECT_EQ(clock->addTask(std::move(t)), raw);
        return raw;
    }
    // Sets an absolute time, where frame() adds to it. Times should not decrease within a test,
    // since a lower reading would repeat the last step.
    void at(double ms)
    {
        counter->value = static_cast<int64_t>(ms);
        clock->update();
    }
};

// A task is refused for id 0 or for a duration that is not positive. Because addTask takes
// ownership, a refused task is destroyed at once, and the log holds that single entry. Id 0 is
// also what cancelTasks takes to mean all tasks.
TEST(TimedTasks, RefusedTasksAreNeverRun)
{
    struct Case {
        int32_t id;
        double duration;
    } const cases[] = {{0, 100.0}, {3, 0.0}, {3, -5.0}, {0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " duration " << c.duration);
        TaskFixture f;
        auto task = std::make_unique<RecordingTask>(&f.log, "t", c.id, c.duration, TaskGroupAfterFrame);
        EXPECT_EQ(f.clock->addTask(std::move(task)), nullptr);
        EXPECT_EQ(f.clock->taskCount(), 0);
        f.at(1000);
        f.clock->runTasks(FramePhaseBegin);
        f.clock->runTasks(FramePhaseEnd);
        f.clock->cancelTasks(0);
        EXPECT_EQ(f.log, (Log{"t destroyed"}));
    }
}

TEST(TimedTasks, StartAndEndFromTheClockTime)
{
    TaskFixture f;
    f.at(250);
    RecordingTask* t = f.add("move", 1, 1000, TaskGroupAfterFrame);
    EXPECT_DOUBLE_EQ(t->startTime, 250.0);
    EXPECT_DOUBLE_EQ(t->endTime, 1250.0);
    EXPECT_EQ(f.clock->findTask(1), t);
    EXPECT_TRUE(f.clock->hasTask(1));
    EXPECT_FALSE(f.clock->hasTask(2));
    EXPECT_EQ(f.clock->findTask(2), nullptr);
}

// FramePhaseBegin runs the BeforeFrame group and FramePhaseEnd the AfterFrame group; tasks of the
// other group are left untouched.
TEST(TimedTasks, EachPhaseRunsTheOtherGroup)
{
    TaskFixture f;
    f.add("before", 3, 1000, TaskGroupBeforeFrame);
    f.add("after", 1, 1000, TaskGroupAfterFrame);
    f.at(10);
    f.clock->runTasks(FramePhaseBegin);
    EXPECT_EQ(f.log, (Log{"before update 10"}));
    f.log.clear();
    f.clock->runTasks(FramePhaseEnd);
    EXPECT_EQ(f.log, (Log{"after update 10"}));
}

// A task finishes once the time reaches its end, and that run calls finish without an update: b
// ends at 50 and is finished at 50. A late run still finishes a task only once, as a does at 120
// with an end of 100.
TEST(TimedTasks, FinishAtTheEndTimeThenDestroyed)
{
    TaskFixture f;
    f.add("a", 1, 100, TaskGroupAfterFrame);
    f.add("b", 2, 50, TaskGroupAfterFrame);
    f.at(49);
    f.clock->runTasks(FramePhaseEnd);
    f.at(50);
    f.clock->runTasks(FramePhaseEnd);
    f.at(120);
    f.clock->runTasks(FramePhaseEnd);
    f.clock->runTasks(FramePhaseEnd);
    EXPECT_EQ(f.log, (Log{"a update 49", "b update 49", "a update 50", "b finish", "b destroyed",
                          "a finish", "a destroyed"}));
    EXPECT_EQ(f.clock->taskCount(), 0);
}

// Several tasks may share an id, and cancelling it takes them all. All cancel calls come first, in
// the order of adding, and only then are the tasks destroyed.
TEST(TimedTasks, CancelByIdOrAll)
{
    TaskFixture f;
    f.add("move1", 1, 1000, TaskGroupAfterFrame);
    f.add("tour", 3, 1000, TaskGroupBeforeFrame);
    f.add("move2", 1, 1000, TaskGroupAfterFrame);
    f.add("caption", 4, 1000, TaskGroupBeforeFrame);
    f.clock->cancelTasks(1);
    EXPECT_EQ(f.log, (Log{"move1 cancel", "move2 cancel", "move1 destroyed", "move2 destroyed"}));
    EXPECT_EQ(f.clock->taskCount(), 2);
    EXPECT_FALSE(f.clock->hasTask(1));
    f.log.clear();
    f.clock->cancelTasks(7);
    EXPECT_TRUE(f.log.empty());
    f.clock->cancelTasks(0);
    EXPECT_EQ(f.log, (Log{"tour cancel", "caption cancel", "tour destroyed", "caption destroyed"}));
    EXPECT_EQ(f.clock->taskCount(), 0);
}

TEST(TimedTasks, NegativeIdCancelsAll)
{
    TaskFixture f;
    f.add("a", 1, 1000, TaskGroupAfterFrame);
    f.add("b", 2, 1000, TaskGroupAfterFrame);
    f.clock->cancelTasks(-1);
    EXPECT_EQ(f.clock->taskCount(), 0);
}

TEST(TimedTasks, RestartById)
{
    TaskFixture f;
    f.add("tour", 3, 1000, TaskGroupBeforeFrame);
    f.add("move", 1, 1000, TaskGroupAfterFrame);
    f.clock->restartTasks(3);
    EXPECT_EQ(f.log, (Log{"tour restart"}));
    EXPECT_EQ(f.clock->taskCount(), 2);
}

TEST(TimedTasks, ResetCancelsEverything)
{
    TaskFixture f;
    f.add("a", 1, 1000, TaskGroupAfterFrame);
    f.at(500);
    f.clock->reset();
    EXPECT_EQ(f.log, (Log{"a cancel", "a destroyed"}));
    EXPECT_EQ(f.clock->nowMs, 0.0);
}

// Only an explicit cancel or a reset of the clock calls cancel(); destroying the clock just frees
// its tasks.
TEST(TimedTasks, ClockDestructionDestroysWithoutCancel)
{
    Log log;
    {
        TaskFixture f;
        f.add("a", 1, 1000, TaskGroupAfterFrame);
        // This resets the unique_ptr and so destroys the clock, unlike f.clock->reset(), which
        // restarts it.
        f.clock.reset();
        log = f.log;
    }
    EXPECT_EQ(log, (Log{"a destroyed"}));
}

TEST(TimedTasks, FinishMayCancelAllAndAddANewTask)
{
    // A finished move tells the script player, which cancels everything and starts the next
    // move: the finishing task is not cancelled a second time, the new one survives.
    TaskFixture f;
    RecordingTask* move = f.add("move", 1, 100, TaskGroupAfterFrame);
    f.add("other", 2, 1000, TaskGroupAfterFrame);
    // The hook belongs to the task that is finishing, so the clock must keep that task alive until
    // the hook returns. The log shows it: "move destroyed" comes after "other cancel".
    move->onFinish = [&f] {
        f.clock->cancelTasks(0);
        auto next = std::make_unique<RecordingTask>(&f.log, "next", 1, 500, TaskGroupAfterFrame);
        f.clock->addTask(std::move(next));
    };
    f.at(100);
    f.clock->runTasks(FramePhaseEnd);
    EXPECT_EQ(f.log, (Log{"move finish", "other cancel", "move destroyed", "other destroyed"}));
    ASSERT_EQ(f.clock->taskCount(), 1);
    // The new task reuses id 1 and starts at the current time, so it ends at 100 + 500 = 600.
    EXPECT_DOUBLE_EQ(f.clock->findTask(1)->endTime, 600.0);
    f.log.clear();
    f.clock->runTasks(FramePhaseEnd);
    EXPECT_EQ(f.log, (Log{"next update 100"}));
}

// Cancelled tasks are destroyed only after the run is over, which keeps a valid while its own
// update is still executing and lets the run go on to c.
TEST(TimedTasks, UpdateMayCancelItsOwnTask)
{
    TaskFixture f;
    RecordingTask* a = f.add("a", 1, 1000, TaskGroupAfterFrame);
    f.add("b", 1, 1000, TaskGroupAfterFrame);
    f.add("c", 2, 1000, TaskGroupAfterFrame);
    a->onUpdate = [&f] { f.clock->cancelTasks(1); };
    f.at(10);
    f.clock->runTasks(FramePhaseEnd);
    // a and b are cancelled from inside a's update; b is not updated any more, c is.
    EXPECT_EQ(f.log, (Log{"a update 10", "a cancel", "b cancel", "c update 10", "a destroyed",
                          "b destroyed"}));
    EXPECT_EQ(f.clock->taskCount(), 1);
    EXPECT_TRUE(f.clock->hasTask(2));
}

TEST(TimedTasks, TasksAddedDuringARunStartWithTheNextRun)
{
    TaskFixture f;
    RecordingTask* a = f.add("a", 1, 1000, TaskGroupAfterFrame);
    a->onUpdate = [&f] {
        // The hook runs at each update of a, so without this check the second run would add
        // another late task.
        if (!f.clock->hasTask(5))
            f.clock->addTask(std::make_unique<RecordingTask>(&f.log, "late", 5, 1000, TaskGroupAfterFrame));
    };
    f.at(10);
    f.clock->runTasks(FramePhaseEnd);
    EXPECT_EQ(f.log, (Log{"a update 10"}));
    f.log.clear();
    f.clock->runTasks(FramePhaseEnd);
    EXPECT_EQ(f.log, (Log{"a update 10", "late update 10"}));
}

// A task added from inside cancel() is not caught by the same cancelTasks(0), so it is still there
// afterwards.
TEST(TimedTasks, CancelMayAddATask)
{
    TaskFixture f;
    RecordingTask* a = f.add("a", 1, 1000, TaskGroupAfterFrame);
    a->onCancel = [&f] {
        f.clock->addTask(std::make_unique<RecordingTask>(&f.log, "successor", 4, 1000, TaskGroupBeforeFrame));
    };
    f.clock->cancelTasks(0);
    EXPECT_EQ(f.log, (Log{"a cancel", "a destroyed"}));
    EXPECT_TRUE(f.clock->hasTask(4));
}

TEST(TimedTasks, FoundTasksSkipThoseCancelledDuringARun)
{
    TaskFixture f;
    RecordingTask* a = f.add("a", 1, 1000, TaskGroupAfterFrame);
    f.add("b", 2, 1000, TaskGroupAfterFrame);
    // Starts as true so that the test fails if the hook never runs.
    bool seenDuringRun = true;
    a->onUpdate = [&] {
        f.clock->cancelTasks(2);
        // At this point b is cancelled, and lookups must already skip it although the run has not
        // ended.
        seenDuringRun = f.clock->hasTask(2);
    };
    f.at(1);
    f.clock->runTasks(FramePhaseEnd);
    EXPECT_FALSE(seenDuringRun);
}

} // namespace
