#include "input/FrameClock.h"

#include <algorithm>

namespace {

int positiveModulo(int32_t t, int32_t m)
{
    int32_t r = t % m;
    return r < 0 ? r + m : r;
}

// Whole milliseconds of a clock time; wraps instead of overflowing after 24 days.
int32_t truncateMs(double ms)
{
    return static_cast<int32_t>(static_cast<int64_t>(ms));
}

} // namespace

FrameClock::FrameClock(VsyncFlag vsync, std::unique_ptr<FrameCounter> counter)
    : vsync_(std::move(vsync)), counter_(std::move(counter))
{
    if (!counter_)
        counter_ = std::make_unique<SteadyFrameCounter>();
    reset();
}

FrameClock::~FrameClock() = default;

void FrameClock::reset()
{
    cancelTasks(0);
    int64_t f = 0;
    hasCounter = counter_->frequency(f) && f > 0;
    frequency = hasCounter ? f : 0;
    msPerCount = hasCounter ? 1000.0 / static_cast<double>(frequency) : 0.0;
    base = hasCounter ? counter_->counter() : 0;
    elapsed = elapsedBefore = lastStep = 0;
    nowMsInt = nowMsIntBefore = frameMsInt = 0;
    nowMs = frameMs = 0.0;
    std::fill(std::begin(history), std::end(history), 0.0);
    historyIndex = 0;
    std::fill(std::begin(recent), std::end(recent), 0.0);
    recentIndex = 0;
    updatedOnce_ = false;
}

void FrameClock::update()
{
    if (hasCounter) {
        int64_t now = counter_->counter();
        elapsedBefore = elapsed;
        elapsed = now - base;
        if (elapsed < elapsedBefore) {
            // The counter went back: assume one more step of the last length and continue
            // from there at the next reading.
            elapsed = elapsedBefore + lastStep;
            base = now - elapsed;
        } else {
            lastStep = elapsed - elapsedBefore;
        }
        nowMs = static_cast<double>(elapsed) * msPerCount;
        frameMs = static_cast<double>(lastStep) * msPerCount;
        nowMsInt = truncateMs(nowMs);
        frameMsInt = truncateMs(frameMs);
    } else {
        nowMsIntBefore = nowMsInt;
        uint32_t now = counter_->milliseconds();
        nowMsInt = static_cast<int32_t>(now);
        // The difference is taken modulo 2^32 so that the timer's wrap gives the true step;
        // a timer that went back gives a step of 0, never a negative one.
        int32_t step = static_cast<int32_t>(now - static_cast<uint32_t>(nowMsIntBefore));
        frameMsInt = (updatedOnce_ && step > 0) ? step : 0;
        updatedOnce_ = true;
        nowMs = static_cast<double>(nowMsInt);
        frameMs = static_cast<double>(frameMsInt);
    }

    history[historyIndex] = nowMs;
    historyIndex = (historyIndex + 1) % 128;

    if (vsync_ && vsync_()) {
        smoothedMs = frameMs;
    } else {
        recent[recentIndex] = frameMs;
        recentIndex = (recentIndex + 1) % 4;
        double newest = recent[(recentIndex + 3) % 4];
        double before = recent[(recentIndex + 2) % 4];
        double beforeThat = recent[(recentIndex + 1) % 4];
        double oldest = recent[recentIndex];
        smoothedMs = (5.0 * newest + 3.0 * before + 2.0 * beforeThat + oldest) / 11.0;
    }

    int c = positiveModulo(nowMsInt, 5120);
    pulseSlow = 0.05f + 0.00037109375f * static_cast<float>(c < 2560 ? c : 5120 - c);
    int m = positiveModulo(nowMsInt, 1024);
    pulseMid = 0.05f + 0.0018554687f * static_cast<float>(m < 512 ? m : 1024 - m);
    int f = positiveModulo(nowMsInt, 512);
    pulseFast = 0.05f + 0.0037109375f * static_cast<float>(f < 256 ? f : 512 - f);
}

double FrameClock::framesPerSecond() const
{
    double newest = history[(historyIndex + 127) % 128];
    double oldest = history[historyIndex];
    double span = newest - oldest;
    return span > 0.0 ? 128000.0 / span : 0.0;
}

TimedTask* FrameClock::addTask(std::unique_ptr<TimedTask> task)
{
    if (!task || task->id == 0 || !(task->duration > 0.0))
        return nullptr;
    task->startTime = nowMs;
    task->endTime = nowMs + task->duration;
    tasks_.push_back(std::move(task));
    return tasks_.back().get();
}

void FrameClock::runTasks(int phase)
{
    enter();
    // Tasks added while this run is under way start with the next run.
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        TimedTask* task = tasks_[i].get();
        if (task == nullptr || task->group == phase)
            continue;
        if (nowMs >= task->endTime) {
            // Out of the list before `finish`, so that whatever the task sets off cannot
            // cancel it a second time.
            std::unique_ptr<TimedTask> done = std::move(tasks_[i]);
            done->finish();
        } else {
            task->update(nowMs);
        }
    }
    leave();
}

void FrameClock::cancelTasks(int32_t id)
{
    enter();
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (tasks_[i] == nullptr || (id > 0 && tasks_[i]->id != id))
            continue;
        retired_.push_back(std::move(tasks_[i]));
        retired_.back()->cancel();
    }
    leave();
}

void FrameClock::restartTasks(int32_t id)
{
    enter();
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (tasks_[i] != nullptr && tasks_[i]->id == id)
            tasks_[i]->restart();
    }
    leave();
}

TimedTask* FrameClock::findTask(int32_t id) const
{
    for (const auto& task : tasks_) {
        if (task != nullptr && task->id == id)
            return task.get();
    }
    return nullptr;
}

int FrameClock::taskCount() const
{
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(),
                                          [](const auto& task) { return task != nullptr; }));
}

void FrameClock::leave()
{
    if (--running_ > 0)
        return;
    std::erase(tasks_, nullptr);
    // Destroying may run task destructors; take the list first so that nothing they do can
    // touch it half-cleared.
    std::vector<std::unique_ptr<TimedTask>> retired;
    retired.swap(retired_);
}
