#pragma once

// The preview window for tests: no pixels; what the launcher asks of it is recorded, and the
// messages tests post are delivered in order. When none is left the fake notes that it was
// starved and delivers WM_QUIT, so a loop that would wait for ever ends.

#include "platform/preview/PreviewHost.h"

#include <deque>
#include <string>
#include <vector>

class FakePreviewHost final : public PreviewHost {
public:
    bool failCreation = false;
    bool failPicture = false;

    bool created = false;
    uint64_t parent = 0;
    std::string title;
    bool shown = false;
    int pictureWidth = 0, pictureHeight = 0;
    const unsigned char* pictureBytes = nullptr;
    int stretches = 0;           // pictures drawn
    bool shownBeforeDrawn = true; // no drawing happened before the window was shown
    std::deque<Message> messages;
    std::vector<Message> defaulted; // messages handed to the default procedure
    bool quitPosted = false;
    int quitCode = -1;
    bool starved = false;

    void post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) { messages.push_back({1, message, wParam, lParam}); }

    bool createWindow(uint64_t parent, const char* title) override;
    bool loadPicture(const PictureResource& picture) override;
    void showWindow() override { shown = true; }
    bool getMessage(Message& message) override;
    void postQuitMessage(int exitCode) override;
    void defaultProcedure(const Message& message) override;
    void stretchPicture() override;
};
