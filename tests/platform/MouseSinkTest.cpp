// The mouse sink of a top-level window, exercised through the fake.

#include "platform/FakePlatform.h"
#include "platform/MouseSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each call down as a short text, so that a test can compare the whole sequence, order
// included, with one list.
class RecordingSink final : public MouseSink {
public:
    void cursorMoved(int32_t x, int32_t y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void cursorLeft() override { log.push_back("left"); }
    void wheelTurned(int32_t delta) override { log.push_back("wheel " + std::to_string(delta)); }
    void buttonChanged(int button, bool down) override
    {
        log.push_back("button " + std::to_string(button) + (down ? " down" : " up"));
    }
    void setForeground(bool foreground) override { log.push_back(foreground ? "front" : "back"); }
    std::vector<std::string> log;
};

intptr_t plainProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return platform().defaultProcedure(window, message, wParam, lParam);
}

class MouseSinks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fake.registerWindowClass("Mouse Class", plainProcedure)); }
    // Makes a top-level window when parent is 0 and a child otherwise; the position of a child
    // counts from its parent.
    WindowHandle make(WindowHandle parent, int x, int y)
    {
        return fake.createWindow("Mouse Class", "t", parent ? WS_CHILD : WS_OVERLAPPEDWINDOW, parent, x, y, 300, 200);
    }
    FakePlatform fake;
};

TEST_F(MouseSinks, AChildWindowsMouseGoesToItsTopLevelWindowInScreenPixels)
{
    const WindowHandle top = make(0, 100, 50);
    const WindowHandle child = make(top, 10, 20);
    // Shown before the sink is set, so the window is already in front and the sink hears "front"
    // as soon as it is registered.
    fake.showWindow(top, SW_SHOWDEFAULT);
    RecordingSink sink;
    fake.setMouseSink(child, &sink); // registers for the top-level window
    EXPECT_EQ(fake.mouseSink(top), &sink);
    EXPECT_EQ(fake.mouseSink(child), &sink);
    // The offsets of both windows are added to the point: 100 + 10 + 5 = 115 across and 50 + 20 +
    // 6 = 76 down.
    fake.mouseMove(child, 5, 6);
    // A button event first reports the place, 100 + 7 and 50 + 8, and then the button; the wheel
    // below reports no position.
    fake.mouseButton(top, 2, true, 7, 8);
    fake.mouseWheel(child, 120);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"front", "move 115,76", "move 107,58", "button 2 down", "wheel 120"}));
}

TEST_F(MouseSinks, TheSinkHearsOfTheForegroundAndGoesWithItsWindow)
{
    const WindowHandle first = make(0, 0, 0);
    const WindowHandle second = make(0, 400, 0);
    fake.showWindow(first, SW_SHOWDEFAULT);
    RecordingSink sink;
    // Registering tells the sink the present state, here "back", because the first window is in
    // front.
    fake.setMouseSink(second, &sink); // not in front when it is set
    fake.showWindow(second, SW_SHOWDEFAULT);
    fake.setForeground(first);
    // Adds no second "back": the sink's window had already lost the foreground to the first one.
    fake.deactivateAll();
    EXPECT_EQ(sink.log, (std::vector<std::string>{"back", "front", "back"}));

    fake.setMouseSink(second, nullptr);
    EXPECT_EQ(fake.mouseSink(second), nullptr);
    // Registered again so that destroying the window has a sink to drop.
    fake.setMouseSink(second, &sink);
    fake.destroyWindow(second);
    EXPECT_EQ(fake.mouseSink(second), nullptr);
}

} // namespace
