#include "shell/ShellFixture.h"

#include "platform/Cp1252.h"
#include "shell/MessageLoop.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<TestCanvas*> TestCanvas::live;
int TestCanvas::destroyed = 0;
bool TestCanvas::failDeviceCreation = false;

namespace {

intptr_t canvasProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* self = static_cast<WindowObject*>(platform().userData(window));
    if (self == nullptr)
        return platform().defaultProcedure(window, message, wParam, lParam);
    return self->handleMessage(window, message, wParam, lParam);
}

} // namespace

WindowClass& TestCanvas::windowClass()
{
    static WindowClass cls("Test Canvas Class", canvasProcedure, "", WS_CHILD);
    return cls;
}

TestCanvas::TestCanvas(ToplevelWindow& ownerWindow, std::unique_ptr<LoadedMap> shownMap, bool isWindowed)
    : owner(ownerWindow), map(std::move(shownMap)), windowed_(isWindowed)
{
    const ClientSize size = platform().clientSize(owner.window);
    window_ = windowClass().create(this, owner.window, 0, 0, size.width, size.height);
    live.push_back(this);
}

TestCanvas::~TestCanvas()
{
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ++destroyed;
    windowClass().remove(this);
    if (platform().windowExists(window_)) {
        platform().setUserData(window_, nullptr);
        platform().destroyWindow(window_);
    }
}

bool TestCanvas::createDevice()
{
    return !failDeviceCreation;
}

bool TestCanvas::toggleFullScreen()
{
    ++toggles;
    windowed_ = !windowed_;
    platform().setFullScreen(owner.window, !windowed_);
    owner.windowed = windowed_;
    return true;
}

void TestCanvas::titleText(Text& text)
{
    if (auto* m = dynamic_cast<TestMap*>(map.get()))
        text.append(m->name);
}

intptr_t TestCanvas::handleMessage(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    childMessages.push_back(message);
    return platform().defaultProcedure(w, message, wParam, lParam);
}

bool TestServices::loadSettings(const Text& path, Text& messages)
{
    settingsFilesRead.push_back(path.c_str());
    messages.append(settingsMessages.c_str());
    return settingsLoadOk;
}

void TestServices::seedRandom(uint32_t milliseconds)
{
    seeds.push_back(milliseconds);
    ProgramServices::seedRandom(milliseconds);
}

std::unique_ptr<XmlNode> TestServices::readDocumentFile(const Text& path, Text& messages)
{
    pathsRead.push_back(path.c_str());
    auto it = documents.find(path.c_str());
    if (it == documents.end()) {
        messages.append("cannot open\n");
        return nullptr;
    }
    messages.append(it->second.readerMessages.c_str());
    if (it->second.root.empty())
        return std::make_unique<XmlText>("just text");
    auto root = std::make_unique<XmlElement>(it->second.root.c_str(), 1);
    root->addAttribute("name", path);
    root->addAttribute("valid", it->second.valid ? "1" : "0");
    root->addAttribute("mapMessages", it->second.mapMessages.c_str());
    return root;
}

std::unique_ptr<XmlNode> TestServices::readDocumentText(const char* text, Text&)
{
    textsRead.push_back(text);
    auto root = std::make_unique<XmlElement>("sxmap", 1);
    root->addAttribute("name", "keine Karte geladen");
    root->addAttribute("valid", "1");
    return root;
}

std::unique_ptr<LoadedMap> TestServices::buildMap(XmlElement& root, Text& messages)
{
    messages.append(root.attribute("mapMessages"));
    return std::make_unique<TestMap>(root.attribute("name"), root.attribute("valid") == "1");
}

std::unique_ptr<Canvas> TestServices::createViewer(ToplevelWindow& owner, std::unique_ptr<LoadedMap>& map, bool windowed)
{
    if (!viewerAvailable)
        return nullptr;
    return std::make_unique<TestCanvas>(owner, std::move(map), windowed);
}

bool TestServices::reinitialiseViewer(Canvas& canvas, std::unique_ptr<LoadedMap>& map)
{
    auto& view = static_cast<TestCanvas&>(canvas);
    reinitialisedWith.push_back(static_cast<TestMap&>(*map).name.c_str());
    if (!reinitialiseOk)
        return false;
    view.map = std::move(map);
    return true;
}

void ShellTest::SetUp()
{
    setServices(&services_);
    TestCanvas::live.clear();
    TestCanvas::destroyed = 0;
    TestCanvas::failDeviceCreation = false;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("astrava_shell_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(root);
    for (const char* folder : {"Install/Maps", "Install/Audio", "Install/Pix", "Elsewhere"})
        fs::create_directories(root / folder);
    makeFile("astrava");
    savedDirectory = fs::current_path();
}

void ShellTest::TearDown()
{
    ToplevelWindow::windowClass().shutdown();
    TestCanvas::windowClass().shutdown();
    setServices(nullptr);
    fs::current_path(savedDirectory);
    fs::remove_all(root);
}

std::string ShellTest::installPath(const std::string& relative) const
{
    return relative.empty() ? (root / "Install").string() : (root / "Install" / relative).string();
}

Text ShellTest::installText(const std::string& relative) const
{
    return Text(installPath(relative).c_str());
}

void ShellTest::makeFile(const std::string& relative)
{
    const fs::path p = root / "Install" / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

void ShellTest::useInstallFolder()
{
    services_.setInstallDir(installText());
    fs::current_path(installPath());
}

void ShellTest::runLoop()
{
    runMessageLoop();
}

std::vector<std::string> ShellTest::boxTexts() const
{
    std::vector<std::string> texts;
    for (const RecordedMessageBox& b : fake.messageBoxes)
        texts.push_back(std::string(b.title.c_str()) + "|" + b.text.c_str());
    return texts;
}
