/*
 * Checks how the manual is found and handed to a browser, using real files in a temporary folder
 * while message boxes and process starts are only recorded. Each test creates a ManualFixture,
 * arranges its folders, passes hooks() to openManual or findInPath and then compares the recorded
 * messages and starts. The hooks write back into the fixture, so it has to outlive every use of
 * them. Its destructor removes the folder again.
 */
#include "shell/Manual.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const Missing = "Konnte das Manual nicht finden:\n\n";
const char* const NoBrowser = "Konnte den Browser nicht aufrufen...\nDas Manual befindet sich aber hier:\n\n";

void touch(const fs::path& p)
{
    // An output stream does not create folders, so without this step the file would silently not
    // be made.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// An install folder and a folder with a handler in a fresh temporary directory; the hooks record
// messages and process starts.
struct ManualFixture {
    fs::path root;
    std::string searchPath;
    bool startSucceeds = true;
    std::vector<std::string> messages;
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
    };
    std::vector<Start> starts;

    ManualFixture()
    {
        std::string pattern = (fs::temp_directory_path() / "astrava-manual-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so afterwards pattern holds the
        // real path and can serve as root. A new folder for each fixture keeps the tests from
        // seeing each other's files.
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        root = pattern;
        fs::create_directories(root / "install");
        touch(root / "bin" / "xdg-open");
        fs::create_directories(root / "other");
        // The empty folder comes first, so finding xdg-open in bin takes a search that goes on
        // after a miss.
        searchPath = (root / "other").string() + ":" + (root / "bin").string();
    }
    ~ManualFixture() { fs::remove_all(root); }

    Text installDir() const { return (root / "install").string().c_str(); }
    std::string manual(const char* relative = "Docs/Manual.html") const
    {
        return (root / "install").string() + "/" + relative;
    }

    // The lambdas capture this and the search path points into the fixture's own string, so change
    // searchPath before this call, not after it. Without a path the hook is null, which stands for
    // an unset PATH variable.
    ManualHooks hooks(bool withPath = true)
    {
        ManualHooks h;
        h.showMessage = [this](const Text& m) { messages.emplace_back(m.c_str()); };
        h.startProcess = [this](const Text& program, const std::vector<Text>& arguments) {
            Start s{program.c_str(), {}};
            for (const Text& a : arguments)
                s.arguments.emplace_back(a.c_str());
            starts.push_back(s);
            return startSucceeds;
        };
        h.searchPath = withPath ? searchPath.c_str() : nullptr;
        return h;
    }
};

TEST(Manual, MissingManualIsReported)
{
    ManualFixture f;
    openManual(f.installDir(), f.hooks());
    EXPECT_EQ(f.messages, (std::vector<std::string>{Missing + f.manual()}));
    EXPECT_TRUE(f.starts.empty());
}

TEST(Manual, OpenedThroughTheUrlHandler)
{
    ManualFixture f;
    touch(f.root / "install" / "Docs" / "Manual.html");
    openManual(f.installDir(), f.hooks());
    EXPECT_TRUE(f.messages.empty());
    ASSERT_EQ(f.starts.size(), 1u);
    EXPECT_EQ(f.starts[0].program, (f.root / "bin" / "xdg-open").string());
    // The argument list begins with the program's own name, as argv[0] does. The manual's path is
    // the second entry.
    EXPECT_EQ(f.starts[0].arguments, (std::vector<std::string>{"xdg-open", f.manual()}));
}

TEST(Manual, FolderAndFileInOtherLetterCase)
{
    ManualFixture f;
    touch(f.root / "install" / "docs" / "manual.HTML");
    openManual(f.installDir(), f.hooks());
    EXPECT_TRUE(f.messages.empty());
    ASSERT_EQ(f.starts.size(), 1u);
    // The path handed over uses the spelling found on disk, not the usual Docs/Manual.html, which
    // would not exist on a file system that distinguishes case.
    EXPECT_EQ(f.starts[0].arguments.at(1), f.manual("docs/manual.HTML"));
}

TEST(Manual, BrowserThatDoesNotStart)
{
    // All three cases end with the box that tells where the manual is. Only the unset PATH puts an
    // internal error before it, and only the first case gets as far as starting a process.
    struct Case {
        const char* name;
        bool withPath;
        bool handlerInstalled;
        bool startSucceeds;
        bool internalError;
        size_t starts;
    } const cases[] = {
        {"start fails", true, true, false, false, 1},
        {"no handler on the path", true, false, true, false, 0},
        {"no PATH variable", false, true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualFixture f;
        touch(f.root / "install" / "Docs" / "Manual.html");
        if (!c.handlerInstalled)
            fs::remove(f.root / "bin" / "xdg-open");
        f.startSucceeds = c.startSucceeds;
        openManual(f.installDir(), f.hooks(c.withPath));
        std::vector<std::string> expected;
        if (c.internalError)
            expected.push_back("Interner Fehler");
        expected.push_back(NoBrowser + f.manual());
        EXPECT_EQ(f.messages, expected);
        EXPECT_EQ(f.starts.size(), c.starts);
    }
}

TEST(Manual, FindInPath)
{
    ManualFixture f;
    // A directory of that name is no program; the first regular file wins.
    fs::create_directories(f.root / "other" / "tool");
    touch(f.root / "bin" / "tool");
    touch(f.root / "later" / "tool");
    // The entries are a folder that does not exist, an empty one, "other" where tool is a
    // directory, then bin and later with real files. The search must skip the first three and stop
    // at bin without reaching later.
    std::string path = (f.root / "missing").string() + "::" + (f.root / "other").string() + ":" +
                       (f.root / "bin").string() + ":" + (f.root / "later").string();
    ManualHooks h = f.hooks();
    h.searchPath = path.c_str();
    Text result;
    ASSERT_TRUE(findInPath("tool", result, h));
    EXPECT_STREQ(result.c_str(), (f.root / "bin" / "tool").string().c_str());
    EXPECT_FALSE(findInPath("nothing-of-that-name", result, h));
    // An empty path just finds nothing and reports no message. A null path, tried below, counts as
    // an internal error and is reported.
    h.searchPath = "";
    EXPECT_FALSE(findInPath("nothing-of-that-name", result, h));
    EXPECT_TRUE(f.messages.empty());
    h.searchPath = nullptr;
    EXPECT_FALSE(findInPath("tool", result, h));
    EXPECT_EQ(f.messages, (std::vector<std::string>{"Interner Fehler"}));
}

} // namespace
