#pragma once

// The shell on the fake platform: an install folder on disk, services whose reader, map
// document and viewer are stand-ins the tests configure, and a view that records what the
// windows ask of it.

#include "platform/FakePlatform.h"
#include "shell/Canvas.h"
#include "shell/ProgramServices.h"
#include "shell/ToplevelWindow.h"
#include "shell/WindowClass.h"
#include "xml/XmlNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TestMap final : public LoadedMap {
public:
    explicit TestMap(Text mapName, bool isValid) : name(std::move(mapName)), isValid_(isValid) {}
    bool valid() const override { return isValid_; }
    Text name;

private:
    bool isValid_;
};

// A view: a child window of its own class filling the owner, and a record of the calls.
class TestCanvas final : public Canvas, public WindowObject {
public:
    TestCanvas(ToplevelWindow& owner, std::unique_ptr<LoadedMap> map, bool windowed);
    ~TestCanvas() override;

    WindowHandle window() const override { return window_; }
    bool windowed() const override { return windowed_; }
    bool createDevice() override;
    void render() override { ++renders; }
    bool toggleFullScreen() override;
    void command(uint32_t id) override { commands.push_back(id); }
    void startScreenSaver(int mode) override { screenSaverStarts.push_back(mode); }
    void titleText(Text& text) override;
    void statusText(Text& text, bool) override { text.append("Bilder pro Sekunde:\t60,0\n"); }
    void showMapCaption() override { ++captions; }
    void showMapInfo() override { ++mapInfos; }
    void showWelcome() override { ++welcomes; }
    void pushKeyDown(int key, bool isChar) override { keysDown.push_back({key, isChar}); }
    void pushKeyUp(int key) override { keysUp.push_back(key); }
    void setMousePosition(intptr_t lParam) override { mousePositions.push_back(lParam); }
    void readModifiers() override { ++modifierReads; }
    intptr_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    static WindowClass& windowClass();
    // Every view alive, and a count of those destroyed.
    static std::vector<TestCanvas*> live;
    static int destroyed;
    static bool failDeviceCreation;

    ToplevelWindow& owner;
    std::unique_ptr<LoadedMap> map;
    int renders = 0;
    int captions = 0;
    int mapInfos = 0;
    int welcomes = 0;
    int modifierReads = 0;
    int toggles = 0;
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

// A document the stand-in reader hands out for a path.
struct TestDocument {
    std::string root = "sxmap"; // empty: a root that is not an element
    std::string readerMessages;
    bool valid = true;          // for sxmap roots: the map's verdict
    std::string mapMessages;
};

class TestServices final : public ProgramServices {
public:
    bool loadSettings(const Text& path, Text& messages) override;
    bool startFullScreen() const override { return settingStartFullScreen; }
    bool windowMenu() const override { return settingWindowMenu; }
    void seedRandom(uint32_t milliseconds) override;
    std::unique_ptr<XmlNode> readDocumentFile(const Text& path, Text& messages) override;
    std::unique_ptr<XmlNode> readDocumentText(const char* text, Text& messages) override;
    std::unique_ptr<LoadedMap> buildMap(XmlElement& root, Text& messages) override;
    std::unique_ptr<Canvas> createViewer(ToplevelWindow& owner, std::unique_ptr<LoadedMap>& map, bool windowed) override;
    bool reinitialiseViewer(Canvas& canvas, std::unique_ptr<LoadedMap>& map) override;
    void openManual() override { ++manualsOpened; }

    bool settingStartFullScreen = false;
    bool settingWindowMenu = true;
    bool settingsLoadOk = true;
    std::string settingsMessages;
    std::vector<std::string> settingsFilesRead;
    std::vector<uint32_t> seeds;
    // Documents by the path the reader is given; any other path cannot be read.
    std::map<std::string, TestDocument> documents;
    std::vector<std::string> pathsRead;
    std::vector<std::string> textsRead;
    bool viewerAvailable = true;
    bool reinitialiseOk = true;
    std::vector<std::string> reinitialisedWith;
    int manualsOpened = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Paths inside the install folder.
    std::string installPath(const std::string& relative = "") const;
    Text installText(const std::string& relative = "") const;
    // A file below the install folder (folders made as needed).
    void makeFile(const std::string& relative);
    // Sets the install folder as start-up would.
    void useInstallFolder();
    // Runs the message loop until the idle actions are used up (the fake then ends it).
    void runLoop();
    // The windows alive.
    std::vector<ToplevelWindow*> windows() const { return ToplevelWindow::all(); }
    TestCanvas* canvasOf(ToplevelWindow* w) const { return static_cast<TestCanvas*>(w->canvas.get()); }
    // Message boxes seen so far, as "title|text".
    std::vector<std::string> boxTexts() const;

    std::filesystem::path root;
    std::filesystem::path savedDirectory;
    FakePlatform fake;
    TestServices services_;
};
