// SPDX-License-Identifier: Zlib
// The archive tool vltx-rf, run as a program: adding, listing and extracting
// members, its messages and exit codes, and that the user's files stay whole.
#include "test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

using namespace testing_support;

namespace {

struct ToolRun {
    int status;       // exit code
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs vltx-rf with the arguments (a shell word list) in the working directory,
// after the shell commands of setUp (in a subshell of its own).
ToolRun Tool(const std::string& args, const std::string& setUp = "")
{
    std::string command = "(" + setUp + (setUp.empty() ? "" : "; ") + "exec " + VLTX_RF + " " + args +
                          ") >tool.out 2>tool.err";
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

// The names of the files and folders in the working directory.
std::set<std::string> FileNames()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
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
        {"add p.rf 'a%VLTX'", 1, "its name cannot be stored"},
        {"add nodir/x.rf a.txt", 1, "cannot write the archive: No such file or directory"},
        // One add is all or nothing, whether the tool or SaveToRF finds the fault.
        {"add p.rf e.bin missing", 1, "missing: no such file; nothing was stored"},
        {"add --new p.rf e.bin missing", 1, "missing: no such file; nothing was stored"},
        {"add p.rf e.bin 'a%VLTX'", 1, "the archive is as it was"},
        {"add p.rf e.bin --new 'a%VLTX'", 1, "the archive is as it was"},
        {"extract p.rf a.txt a.txt", 1, "a.txt: exists; give --force to replace it"},
        {"extract --force p.rf a.txt gfx", 1, "gfx: not a regular file; not writing to it"},
        {"extract --force p.rf a.txt /dev/null", 1, "/dev/null: not a regular file"},
        {"add --bogus p.rf a.txt", 2, "unknown option: --bogus"},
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
    EXPECT_EQ(FileNames(), (std::set<std::string>{"a%VLTX", "a.txt", "e.bin", "gfx", "p.rf"})) << "left behind";
}

// Past a file-size limit every write fails whole: an add leaves the archive as it was,
// appended to or started afresh (or made: then it is gone again), an extract leaves
// no output; nothing is left beside them, and the exit code is 1.
TEST_F(VltxRf, WritesPastTheFileSizeLimitLeaveEverythingAsItWas)
{
    WriteFile("big.bin", RandomBytes(200000));
    ASSERT_EQ(Tool("add --new big.rf big.bin").status, 0);
    ASSERT_EQ(Tool("add --new p.rf a.txt").status, 0);
    const std::string archive = ReadFile("p.rf");
    const std::set<std::string> files = FileNames();
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"add p.rf big.bin", "could not store big.bin in p.rf: writing failed: File too large; nothing was stored"},
        {"add p.rf e.bin big.bin", "could not store big.bin in p.rf: writing failed: File too large"},
        {"add --new p.rf e.bin big.bin", "could not store big.bin in p.rf: writing failed: File too large"},
        {"add new.rf big.bin", "could not store big.bin in new.rf: writing failed: File too large"},
        {"extract big.rf big.bin out.bin", "out.bin: could not be written; it is as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun run = Tool(c.args, "ulimit -f 100");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile("p.rf"), archive);
        EXPECT_EQ(FileNames(), files);
    }
}

// Control characters in names are escaped, so that every member is one line.
TEST_F(VltxRf, ListShowsEveryNameOnOneLine)
{
    WriteFile("c.rf", Entry("two\nlines", "x") + Entry("tab\tand\\", "") + Entry("esc\x1b\x7f", ""));
    ToolRun list = Tool("list c.rf");
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "           1  two\\nlines\n           0  tab\\tand\\\\\n           0  esc\\x1b\\x7f\n");
}

// One add of many files stores every one, in order, appending or afresh (the time it
// takes grows with their number alone: bench/archive_bench).
TEST_F(VltxRf, AddStoresManyFilesInOrder)
{
    const int kFiles = 1500;
    std::filesystem::create_directory("many");
    std::string expected;
    for (int i = 0; i < kFiles; ++i) {
        std::string name = "many/" + std::to_string(10000 + i);
        WriteFile(name, name);
        expected += "          10  " + name + "\n";
    }
    for (const char* add : {"add --new m.rf many/*", "add m.rf many/*"}) {
        SCOPED_TRACE(add);
        ToolRun run = Tool(add);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Tool("extract m.rf many/11499 -").out, "many/11499");
    }
    EXPECT_EQ(Tool("list m.rf").out, expected + expected);
}

TEST_F(VltxRf, DoubleDashEndsTheOptions)
{
    WriteFile("-n", "dash");
    ASSERT_EQ(Tool("add p.rf -- -n").status, 0);
    EXPECT_EQ(ReadFile("p.rf"), Entry("-n", "dash"));
    EXPECT_EQ(Tool("extract p.rf -- -n -").out, "dash");
}

// A write that fails part-way (here past the file-size limit, which the tool meets
// with an error, not killed by SIGXFSZ) leaves the output as it was, also a symbolic
// link; with --force a whole write replaces the link itself, and the file it names, in
// another folder, stays as it was. Without --force even a dangling link is kept.
TEST_F(VltxRf, ExtractReplacesAnOutputOnlyWhenWholeAndForced)
{
    ASSERT_EQ(Tool("add --new p.rf gfx/b.bin").status, 0);
    std::filesystem::create_directory("out");
    std::filesystem::create_directory("elsewhere");
    WriteFile("out/notes", "notes");
    WriteFile("elsewhere/notes", "notes");
    std::filesystem::create_symlink("../elsewhere/notes", "out/link");
    std::filesystem::create_symlink("nowhere", "out/dangling");
    for (const char* target : {"out/notes", "out/link"}) {
        SCOPED_TRACE(target);
        ToolRun cut = Tool(std::string("extract --force p.rf gfx/b.bin ") + target, "ulimit -f 2");
        EXPECT_EQ(cut.status, 1);
        EXPECT_NE(cut.err.find("could not be written; it is as it was"), std::string::npos) << cut.err;
        EXPECT_EQ(ReadFile("out/notes"), "notes");
        EXPECT_TRUE(std::filesystem::is_symlink("out/link"));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("out"), {}), 3) << "no temporary file left";
    ToolRun unforced = Tool("extract p.rf gfx/b.bin out/dangling");
    EXPECT_NE(unforced.err.find("out/dangling: exists; give --force to replace it"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink("out/dangling"));

    for (const char* link : {"out/link", "out/dangling"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(Tool(std::string("extract --force p.rf gfx/b.bin ") + link).status, 0);
        EXPECT_FALSE(std::filesystem::is_symlink(link)) << "the link itself is replaced";
        EXPECT_TRUE(ReadFile(link) == binary);
    }
    EXPECT_EQ(ReadFile("elsewhere/notes"), "notes") << "the link's target is untouched";
    EXPECT_FALSE(std::filesystem::exists("out/nowhere"));
}

// The bytes a process has written so far, to any file; -1 once it is gone.
long long BytesWritten(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return -1;
}

// Runs vltx-rf add p.rf big.bin, stops it once it has written at least reach bytes,
// then sends it signalNumber. Returns what it had written when it stood still; -1 when
// it ended on its own first.
long long InterruptedAdd(int signalNumber, long long reach)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl(VLTX_RF, VLTX_RF, "add", "p.rf", "big.bin", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (BytesWritten(pid) < reach) {
        if (waitpid(pid, &status, WNOHANG) == pid) return -1;
    }
    kill(pid, SIGSTOP);
    if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return -1;
    const long long written = BytesWritten(pid);
    kill(pid, signalNumber);
    kill(pid, SIGCONT);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "ended by its signal";
    return written;
}

// An add interrupted anywhere, by a signal it can catch or a kill, leaves the archive's
// bytes exactly as they were (once the new entry is all written it may have been
// completed); one it can catch leaves no file behind, a kill a hidden one beside it.
TEST_F(VltxRf, AnInterruptedAddLeavesTheArchiveAsItWas)
{
    const long long kBig = 40 << 20;
    WriteFile("big.bin", std::string(static_cast<size_t>(kBig), '\0'));
    ASSERT_EQ(Tool("add --new p.rf a.txt gfx/b.bin").status, 0);
    const std::string archive = ReadFile("p.rf");
    const std::string listed = Tool("list p.rf").out;
    const std::string completed = archive + Entry("big.bin", ReadFile("big.bin"));
    const std::set<std::string> files = FileNames();
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        // At the start, a few megabytes in, half way, the whole entry written: on a
        // loaded machine the add may get further, even to its end, before it stands
        // still, but not every time.
        int stoppedMidway = 0;
        for (long long reach : {0LL, 3LL << 20, kBig / 2, kBig}) {
            SCOPED_TRACE(std::string(strsignal(signalNumber)) + " at " + std::to_string(reach));
            const long long written = InterruptedAdd(signalNumber, reach);
            SCOPED_TRACE("stopped at " + std::to_string(written));
            // Once the entry is all written, the archive may have been completed.
            const bool entryWritten = written < 0 || written >= kBig;
            stoppedMidway += !entryWritten;
            const std::string now = ReadFile("p.rf");
            if (!entryWritten || now != completed) {
                EXPECT_TRUE(now == archive) << "the archive is changed: " << now.size() << " bytes";
                EXPECT_EQ(Tool("list p.rf").out, listed);
            }
            WriteFile("p.rf", archive);
            for (const std::string& name : FileNames()) {
                if (files.count(name)) continue;
                EXPECT_TRUE(signalNumber == SIGKILL) << name << " left behind";
                EXPECT_EQ(name.rfind(".p.rf.", 0), 0u) << name << " left behind";
                std::filesystem::remove(name);
            }
        }
        EXPECT_GT(stoppedMidway, 0) << strsignal(signalNumber) << " never stopped the add before its entry was written";
    }
    ASSERT_EQ(Tool("add p.rf big.bin").status, 0);
    EXPECT_TRUE(ReadFile("p.rf") == completed);
    EXPECT_EQ(Tool("list p.rf").out, listed + "    41943040  big.bin\n");
}

// With no lengths stored, an archive whose last member ends inside what may be an
// entry header may have been cut short there: list and extract of that member say so.
TEST_F(VltxRf, AnArchiveThatMayBeCutShortIsReported)
{
    struct Case {
        const char* what;
        std::string archive;
        int status;
    } cases[] = {
        {"whole", Entry("a", "hello") + Entry("b", "xyz"), 0},
        {"ending in an empty member", Entry("a", "hello") + Entry("b", ""), 0},
        {"cut inside a header's name", Entry("a", "hello") + "%VLTX%b", 1},
        {"cut inside a header's closing magic", Entry("a", "hello") + "%VLTX%b%VL", 1},
        {"whole, but its last member ends in the magic and text", Entry("a", "x 10%VLTX% off\n"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("c.rf", c.archive);
        ToolRun list = Tool("list c.rf");
        EXPECT_EQ(list.status, c.status);
        EXPECT_NE(list.out.find("  a\n"), std::string::npos) << "the entries are listed all the same";
        ToolRun extract = Tool("extract --force c.rf a");
        EXPECT_EQ(extract.status, c.status);
        if (c.status != 0) {
            EXPECT_NE(list.err.find("c.rf: ends inside what may be an entry header"), std::string::npos);
            EXPECT_NE(extract.err.find("not extracting it"), std::string::npos) << extract.err;
        }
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
    EXPECT_NE(help.out.find("vltx-rf extract [--force] ARCHIVE MEMBER [OUT]"), std::string::npos);
    EXPECT_NE(help.out.find("an existing OUT is replaced only with --force"), std::string::npos);
}
