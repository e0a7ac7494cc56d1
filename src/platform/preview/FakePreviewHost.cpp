/*
 * Records requests in public fields and plays a message queue back to the caller. Posted messages
 * and WM_QUIT join the back of the deque. The WM_DESTROY that answers WM_CLOSE goes to the front,
 * so it is delivered before anything still waiting.
 */
#include "platform/preview/FakePreviewHost.h"

bool FakePreviewHost::createWindow(uint64_t parentWindow, const char* windowTitle)
{
    if (failCreation)
        return false;
    created = true;
    parent = parentWindow;
    title = windowTitle;
    return true;
}

bool FakePreviewHost::loadPicture(const PictureResource& picture)
{
    if (failPicture)
        return false;
    pictureWidth = picture.width;
    pictureHeight = picture.height;
    pictureBytes = picture.bytes;
    return true;
}

bool FakePreviewHost::getMessage(Message& message)
{
    if (messages.empty()) {
        // An empty queue after postQuitMessage means WM_QUIT was already taken, which does not
        // count as starving.
        starved = !quitPosted;
        message = {1, WM_QUIT, 0, 0};
        return false;
    }
    message = messages.front();
    messages.pop_front();
    return message.message != WM_QUIT;
}

void FakePreviewHost::postQuitMessage(int exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
    messages.push_back({0, WM_QUIT, static_cast<uintptr_t>(exitCode), 0});
}

void FakePreviewHost::defaultProcedure(const Message& message)
{
    defaulted.push_back(message);
    if (message.message == WM_CLOSE)
        messages.push_front({1, WM_DESTROY, 0, 0});
}

void FakePreviewHost::stretchPicture()
{
    if (!shown)
        shownBeforeDrawn = false;
    ++stretches;
}
