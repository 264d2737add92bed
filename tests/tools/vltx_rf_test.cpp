// The archive tool vltx-rf, run as a program: adding, listing and extracting
// members, its messages and exit codes, and that the user's files stay whole.
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using namespace testing_support;

namespace {

struct ToolRun {
    int status;       // exit code
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs vltx-rf with the arguments (a shell word list) in the working directory.
ToolRun Tool(const std::string& args)
{
    std::string command = std::string(VLTX_RF) + " " + args + " >tool.out 2>tool.err";
    int status = std::system(command.c_str());
    ToolRun run = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("tool.out"), ReadFile("tool.err")};
    std::filesystem::remove("tool.out");
    std::filesystem::remove("tool.err");
    return run;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(size_t n)
{
    std::mt19937 random(3);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string Entry(const std::string& name, const std::string& content)
{
    return "%VLTX%" + name + "%VLTX%" + content;
}

class VltxRf : public testing::Test {
protected:
    std::string binary = RandomBytes(3000);

    void SetUp() override
    {
        std::filesystem::create_directory("gfx");
        WriteFile("a.txt", "hello");
        WriteFile("gfx/b.bin", binary);
        WriteFile("e.bin", "");
    }
};

}  // namespace

TEST_F(VltxRf, AddsListsAndExtractsMembers)
{
    ToolRun add = Tool("add --new p.rf a.txt gfx/b.bin e.bin");
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(add.out + add.err, "") << "the engine's log stays off the terminal";
    EXPECT_EQ(ReadFile("p.rf"), Entry("a.txt", "hello") + Entry("gfx/b.bin", binary) + Entry("e.bin", ""));

    ToolRun list = Tool("list p.rf");
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "           5  a.txt\n        3000  gfx/b.bin\n           0  e.bin\n");

    ToolRun extract = Tool("extract p.rf gfx/b.bin");
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_TRUE(ReadFile("b.bin") == binary) << "written under the member's file name";

    EXPECT_EQ(Tool("extract p.rf e.bin empty.out").status, 0);
    EXPECT_TRUE(std::filesystem::exists("empty.out"));
    EXPECT_EQ(ReadFile("empty.out"), "");

    ToolRun toOutput = Tool("extract p.rf a.txt -");
    EXPECT_EQ(toOutput.status, 0);
    EXPECT_EQ(toOutput.out, "hello") << "only the member's bytes, no log lines";
}

TEST_F(VltxRf, AddAppendsAndNewStartsAfresh)
{
    ASSERT_EQ(Tool("add p.rf a.txt").status, 0);
    ASSERT_EQ(Tool("add p.rf e.bin").status, 0);
    EXPECT_EQ(ReadFile("p.rf"), Entry("a.txt", "hello") + Entry("e.bin", ""));

    ToolRun again = Tool("add p.rf a.txt");
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.err.find("already holds a.txt; the first one is read"), std::string::npos);

    ASSERT_EQ(Tool("add p.rf --new e.bin").status, 0);
    EXPECT_EQ(ReadFile("p.rf"), Entry("e.bin", ""));
}

// Every failure names its cause, exits with 1 (2 for wrong usage) and leaves the
// archive and the user's files as they were.
TEST_F(VltxRf, FailuresExplainThemselvesAndTouchNothing)
{
    ASSERT_EQ(Tool("add --new p.rf a.txt").status, 0);
    std::string archive = ReadFile("p.rf");
    struct Case {
        const char* args;
        int status;
        const char* message;
    } cases[] = {
        {"list missing.rf", 1, "missing.rf: no such file"},
        {"list a.txt", 1, "a.txt: not an RF archive"},
        {"extract missing.rf a.txt", 1, "missing.rf: no such file"},
        {"extract p.rf b.bin", 1, "p.rf holds no member b.bin"},
        {"extract p.rf a.txt p.rf", 1, "p.rf: is the archive itself; not overwriting it"},
        {"add p.rf missing", 1, "missing: no such file"},
        {"add p.rf gfx", 1, "gfx: not a regular file"},
        {"add p.rf p.rf", 1, "p.rf: is the archive itself"},
        {"add p.rf 'a%VLTX'", 1, "its name holds the magic"},
        {"add a.txt e.bin", 1, "a.txt: exists and is not an RF archive; not touching it"},
        {"add --new a.txt e.bin", 1, "a.txt: exists and is not an RF archive"},
        {"", 2, "no command given"},
        {"pack p.rf", 2, "unknown command: pack"},
        {"add p.rf", 2, "add needs an archive and at least one file"},
        {"list", 2, "list needs exactly one archive"},
        {"extract p.rf", 2, "extract needs an archive"},
        {"extract p.rf gfx/", 2, "give OUT"},
    };
    WriteFile("a%VLTX", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadFile("p.rf"), archive);
        EXPECT_EQ(ReadFile("a.txt"), "hello");
    }
}

// The list walks entries, but extract gives what the engine's reader finds: where
// the two part (the format's limit), the tool says so.
TEST_F(VltxRf, ExtractWarnsWhereTheReaderFindsAHeaderEarlier)
{
    WriteFile("y.rf", Entry("a", "b") + Entry("b", "x"));
    EXPECT_EQ(Tool("list y.rf").out, "           1  a\n           1  b\n");
    ToolRun extract = Tool("extract y.rf b");
    EXPECT_EQ(extract.status, 0);
    EXPECT_NE(extract.err.find("warning: the reader finds b's header earlier in y.rf"), std::string::npos);
    EXPECT_EQ(ReadFile("b"), "b%VLTX%x");
}

TEST_F(VltxRf, HelpDocumentsTheFormatAndItsLimit)
{
    ToolRun help = Tool("help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Limit: content that contains a whole entry header would be read as the start of\n"
                            "another entry."),
              std::string::npos);
    EXPECT_NE(help.out.find("vltx-rf extract ARCHIVE MEMBER [OUT]"), std::string::npos);
}
