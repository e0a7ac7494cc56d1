#include "CheckRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

TEST(CheckXml, PrintsMessagesThenTree)
{
    struct Case {
        const char* file;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {"xml/tree.xml", 0,
         "=== tree\n"
         "<sxmap>@3 name=\"Gr\xC3\xBC\xC3\x9F" "e\" note=\"a\\\\b \\x80\\x01\"\n"
         "  <system>@4 name=\"Sol\"\n"
         "  <label>@5\n"
         "    \"\xC2\xAB" "Hier\xC2\xBB & \\\"dort\\\"\"\n"
         "  \"\\n\"\n"},
        // A failed read: the message without a line break of its own gets one at the end.
        {"xml/mismatch.xml", 1, "Zeile 3: Tag <b> (Zeile 2) beendet mit </a>\n"},
        // The root slot holds an empty text: messages, then the tree on a line of its own.
        {"xml/instruction.xml", 1, "Zeile 2: Warnung, Instruktion <?style?> ignoriert\n=== tree\n\"\"\n"},
        {"xml/notxml.xml", 1, "keine g\xC3\xBCltige XML-Datei\n"},
    };
    for (const Case& c : cases)
        expectCheck("xml " + fixture(c.file), c.exitCode, c.output);
}

TEST(CheckXml, UsageAndUnreadableFiles)
{
    expectCheck("xml /nonexistent/datei.sxmap", 2,
                "Datei kann nicht ge\xC3\xB6" "ffnet werden: /nonexistent/datei.sxmap\n");

    EXPECT_EQ(runCheck("xml").exitCode, 2);
    EXPECT_EQ(runCheck("").exitCode, 2);
    CheckRun unknown = runCheck("frobnicate");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.output.rfind("Unbekannter Befehl: frobnicate\n", 0), 0u);
}

namespace {

// Runs the checker's xml verb on `file` in a child whose address space is limited to `limitBytes`,
// with stdout into a pipe (or /dev/null), and hands the output to `consume` piece by piece without
// keeping it. The exit code, or -1 when the child did not exit normally.
int runXmlLimited(const std::string& file, rlim_t limitBytes, bool discard,
                  const std::function<void(const char*, size_t)>& consume)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const std::string checker = std::string(ASTRAVA_BUILD_DIR) + "/astrava-check";
    pid_t child = fork();
    if (child == 0) {
        rlimit limit{limitBytes, limitBytes};
        setrlimit(RLIMIT_AS, &limit);
        int out = discard ? open("/dev/null", O_WRONLY) : fds[1];
        dup2(out, STDOUT_FILENO);
        close(fds[0]);
        execl(checker.c_str(), checker.c_str(), "xml", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::vector<char> buffer(1 << 20);
    ssize_t n;
    while ((n = read(fds[0], buffer.data(), buffer.size())) > 0)
        consume(buffer.data(), static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string writeNested(const std::string& name, int depth)
{
    std::string path = testing::TempDir() + name;
    std::string text = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    text += "\n";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

} // namespace

// The tree of a deeply nested document is written as it is walked: with 20 000 levels the output
// alone is some 400 MB, more than the child may allocate, and every line still has its full
// indentation; 100 000 levels (10 GB of output, sent to /dev/null here) pass under the same limit.
TEST(CheckXml, DeepTreeStreamsUnderMemoryLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    constexpr rlim_t limit = rlim_t{256} << 20;
    constexpr int depth = 20000;
    const std::string file = writeNested("deep20000.xml", depth);

    // Each line is checked as it arrives: "=== tree", then line i is 2*i blanks and "<a>@2".
    const std::string head = "=== tree\n";
    size_t total = 0;
    size_t lineIndex = 0; // lines after the heading
    size_t column = 0;
    size_t badLines = 0;
    std::string headSeen;
    const std::string tail = "<a>@2";
    auto consume = [&](const char* bytes, size_t length) {
        for (size_t i = 0; i < length; ++i, ++total) {
            const char c = bytes[i];
            if (total < head.size()) {
                headSeen += c;
                continue;
            }
            const size_t indent = 2 * lineIndex;
            if (c == '\n') {
                if (column != indent + tail.size())
                    ++badLines;
                ++lineIndex;
                column = 0;
                continue;
            }
            const char expected = column < indent ? ' ' : column - indent < tail.size() ? tail[column - indent] : '\0';
            if (c != expected)
                ++badLines;
            ++column;
        }
    };
    EXPECT_EQ(runXmlLimited(file, limit, false, consume), 0);
    EXPECT_EQ(headSeen, head);
    EXPECT_EQ(lineIndex, static_cast<size_t>(depth));
    EXPECT_EQ(column, 0u);
    EXPECT_EQ(badLines, 0u);
    const size_t expectedTotal = head.size() + depth * (tail.size() + 1) + size_t{depth} * (depth - 1);
    EXPECT_EQ(total, expectedTotal);

    const std::string deeper = writeNested("deep100000.xml", 100000);
    EXPECT_EQ(runXmlLimited(deeper, limit, true, [](const char*, size_t) {}), 0);
}
