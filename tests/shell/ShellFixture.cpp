#include "shell/ShellFixture.h"

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "shell/MessageLoop.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<TestCanvas*> TestCanvas::live;
int TestCanvas::destroyed = 0;
bool TestCanvas::failDeviceCreation = false;
bool TestCanvas::failReinitialise = false;

namespace {

intptr_t canvasProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* self = static_cast<WindowObject*>(platform().userData(window));
    // No object is attached to the window, for example after the destructor has cleared the user
    // data. Such messages get the default treatment.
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

TestCanvas::TestCanvas(ToplevelWindow& ownerWindow, std::unique_ptr<MapDocument> shownMap, bool isWindowed)
    : owner(ownerWindow), map(std::move(shownMap)), windowed_(isWindowed)
{
    // The view fills the client area of its owner, so the owner's window must already exist here.
    const ClientSize size = platform().clientSize(owner.window);
    window_ = windowClass().create(this, owner.window, 0, 0, size.width, size.height);
    live.push_back(this);
}

TestCanvas::~TestCanvas()
{
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ++destroyed;
    windowClass().remove(this);
    // The child window may already be gone, for instance together with its parent. If it still
    // exists, its user data is cleared first, so that messages sent during destruction do not
    // reach an object that is being destroyed.
    if (platform().windowExists(window_)) {
        platform().setUserData(window_, nullptr);
        platform().destroyWindow(window_);
    }
}

bool TestCanvas::toggleFullScreen()
{
    ++toggles;
    // The flag is flipped first and the platform gets its opposite: a windowed view becomes
    // windowed_ = false and asks for full screen = true. The owner's copy has to follow, or the
    // two would disagree about the mode.
    windowed_ = !windowed_;
    platform().setFullScreen(owner.window, !windowed_);
    owner.windowed = windowed_;
    return true;
}

bool TestCanvas::reinitialise(std::unique_ptr<MapDocument>& newMap)
{
    // Counts attempts, including failed ones. On failure neither map is touched: the view keeps
    // its old one and newMap stays with the caller.
    ++reinitialisations;
    if (failReinitialise)
        return false;
    map = std::move(newMap);
    return true;
}

intptr_t TestCanvas::handleMessage(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    childMessages.push_back(message);
    return platform().defaultProcedure(w, message, wParam, lParam);
}

void ShellTest::SetUp()
{
    globalSettings() = Settings();
    InstallDir.clear();
    // Forgets the pointers without deleting the canvases, which belong to their windows.
    TestCanvas::live.clear();
    TestCanvas::destroyed = 0;
    TestCanvas::failDeviceCreation = false;
    TestCanvas::failReinitialise = false;
    // The map comes in by reference and is moved only when a canvas is made. With null returned,
    // the caller still owns it.
    services.createViewer = [this](ToplevelWindow& owner, std::unique_ptr<MapDocument>& map,
                                         bool windowed) -> std::unique_ptr<Canvas> {
        if (!viewerAvailable)
            return nullptr;
        return std::make_unique<TestCanvas>(owner, std::move(map), windowed);
    };
    services.prepareBuiltinImages = [this] { ++imagesPrepared; };
    services.releaseInput = [this] { ++inputReleased; };
    services.openManual = [this] { ++manualsOpened; };

    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep test processes running in parallel out of each
    // other's folders. A process id can come round again, so leftovers under the same name are
    // deleted next.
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
    InstallDir.clear();
    globalSettings() = Settings();
    // Must come before the deletion. Otherwise the current directory would vanish and reading it
    // in the next SetUp would fail.
    fs::current_path(savedDirectory);
    fs::remove_all(root);
}

std::string ShellTest::installPath(const std::string& relative) const
{
    // Appending an empty path would leave a separator at the end, so the folder itself is handled
    // separately.
    return relative.empty() ? (root / "Install").string() : (root / "Install" / relative).string();
}

Text ShellTest::installText(const std::string& relative) const
{
    return Text(installPath(relative).c_str());
}

void ShellTest::makeFile(const std::string& relative, const std::string& content)
{
    const fs::path p = root / "Install" / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

void ShellTest::makeMap(const std::string& relative, const std::string& mapName)
{
    // The smallest map these tests load without a complaint: a name, a center, a radius and one
    // system with a position.
    makeFile(relative, "<?xml version=\"1.0\"?>\n<sxmap name=\"" + mapName +
                           "\" center=\"0,0,0\" radius=\"100\">\n<system name=\"A\" position=\"1,0,0\"/>\n</sxmap>\n");
}

void ShellTest::useInstallFolder()
{
    // Both are set together, so that names resolved through InstallDir and names relative to the
    // current directory lead to the same folder.
    InstallDir = installText();
    fs::current_path(installPath());
}

void ShellTest::runLoop()
{
    runMessageLoop();
}

std::vector<std::string> ShellTest::boxTexts() const
{
    // Joins title and text with a bar, so that one string comparison covers both.
    std::vector<std::string> texts;
    for (const RecordedMessageBox& b : fake.messageBoxes)
        texts.push_back(std::string(b.title.c_str()) + "|" + b.text.c_str());
    return texts;
}
