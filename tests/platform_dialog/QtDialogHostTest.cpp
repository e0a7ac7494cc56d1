// The Qt dialog built from the launcher's resource, operated in-process on the offscreen
// platform: layout, lists, texts, and how buttons, Escape, the close box and focus changes are
// reported.

#include "platform/dialog/ListEntries.h"
#include "platform/dialog/QtDialogHost.h"
#include "resources/DialogResource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records what the dialog reports, and runs the test's steps once the dialog is open.
class Recorder final : public DialogEvents {
public:
    explicit Recorder(QtDialogHost& host) : host_(host) {}
    // Runs inside initDialog, for steps that work on the controls through the host and the dialog
    // handle.
    std::function<void(DialogHandle)> onInit;
    // Runs later from the event loop and is given the Qt dialog itself, to press, read and close
    // it as a user would.
    std::function<void(QDialog&)> whileOpen;
    std::vector<std::string> seen;
    // When false, commands are recorded but the dialog is left open, until the closing step of the
    // timer ends it with 99.
    bool endOnCommand = true;

    void initDialog(DialogHandle dialog) override
    {
        handle = dialog;
        seen.push_back("init");
        if (onInit)
            onInit(dialog);
        // A zero timer fires once the event loop runs, by when the dialog is the active modal
        // widget. Capturing this is possible because runModal does not return before the dialog
        // has ended, so the recorder outlives it.
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (whileOpen)
                whileOpen(*dialog);
            // Keeps runModal from waiting for ever. If a command has already ended the dialog, the
            // first result stands; 99 is no command id here, so it shows that no command ended it.
            host_.endDialog(handle, 99); // whatever the steps left open
        });
    }
    void command(DialogHandle dialog, int id) override
    {
        seen.push_back("command " + std::to_string(id));
        // The command id becomes the result of runModal, which lets a test see which button ended
        // the dialog.
        if (endOnCommand)
            host_.endDialog(dialog, id);
    }
    void focusLost(DialogHandle, int controlId) override { seen.push_back("focus lost " + std::to_string(controlId)); }

    DialogHandle handle = 0;

private:
    QtDialogHost& host_;
};

class QtDialog : public ::testing::Test {
protected:
    // A process can have one QApplication at a time, so the suite shares it. The platform has to
    // be chosen before it is constructed, because the constructor reads the variable.
    static void SetUpTestSuite()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QApplication keeps references to argc and argv, which must stay valid as
        // long as it exists.
        static int argc = 1;
        static char name[] = "test_platform_dialog";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }

    // Returns the first child of the type or, for push buttons, the first with the given caption,
    // and null if there is none. The constexpr test keeps text() from being compiled for types
    // without it, such as QComboBox.
    template <typename T>
    static T* child(QDialog& dialog, const char* text = nullptr)
    {
        for (T* w : dialog.findChildren<T*>()) {
            if (text == nullptr)
                return w;
            if constexpr (std::is_same_v<T, QPushButton>) {
                if (w->text() == QString::fromLatin1(text))
                    return w;
            }
        }
        return nullptr;
    }

    QtDialogHost host;
    static QApplication* app;
};

QApplication* QtDialog::app = nullptr;

} // namespace

TEST_F(QtDialog, ButtonsEscapeAndTheCloseBoxAreCommandsAndOnlyEndDialogCloses)
{
    // One way to leave the dialog, with the id that is expected both as the command and as the
    // result.
    struct Case {
        const char* what;
        std::function<void(QDialog&)> act;
        int result;
    };
    const Case cases[] = {
        {"OK", [](QDialog& d) { child<QPushButton>(d, "OK")->click(); }, 1},
        {"Abbrechen", [](QDialog& d) { child<QPushButton>(d, "Abbrechen")->click(); }, 2},
        {"Escape", [](QDialog& d) {
             // Sent straight to the dialog and handled before sendEvent returns, so the case does
             // not depend on which control has the focus.
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &escape);
         }, 2},
        {"Enter presses the default button", [](QDialog& d) {
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&d, &enter);
         }, 1},
        {"close box", [](QDialog& d) { d.close(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder events(host);
        events.whileOpen = c.act;
        EXPECT_EQ(host.runModal(dialogResource(SaverDialogResource), events), c.result);
        // Stops here if no command arrived, because the next line reads the second entry; the
        // first is "init".
        ASSERT_GE(events.seen.size(), 2u);
        EXPECT_EQ(events.seen[1], "command " + std::to_string(c.result));
    }

    // Told, but not ended: the dialog stays open.
    Recorder events(host);
    events.endOnCommand = false;
    bool stillOpen = false;
    events.whileOpen = [&](QDialog& d) {
        d.close();
        child<QPushButton>(d, "OK")->click();
        // Has to be asked within the steps, since the timer ends the dialog right after them.
        stillOpen = d.isVisible();
    };
    EXPECT_EQ(host.runModal(dialogResource(SaverDialogResource), events), 99);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"init", "command 2", "command 1"}));
}

TEST_F(QtDialog, ControlsAreLaidOutFromTheResourceInDialogUnits)
{
    Recorder events(host);
    // Filled while the dialog is open and compared after runModal has returned.
    QRect ok, cancel, list, path;
    QSize size;
    bool pathEnabled = true;
    events.whileOpen = [&](QDialog& d) {
        size = d.size();
        ok = child<QPushButton>(d, "OK")->geometry();
        cancel = child<QPushButton>(d, "Abbrechen")->geometry();
        list = child<QComboBox>(d)->geometry();
        path = child<QLineEdit>(d)->geometry();
        pathEnabled = child<QLineEdit>(d)->isEnabled();
        EXPECT_TRUE(child<QPushButton>(d, "OK")->isDefault());
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("AstravaSaver \xC2\xA9 Velmar"));
    };
    host.runModal(dialogResource(SaverDialogResource), events);
    // 322 x 68 units; OK at (265, 7) 50 x 14, Abbrechen 17 units below it.
    const double ux = size.width() / 322.0, uy = size.height() / 68.0;
    // The pixels per unit depend on the font, so they are taken from the actual dialog size. In a
    // dialog 644 pixels wide a unit is 2 pixels and OK has to start at 530; the tolerance of 1.5
    // allows for rounding.
    EXPECT_NEAR(ok.x(), 265 * ux, 1.5);
    EXPECT_NEAR(ok.y(), 7 * uy, 1.5);
    EXPECT_NEAR(ok.width(), 50 * ux, 1.5);
    EXPECT_NEAR(cancel.y() - ok.y(), 17 * uy, 1.5);
    EXPECT_NEAR(list.x(), 66 * ux, 1.5);
    EXPECT_NEAR(path.y(), 20 * uy, 1.5);
    EXPECT_LT(list.bottom(), size.height()); // the closed list fits in the dialog
    EXPECT_FALSE(pathEnabled);               // display only
}

TEST_F(QtDialog, ListsSortAndSelectByExactNameTextsComeBack)
{
    Recorder events(host);
    std::vector<std::string> order;
    std::string chosen, chosenAfterMiss, path, cut;
    // The entries go in unsorted, in Windows-1252: the C4 given here is read back from Qt below as
    // the UTF-8 pair C3 84.
    events.onInit = [&](DialogHandle d) {
        for (const char* entry : {"<random>", "b.sxmap", "A.sxmap", "a.sxmap", "\xC4gypten.sxmap"})
            host.addListEntry(d, SaverMapChoiceControl, entry);
        EXPECT_TRUE(host.controlText(d, SaverMapChoiceControl, 255).isEmpty()); // nothing selected yet
        EXPECT_TRUE(host.selectListEntry(d, SaverMapChoiceControl, "a.sxmap"));
        chosen = host.controlText(d, SaverMapChoiceControl, 255).c_str();
        // Differs from an existing entry in case alone and still has to fail; the selection made
        // before must survive the miss.
        EXPECT_FALSE(host.selectListEntry(d, SaverMapChoiceControl, "B.sxmap")); // no prefix, no case folding
        chosenAfterMiss = host.controlText(d, SaverMapChoiceControl, 255).c_str();
        host.setControlText(d, SaverInstallPathControl, "/home/j\xFCrgen/Astrava");
        path = host.controlText(d, SaverInstallPathControl, 255).c_str();
        // The last argument limits the length: 5 characters of "/home/..." leave "/home".
        cut = host.controlText(d, SaverInstallPathControl, 5).c_str();
    };
    events.whileOpen = [&](QDialog& d) {
        QComboBox* combo = child<QComboBox>(d);
        for (int i = 0; i < combo->count(); ++i)
            order.push_back(combo->itemText(i).toStdString());
    };
    host.runModal(dialogResource(SaverDialogResource), events);
    // The sign comes before the letters. "A.sxmap" and "a.sxmap" rank the same and stay as they
    // were added, and the umlaut is ordered like a plain A, so it comes before b instead of last.
    EXPECT_EQ(order, (std::vector<std::string>{"<random>", "A.sxmap", "a.sxmap", "\xC3\x84gypten.sxmap", "b.sxmap"}));
    EXPECT_EQ(chosen, "a.sxmap");
    EXPECT_EQ(chosenAfterMiss, "a.sxmap");
    EXPECT_EQ(path, "/home/j\xFCrgen/Astrava");
    EXPECT_EQ(cut, "/home");
}

TEST_F(QtDialog, AControlLosingTheFocusIsReported)
{
    Recorder events(host);
    events.whileOpen = [&](QDialog& d) {
        // Focus changes are delivered only in an active window, so it is activated first.
        d.activateWindow();
        QComboBox* combo = child<QComboBox>(d);
        combo->setFocus();
        // Lets the combo box really receive the focus before it is taken away again; otherwise
        // there might be no loss to report.
        QApplication::processEvents();
        child<QPushButton>(d, "OK")->setFocus();
        QApplication::processEvents();
    };
    host.runModal(dialogResource(SaverDialogResource), events);
    // 1001 is the id of the list control. The entry is searched for, not compared with the whole
    // list, because closing the dialog may report other focus changes.
    EXPECT_NE(std::find(events.seen.begin(), events.seen.end(), "focus lost 1001"), events.seen.end())
        << ::testing::PrintToString(events.seen);
}

TEST(ListEntries, SortedListsUseDictionaryOrderAndKeepEqualsInTheirOrder)
{
    // The flag chooses between a sorted list and one that keeps the order of adding.
    ListEntries sorted(true);
    for (const char* e : {"Zeta", "alpha", "Beta", "beta", "\xD6sel"})
        sorted.add(e);
    std::vector<std::string> seen;
    for (const Text& t : sorted.entries())
        seen.push_back(t.c_str());
    // "Beta" and "beta" count as equal for sorting and keep the order in which they came; the O
    // with umlaut is placed like an O, before Z.
    EXPECT_EQ(seen, (std::vector<std::string>{"alpha", "Beta", "beta", "\xD6sel", "Zeta"}));
    // Sorting ignores case but the search does not: "beta" is found at 2, past "Beta" at 1, and
    // "BETA" is not found at all.
    EXPECT_EQ(sorted.findExact("beta"), 2);
    EXPECT_EQ(sorted.findExact("BETA"), -1);

    ListEntries plain(false);
    // add returns the index at which the entry now stands; without sorting that is the end of the
    // list.
    EXPECT_EQ(plain.add("b"), 0);
    EXPECT_EQ(plain.add("a"), 1);
}
