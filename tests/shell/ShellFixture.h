#pragma once

// The shell on the fake platform: an install folder on disk with small map files, the real
// settings and document loader, and a view that records what the windows ask of it.

#include "mapdoc/MapDocument.h"
#include "platform/FakePlatform.h"
#include "shell/Canvas.h"
#include "shell/ShellServices.h"
#include "shell/ToplevelWindow.h"
#include "platform/WindowClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A view: a child window of its own class filling the owner, and a record of the calls.
class TestCanvas final : public Canvas, public WindowObject {
public:
    TestCanvas(ToplevelWindow& owner, std::unique_ptr<MapDocument> map, bool windowed);
    ~TestCanvas() override;

    WindowHandle window() const override { return window_; }
    bool windowed() const override { return windowed_; }
    bool createDevice() override { return !failDeviceCreation; }
    void render() override { ++renders; }
    bool toggleFullScreen() override;
    void command(uint32_t id) override { commands.push_back(id); }
    void startScreenSaver(int mode) override { screenSaverStarts.push_back(mode); }
    void titleText(Text& text) override { text.append(map->name); }
    // Like the viewer: the formatted form carries the layout's style bytes.
    void statusText(Text& text, bool plain) override
    {
        text.append(plain ? "Bilder pro Sekunde:\t60,0\n" : "\x81" "Bilder pro Sekunde:\x80\t60,0\n");
    }
    void showMapCaption() override { ++captions; }
    void showMapInfo() override { ++mapInfos; }
    void showWelcome() override { ++welcomes; }
    bool reinitialise(std::unique_ptr<MapDocument>& newMap) override;
    void pushKeyDown(int key, bool isChar) override { keysDown.push_back({key, isChar}); }
    void pushKeyUp(int key) override { keysUp.push_back(key); }
    void setMousePosition(intptr_t lParam) override { mousePositions.push_back(lParam); }
    void readModifiers() override { ++modifierReads; }
    intptr_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    std::string mapName() const { return map->name.c_str(); }

    static WindowClass& windowClass();
    // Every view alive, and a count of those destroyed.
    static std::vector<TestCanvas*> live;
    static int destroyed;
    static bool failDeviceCreation;
    static bool failReinitialise;

    ToplevelWindow& owner;
    std::unique_ptr<MapDocument> map;
    int renders = 0;
    int captions = 0;
    int mapInfos = 0;
    int welcomes = 0;
    int modifierReads = 0;
    int toggles = 0;
    int reinitialisations = 0;
    std::vector<uint32_t> commands;
    std::vector<int> screenSaverStarts;
    std::vector<std::pair<int, bool>> keysDown;
    std::vector<int> keysUp;
    std::vector<intptr_t> mousePositions;
    std::vector<uint32_t> childMessages; // what reached the child window

private:
    WindowHandle window_ = 0;
    bool windowed_;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Paths inside the install folder.
    std::string installPath(const std::string& relative = "") const;
    Text installText(const std::string& relative = "") const;
    // A file below the install folder (folders made as needed).
    void makeFile(const std::string& relative, const std::string& content = "x");
    // A valid map with that name.
    void makeMap(const std::string& relative, const std::string& mapName);
    // Sets the install folder as start-up would.
    void useInstallFolder();
    // Runs the message loop until the idle actions are used up (the fake then ends it).
    void runLoop();
    std::vector<ToplevelWindow*> windows() const { return ToplevelWindow::all(); }
    TestCanvas* canvasOf(ToplevelWindow* w) const { return static_cast<TestCanvas*>(w->canvas.get()); }
    // Message boxes seen so far, as "title|text".
    std::vector<std::string> boxTexts() const;

    std::filesystem::path root;
    std::filesystem::path savedDirectory;
    FakePlatform fake;
    ShellServices services;
    bool viewerAvailable = true;
    int imagesPrepared = 0;
    int inputReleased = 0;
    int manualsOpened = 0;
};
