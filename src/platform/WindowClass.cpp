/*
 * Registers a window class lazily, creates windows under it, and tracks the objects behind them in
 * a list. create appends an owner once its window exists, remove takes it out again, and shutdown
 * drains what is left before it unregisters the class. The list holds raw pointers, yet shutdown
 * deletes them, so listed owners must be heap objects.
 */
#include "platform/WindowClass.h"

#include "platform/Platform.h"

#include <algorithm>

WindowClass::WindowClass(const char* className, WindowProcedureFn procedure, const Text& title, uint32_t style)
    : className_(className), procedure_(procedure), title_(title), style_(style)
{
}

WindowClass::~WindowClass() = default;

WindowHandle WindowClass::create(WindowObject* owner, WindowHandle parent, int x, int y, int width, int height)
{
    // A failed registration leaves registered_ false, so the next create tries again and refreshes
    // registrationFailed_.
    if (!registered_) {
        registrationFailed_ = !platform().registerWindowClass(className_.c_str(), procedure_);
        if (registrationFailed_)
            return 0;
        registered_ = true;
    }
    WindowHandle window = platform().createWindow(className_.c_str(), title_, style_, parent, x, y, width, height);
    if (window == 0)
        return 0;
    platform().acceptFiles(window, true);
    windows_.push_back(owner);
    platform().setUserData(window, owner);
    return window;
}

// An owner that isn't listed is ignored, and the result still tells whether the list is empty.
bool WindowClass::remove(WindowObject* owner)
{
    auto it = std::find(windows_.begin(), windows_.end(), owner);
    if (it != windows_.end())
        windows_.erase(it);
    return windows_.empty();
}

bool WindowClass::contains(const WindowObject* owner) const
{
    return std::find(windows_.begin(), windows_.end(), owner) != windows_.end();
}

void WindowClass::shutdown()
{
    while (!windows_.empty()) {
        WindowObject* last = windows_.back();
        delete last; // unlists itself
        // Guarantees progress: if the destructor left its entry in place, the loop would delete
        // the same pointer twice.
        if (!windows_.empty() && windows_.back() == last)
            windows_.pop_back();
    }
    if (registered_) {
        platform().unregisterWindowClass(className_.c_str());
        registered_ = false;
    }
}
