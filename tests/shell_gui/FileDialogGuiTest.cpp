// The open-file dialog on the real desktop, as the window opens it for "Sternenkarte laden".

#include "config/Settings.h"
#include "foundation/InstallDir.h"
#include "platform/QtPlatform.h"
#include "shell/ShellServices.h"
#include "shell/ToplevelWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("astrava_dialog_" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* folder : {"Install/Maps", "Install/Audio", "Install/Pix", "Config"})
            fs::create_directories(root / folder);
        // One map, one file without an extension and one of another type: the first filter must
        // show just the map, the second all three.
        for (const char* file : {"astrava", "Maps/Sol.sxmap", "Maps/Liesmich", "Maps/Notizen.txt"})
            std::ofstream(root / "Install" / file) << "x";
        ::setenv("XDG_CONFIG_HOME", (root / "Config").c_str(), 1);
        saved = fs::current_path();
        fs::current_path(root / "Install");
        // The platform is made after the environment variable is set, so that settings go to the
        // test's own folder.
        desktop = std::make_unique<QtPlatform>(argc, argv);
        globalSettings() = Settings();
        InstallDir = (root / "Install").c_str();
    }

    void TearDown() override
    {
        // Windows are closed down while the platform they live on still exists.
        ToplevelWindow::windowClass().shutdown();
        desktop.reset();
        InstallDir.clear();
        // Leaves the install folder before it is deleted.
        fs::current_path(saved);
        fs::remove_all(root);
    }

    // The names the dialog lists in its folder view.
    static std::vector<std::string> listed(QFileDialog& dialog)
    {
        std::vector<std::string> names;
        // The view is found by the object name Qt gives it in its own dialog. If it is missing,
        // the result is empty, which the caller treats as not filled yet.
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        if (view == nullptr || view->model() == nullptr)
            return names;
        const QModelIndex folder = view->rootIndex();
        for (int i = 0; i < view->model()->rowCount(folder); ++i)
            names.push_back(view->model()->index(i, 0, folder).data().toString().toStdString());
        // Sorted, so that the comparison does not depend on the order in which the dialog shows
        // the files.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path saved;
    // QApplication refers to argc and argv for its whole life, so they are members and declared
    // before desktop.
    int argc = 1;
    char name[16] = "test_shell_gui";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QtPlatform> desktop;
    ShellServices services; // no viewer
};

} // namespace

TEST_F(FileDialog, ShowsTheFiltersAsWrittenAndAllFilesMeansEveryFile)
{
    ToplevelWindow* window = ToplevelWindow::open(services, false, false, EmptyText);
    ASSERT_NE(window, nullptr);
    bool seen = false;
    std::vector<std::string> filterTexts;
    std::vector<std::string> maps;
    std::vector<std::string> everything;
    int looks = 0;
    // The folder view fills in the background: look until it shows the maps, then switch to
    // the second filter and look until every file is there (or give up after a few seconds).
    std::function<void()> look = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // At most 100 looks, 50 ms apart, so about 5 seconds. Rejecting the dialog is what lets
        // the test go on; without a dialog the looking simply stops.
        if (dialog == nullptr || ++looks > 100) {
            if (dialog != nullptr)
                dialog->reject();
            return;
        }
        if (!seen) {
            seen = true;
            if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                for (int i = 0; i < combo->count(); ++i)
                    filterTexts.push_back(combo->itemText(i).toStdString());
            }
        }
        if (maps.empty()) {
            maps = listed(*dialog);
            // Switches the filter once the map has appeared. From then on maps is not empty, and
            // later looks take the other branch.
            if (!maps.empty() && dialog->nameFilters().size() > 1)
                dialog->selectNameFilter(dialog->nameFilters().at(1));
        } else {
            everything = listed(*dialog);
            // Right after the switch the view may still list just the one map, so fewer than three
            // names means look again.
            if (everything.size() >= 3) {
                dialog->reject();
                return;
            }
        }
        desktop->runLater(50, look);
    };
    // Must be scheduled before chooseAndOpenDocument, which does not return until the dialog is
    // closed. The lambda refers to local variables, which stay alive during that call.
    desktop->runLater(200, look);
    window->chooseAndOpenDocument();
    ASSERT_TRUE(seen);
    EXPECT_EQ(filterTexts, (std::vector<std::string>{"SX-Karten (*.sxmap)", "Alle Dateien (*.*)"}));
    EXPECT_EQ(maps, std::vector<std::string>{"Sol.sxmap"});
    EXPECT_EQ(everything, (std::vector<std::string>{"Liesmich", "Notizen.txt", "Sol.sxmap"}));
}
