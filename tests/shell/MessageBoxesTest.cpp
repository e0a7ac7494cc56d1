// The common message boxes.

#include "foundation/InstallDir.h"
#include "shell/MessageBoxes.h"
#include "shell/ShellFixture.h"

#include <string>

namespace {

// n lines "Zeile 1" ... "Zeile n".
Text lines(int n)
{
    Text t;
    for (int i = 1; i <= n; ++i) {
        // The line feed goes between lines, so n lines contain n - 1 of them. One at the end would
        // count as a further, empty line and change the paging.
        if (i > 1)
            t.append('\n');
        t.append(("Zeile " + std::to_string(i)).c_str());
    }
    return t;
}

Text lineRange(int first, int last)
{
    // Builds the text expected on one page. Both bounds are inclusive and start at 1, and the line
    // feeds at the page borders are left out.
    Text t;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            t.append('\n');
        t.append(("Zeile " + std::to_string(i)).c_str());
    }
    return t;
}

using MessageBoxes = ShellTest;

} // namespace

TEST_F(MessageBoxes, ShowMessageIsOwnedByTheActiveWindowOrNone)
{
    showMessage("Hallo", MB_ICONERROR);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_EQ(fake.messageBoxes[0].owner, 0u);
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Meldung");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONERROR);

    useInstallFolder();
    ToplevelWindow* w = ToplevelWindow::open(services, false, false, EmptyText);
    // The window opened above has no view, and a window without one does not own these boxes.
    w->fullScreenWithoutDocument(); // a view makes the window the active one
    ASSERT_EQ(ToplevelWindow::activeWindow(), w);
    showMessage("Hallo", MB_ICONWARNING);
    EXPECT_EQ(fake.messageBoxes.back().owner, w->window);
}

TEST_F(MessageBoxes, LongTextsArePagedSixteenLinesAtMost)
{
    struct Page {
        int first, last;
        uint32_t type;
    };
    // The page count is the number of lines divided by 16, rounded up, and the page length is the
    // lines divided by that count, again rounded up. So 17 lines give 2 pages of 9 and 8, and 33
    // lines give 3 pages of 11, not 16, 16 and 1. Cancel ends the paging; with no answers listed
    // it runs to the last page.
    struct Case {
        int lines;
        std::vector<int> answers;
        std::vector<Page> pages;
    } cases[] = {
        {1, {}, {{1, 1, MB_ICONWARNING}}},
        {16, {}, {{1, 16, MB_ICONWARNING}}},
        {17, {}, {{1, 9, MB_ICONWARNING | MB_OKCANCEL}, {10, 17, MB_ICONWARNING}}},
        {17, {IDCANCEL}, {{1, 9, MB_ICONWARNING | MB_OKCANCEL}}},
        {40, {}, {{1, 14, MB_ICONWARNING | MB_OKCANCEL}, {15, 28, MB_ICONWARNING | MB_OKCANCEL}, {29, 40, MB_ICONWARNING}}},
        {40, {IDOK, IDCANCEL}, {{1, 14, MB_ICONWARNING | MB_OKCANCEL}, {15, 28, MB_ICONWARNING | MB_OKCANCEL}}},
        {32, {}, {{1, 16, MB_ICONWARNING | MB_OKCANCEL}, {17, 32, MB_ICONWARNING}}},
        {33, {}, {{1, 11, MB_ICONWARNING | MB_OKCANCEL}, {12, 22, MB_ICONWARNING | MB_OKCANCEL}, {23, 33, MB_ICONWARNING}}},
    };
    const WindowHandle owner = 77;
    for (const Case& c : cases) {
        fake.messageBoxes.clear();
        // The answers are replaced for each case, so one left over from an earlier case cannot
        // cancel a later one.
        fake.messageBoxAnswers.assign(c.answers.begin(), c.answers.end());
        showPagedMessage(owner, lines(c.lines));
        ASSERT_EQ(fake.messageBoxes.size(), c.pages.size()) << c.lines << " lines";
        for (size_t i = 0; i < c.pages.size(); ++i) {
            const RecordedMessageBox& box = fake.messageBoxes[i];
            EXPECT_STREQ(box.text.c_str(), lineRange(c.pages[i].first, c.pages[i].last).c_str()) << c.lines << "/" << i;
            EXPECT_EQ(box.type, c.pages[i].type) << c.lines << "/" << i;
            EXPECT_STREQ(box.title.c_str(), "Astrava-Meldung");
            // Full pages belong to the given window; the rest goes through showMessage.
            EXPECT_EQ(box.owner, (box.type & MB_OKCANCEL) ? owner : 0u);
        }
    }
}

TEST_F(MessageBoxes, AFinalLineFeedCountsAsAnEmptyLine)
{
    // 16 lines and a line feed make 17 lines: a page of 9, then the rest with its line feed.
    Text t = lines(16);
    t.append('\n');
    showPagedMessage(0, t);
    ASSERT_EQ(fake.messageBoxes.size(), 2u);
    Text rest = lineRange(10, 16);
    rest.append('\n');
    EXPECT_STREQ(fake.messageBoxes[1].text.c_str(), rest.c_str());
}

TEST_F(MessageBoxes, InfoBoxAddsTheViewStatus)
{
    showInfoBox(5, nullptr, services);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Info");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_OK);
    EXPECT_EQ(fake.messageBoxes[0].owner, 5u);

    useInstallFolder();
    ToplevelWindow* w = ToplevelWindow::open(services, false, false, EmptyText);
    w->fullScreenWithoutDocument();
    ASSERT_TRUE(w->canvas);
    // The command goes through the window and ends in the same info box, this time with a view
    // whose status is appended.
    w->onCommand(40005);
    const std::string text = fake.messageBoxes.back().text.c_str();
    EXPECT_EQ(text.rfind("Astrava\t", 0), 0u) << text; // the machine first, then the view
    EXPECT_NE(text.find("Version:"), std::string::npos);
    const std::string status = "Bilder pro Sekunde:\t60,0\n";
    // Must hold before the next check, where the subtraction would wrap round for a shorter text.
    ASSERT_GE(text.size(), status.size());
    EXPECT_EQ(text.substr(text.size() - status.size()), status);
    EXPECT_EQ(fake.messageBoxes.back().owner, w->window);
}

TEST_F(MessageBoxes, FatalErrorClosesTheViewShowsTheTextAndEnds)
{
    // EXPECT_EXIT runs its statement in a child process, so boxes recorded there never reach this
    // one. The fake therefore prints them to stderr, which is matched against a regular
    // expression; hence the escaped brackets and bars.
    fake.echoMessageBoxes = true;
    EXPECT_EXIT(fatalError("Speichermangel"), ::testing::ExitedWithCode(0),
                "\\[message box\\] Astrava: Fataler Fehler \\| Speichermangel");
    EXPECT_EXIT(fatalError(), ::testing::ExitedWithCode(0), "Astrava: Fataler Fehler \\| interner Fehler");

    useInstallFolder();
    ToplevelWindow* w = ToplevelWindow::open(services, false, false, EmptyText);
    w->fullScreenWithoutDocument();
    ASSERT_EQ(ToplevelWindow::activeWindow(), w);
    // The handler prints for the same reason: its counts are taken in the child and can be seen
    // only through stderr.
    fake.onMessageBox = [this](const RecordedMessageBox& box) {
        // By the time the box shows, the full-screen view and its window are gone.
        std::fprintf(stderr, "owner=%u windows=%zu views=%zu\n", box.owner, fake.windows().size(), TestCanvas::live.size());
    };
    EXPECT_EXIT(fatalError("ouch!"), ::testing::ExitedWithCode(0), "owner=0 windows=0 views=0");
}
