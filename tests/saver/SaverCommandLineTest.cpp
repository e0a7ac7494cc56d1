// The standard screen-saver arguments.

#include "saver/SaverCommandLine.h"
#include "resources/DialogResource.h"
#include "saver/SaverFixture.h"

#include <cstdint>

TEST(SaverCommandLine, TheFirstDecidingOptionPicksTheAction)
{
    using A = SaverCommand::Action;
    struct Case {
        std::vector<Text> tokens;
        A action;
        uint64_t parent;
    };
    const Case cases[] = {
        {{}, A::Configure, 0},
        {{"/c"}, A::Configure, 0},
        {{"/c:1234"}, A::Configure, 0}, // the number after the colon is not used
        {{"-c"}, A::Configure, 0},
        {{"/C"}, A::Configure, 0},
        {{"/p", "5678"}, A::Preview, 5678},
        {{"-P", "5678"}, A::Preview, 5678},
        {{"/preview", "12abc"}, A::Preview, 12},  // digits up to the first other character
        {{"/p", "  +42"}, A::Preview, 42},        // leading blanks and a sign
        {{"/p", "abc"}, A::Preview, 0},           // no digits: the whole screen
        {{"/p", "-5"}, A::Preview, UINT64_MAX},   // names no window
        {{"/p", "99999999999999999999"}, A::Preview, 0x100000000u}, // beyond every window id
        {{"/p"}, A::Configure, 0},                // no number: as if there were no option
        {{"/s"}, A::Run, 0},
        {{"/S"}, A::Run, 0},
        {{"-s"}, A::Run, 0},
        {{"/sx"}, A::Run, 0},                     // after '/' the rest of the token is ignored
        {{"-sx"}, A::Configure, 0},               // after '-' only two characters make an option
        {{"s"}, A::Configure, 0},
        {{"-sx", "s", "--s", "/"}, A::Configure, 0},
        {{"word", "/x", "-s"}, A::Run, 0},        // others are skipped
        {{"/s", "/c"}, A::Run, 0},                // the first decides
        {{"/c", "/s"}, A::Configure, 0},
        {{"/p", "7", "/s"}, A::Preview, 7},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const Text& t : c.tokens)
            line += std::string(t.c_str()) + " ";
        SCOPED_TRACE(line);
        const SaverCommand command = readSaverCommandLine(c.tokens);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.previewParent, c.parent);
    }
}

TEST_F(SaverTest, EachActionReachesItsService)
{
    makeInstallFolder({"Sol.sxmap"});
    EXPECT_EQ(run({"/p", "5678"}), 0);
    EXPECT_TRUE(preview.created);
    EXPECT_EQ(preview.parent, 5678u);
    EXPECT_TRUE(dialogs.shownDialogs.empty());
    EXPECT_TRUE(processes.runs.empty());

    EXPECT_EQ(run({"/c:99"}), 0);
    EXPECT_EQ(dialogs.shownDialogs, std::vector<const DialogResource*>{dialogResource(SaverDialogResource)});
    EXPECT_TRUE(processes.runs.empty());

    EXPECT_EQ(run({"-s"}), 0);
    EXPECT_EQ(processes.runs.size(), 1u);
    EXPECT_EQ(dialogs.shownDialogs.size(), 1u);
    EXPECT_TRUE(fake.messageBoxes.empty());
}
