// SPDX-License-Identifier: Zlib
// RF archives: the entry layout on disk, reading members back byte for byte, the
// reader's log, refusals that protect the user's files, and walking the entries.
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

using namespace testing_support;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

const std::string kMagic = "%VLTX%";

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Random bytes, every value from 0 to 255 likely.
std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string Entry(const std::string& name, const std::string& content)
{
    return kMagic + name + kMagic + content;
}

// The member's bytes as LoadFromRF delivers them; "<null>" when it gives none.
std::string Load(const std::string& name, const std::string& archive, int* count = nullptr)
{
    int n = 0;
    char* bytes = LoadFromRF(name, archive, n);
    if (count) *count = n;
    if (!bytes) return "<null>";
    std::string result(bytes, n);
    EXPECT_EQ(bytes[n], '\0') << "the buffer ends in a terminator";
    delete[] bytes;
    return result;
}

// Every test holds an Engine, so the reader's log lines go to "Log.txt".
class Archive : public ::testing::Test {
protected:
    Engine engine;

    // The log written since the Engine's version line.
    std::string ScanLog() { return ReadLog().substr(Veltrix_VERSION.size() + 2); }
};

TEST_F(Archive, StoresOneEntryAsMagicNameMagicContent)
{
    std::string image = RandomBytes(100, 1);
    WriteFile("a.png", image);
    ASSERT_TRUE(SaveToRF("a.png", "a.rf", true));
    std::string archive = ReadFile("a.rf");
    EXPECT_EQ(archive.size(), 117u);
    EXPECT_EQ(archive, Entry("a.png", image));

    int count = 0;
    EXPECT_EQ(Load("a.png", "a.rf", &count), image);
    EXPECT_EQ(count, 100);
}

TEST_F(Archive, AppendsBehindTheLastEntryOrStartsAfresh)
{
    WriteFile("a", "first");
    WriteFile("b", "second");
    ASSERT_TRUE(SaveToRF("a", "x.rf", false)) << "appending makes a missing archive";
    ASSERT_TRUE(SaveToRF("b", "x.rf", false));
    EXPECT_EQ(ReadFile("x.rf"), Entry("a", "first") + Entry("b", "second"));

    ASSERT_TRUE(SaveToRF("b", "x.rf", true));
    EXPECT_EQ(ReadFile("x.rf"), Entry("b", "second"));
}

TEST_F(Archive, MemberNamesArePathsExactlyAsStored)
{
    fs::create_directory("gfx");
    WriteFile("gfx/a.png", "inner");
    WriteFile("a.png", "outer");
    ASSERT_TRUE(SaveToRF("gfx/a.png", "x.rf", true));
    ASSERT_TRUE(SaveToRF("a.png", "x.rf", false));
    ASSERT_TRUE(SaveToRF("gfx/a.png", "x.rf", false)) << "a duplicate name is stored";

    EXPECT_EQ(Load("gfx/a.png", "x.rf"), "inner");
    EXPECT_EQ(Load("a.png", "x.rf"), "outer");
    EXPECT_EQ(Load("A.png", "x.rf"), "<null>") << "names are case-sensitive";
    EXPECT_EQ(Load("./a.png", "x.rf"), "<null>");
}

TEST_F(Archive, DuplicateNamesGiveTheFirstEntry)
{
    WriteFile("a", "old");
    ASSERT_TRUE(SaveToRF("a", "x.rf", true));
    WriteFile("a", "new and longer");
    ASSERT_TRUE(SaveToRF("a", "x.rf", false));
    EXPECT_EQ(Load("a", "x.rf"), "old");
}

// The reader logs every comparison of its search for the whole entry header. Here
// the member sits directly behind an empty member, where the closing magic of the
// empty one first looks like the start of the header sought: the byte that breaks
// that match is compared again and the header is found.
TEST_F(Archive, ScanLogFollowsTheSearchAndFindsTheMemberBehindAnEmptyOne)
{
    WriteFile("x.rf", Entry("e", "") + Entry("b", "B"));
    EXPECT_EQ(Load("b", "x.rf"), "B");

    std::string magic = "JEDEN JEST: 37\nJEDEN JEST: 86\nJEDEN JEST: 76\nJEDEN JEST: 84\n"
                        "JEDEN JEST: 88\nJEDEN JEST: 37\n";
    std::string expected = "NAZWA: %VLTX%b%VLTX%\n" + magic +
                           "LIPA: 101 != 98\nLIPA: 101 != 86\nLIPA: 101 != 37\n" + magic +
                           "LIPA: 37 != 98\nLIPA: 37 != 86\n" + magic +
                           "JEDEN JEST: 98\n" + magic +
                           "CZY\xAF" "BY KONIEC? :o\n"
                           "Size: 1 TEST: 13\n";
    EXPECT_EQ(ScanLog(), expected);
}

// The scan's log as a printf per comparison writes it: the search for the whole
// header, where a byte that breaks a partial match is compared again at the longest
// part of the header that still matches (found here by trying every length).
std::string PrintfScanLog(const std::string& archive, const std::string& name)
{
    auto line = [](const char* format, int a, int b = 0) {
        char text[64];
        std::snprintf(text, sizeof text, format, a, b);
        return std::string(text);
    };
    auto fallBack = [](const std::string& matched) {
        for (size_t n = matched.size() - 1; n > 0; --n)
            if (matched.compare(matched.size() - n, n, matched, 0, n) == 0) return n;
        return size_t(0);
    };
    std::string p = kMagic + name + kMagic;
    std::string log = "NAZWA: " + p + "\n";
    size_t k = 0;
    for (char c : archive) {
        for (;;) {
            if (c == p[k]) {
                log += line("JEDEN JEST: %d\n", static_cast<signed char>(c));
                ++k;
                break;
            }
            log += line("LIPA: %d != %d\n", static_cast<signed char>(c), static_cast<signed char>(p[k]));
            if (k == 0) break;
            k = fallBack(p.substr(0, k));
        }
        if (k == p.size()) return log + "CZY\xAF" "BY KONIEC? :o\n";
    }
    return log + line("LIPA: %d != %d\n", -1, static_cast<signed char>(p[k]));
}

// The scan writes its lines in large blocks: byte for byte what a printf per line
// writes, over more than a block of log and a read block of archive.
TEST_F(Archive, ScanLogIsWhatAPrintfPerComparisonWrites)
{
    std::string content = RandomBytes(70000, 9) + "%VLTX%b%VLT" + RandomBytes(100, 10);
    std::string archive = Entry("a.png", content) + Entry("b", "B");
    WriteFile("x.rf", archive);
    struct Case {
        const char* name;
        const char* sizeLine;
    } cases[] = {{"b", "Size: 1 TEST: 13\n"}, {"missing", "Size: 0 TEST: 0\n"}};
    std::string expected;
    for (const Case& c : cases) {
        Load(c.name, "x.rf");
        expected += PrintfScanLog(archive, c.name) + c.sizeLine;
    }
    std::string log = ScanLog();
    EXPECT_GT(log.size(), 1u << 20);
    EXPECT_TRUE(log == expected) << "the logs part at byte "
                                 << std::mismatch(log.begin(), log.end(), expected.begin(), expected.end()).first -
                                        log.begin();
}

TEST_F(Archive, EmptyArchiveLogsTheEndOfFileAsAMismatch)
{
    WriteFile("x.rf", "");
    int count = -7;
    EXPECT_EQ(LoadFromRF("a", "x.rf", count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ScanLog(), "NAZWA: %VLTX%a%VLTX%\nLIPA: -1 != 37\nSize: 0 TEST: 0\n");
}

TEST_F(Archive, MissingArchiveIsReportedAndLeavesTheCountAlone)
{
    int count = -7;
    EXPECT_EQ(LoadFromRF("a", "missing.rf", count), nullptr);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(ScanLog(), "Nie ma takiego RF pliku!\n");
}

TEST_F(Archive, BytesAreLoggedAsSignedValues)
{
    WriteFile("x.rf", Entry("a", "\x89PNG") + Entry("b", "B"));
    EXPECT_EQ(Load("b", "x.rf"), "B");
    EXPECT_NE(ScanLog().find("\nLIPA: -119 != 37\n"), std::string::npos);
}

TEST_F(Archive, MemberNotFoundGivesNullAndCountZero)
{
    WriteFile("x.rf", Entry("a", "content"));
    int count = -7;
    EXPECT_EQ(LoadFromRF("b", "x.rf", count), nullptr);
    EXPECT_EQ(count, 0);
    std::string log = ScanLog();
    EXPECT_EQ(log.find("CZY"), std::string::npos);
    EXPECT_NE(log.find("LIPA: -1 != 37\nSize: 0 TEST: 0\n"), std::string::npos);
}

// Members of many sizes and awkward contents, each stored in front of another
// member, read back byte for byte; the entry walk agrees on every size.
TEST_F(Archive, MembersRoundTripByteForByte)
{
    const size_t chunk = 64 * 1024;  // the reader's block size: headers may straddle it
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"random binary", RandomBytes(1000, 2)},
        {"part of the magic at the end", "abc%VLTX"},
        {"part of the magic at the start", "VLTX%abc"},
        {"the whole magic at the end", "abc%VLTX%"},
        {"the magic then a NUL", "ab%VLTX%name\0rest%VLTX%"s},
        {"the magic then a name too long for a path", "%VLTX%" + std::string(5000, 'n') + kMagic},
        {"just short of a block", RandomBytes(chunk - 3, 3)},
        {"the next header's name across the block edge", RandomBytes(chunk - 8, 8)},
        {"a block", RandomBytes(chunk, 4)},
        {"just over a block", RandomBytes(chunk + 3, 5)},
        {"a candidate header across the block edge",
         std::string(chunk - 8, 'a') + "%VLTX%" + std::string(40, 'n') + '\0' + "end"},
        {"several blocks", RandomBytes(3 * chunk + 11, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("member", c.content);
        WriteFile("next", "after");
        ASSERT_TRUE(SaveToRF("member", "x.rf", true));
        ASSERT_TRUE(SaveToRF("next", "x.rf", false));
        EXPECT_EQ(ReadFile("x.rf"), Entry("member", c.content) + Entry("next", "after"));

        int count = -1;
        std::string back = Load("member", "x.rf", &count);
        EXPECT_EQ(count, static_cast<int>(c.content.size()));
        if (!c.content.empty()) {
            EXPECT_TRUE(back == c.content) << "the member's bytes differ";
        }
        EXPECT_EQ(Load("next", "x.rf"), "after");

        std::vector<RFEntry> entries;
        ASSERT_TRUE(ListRF("x.rf", entries));
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, "member");
        EXPECT_EQ(entries[0].size, static_cast<long long>(c.content.size()));
        EXPECT_EQ(entries[1].name, "next");
        EXPECT_EQ(entries[1].size, 5);
    }
}

// The format stores no lengths: content holding a whole entry header is read as
// the start of another entry. This pins the rule down.
TEST_F(Archive, ContentHoldingAWholeHeaderReadsAsAnotherEntry)
{
    WriteFile("x.rf", Entry("a", "before" + Entry("inner", "rest")));
    EXPECT_EQ(Load("a", "x.rf"), "before");
    EXPECT_EQ(Load("inner", "x.rf"), "rest");

    // The magics around a member count too: a member whose bytes are just a later
    // member's name makes, with them, the first place that member's header appears.
    WriteFile("y.rf", Entry("a", "b") + Entry("b", "x"));
    EXPECT_EQ(Load("a", "y.rf"), "b");
    EXPECT_EQ(Load("b", "y.rf"), "b%VLTX%x");
}

TEST_F(Archive, ListWalksEveryEntry)
{
    WriteFile("x.rf", Entry("gfx/a.png", "12345") + Entry("e", "") + Entry("e", "") +
                          Entry("last", "xyz"));
    std::vector<RFEntry> entries;
    ASSERT_TRUE(ListRF("x.rf", entries));
    ASSERT_EQ(entries.size(), 4u);
    std::vector<std::pair<std::string, long long>> seen;
    for (const RFEntry& e : entries) seen.emplace_back(e.name, e.size);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, long long>>{
                        {"gfx/a.png", 5}, {"e", 0}, {"e", 0}, {"last", 3}}));

    WriteFile("empty.rf", "");
    EXPECT_TRUE(ListRF("empty.rf", entries));
    EXPECT_TRUE(entries.empty());

    WriteFile("not.rf", "PNG" + Entry("a", "b"));
    EXPECT_FALSE(ListRF("not.rf", entries)) << "an archive begins with an entry header";
    WriteFile("cut.rf", kMagic + "name-without-end");
    EXPECT_FALSE(ListRF("cut.rf", entries));
    EXPECT_FALSE(ListRF("missing.rf", entries));
}

//----------------------------------------------------------------------------------
// Refusals: the user's files are never lost or truncated
//----------------------------------------------------------------------------------

TEST_F(Archive, RefusesSourcesItCannotStoreAndLeavesTheArchiveAlone)
{
    std::string archive = Entry("old", "kept");
    fs::create_directory("dir");
    for (const char* name : {"a%VLTX%b", "VLTX%a", "a%VLTX"}) WriteFile(name, "x");
    // Larger than an int can count; sparse, so it costs no disk.
    {
        std::ofstream("huge");
    }
    fs::resize_file("huge", 1ull << 31);

    struct Case {
        const char* source;
        const char* why;
    } cases[] = {
        {"missing", "no such file"},
        {"dir", "a directory"},
        {"", "no name"},
        {"a%VLTX%b", "a name holding the magic"},
        {"VLTX%a", "a name whose start makes a magic with the header's"},
        {"a%VLTX", "a name whose end makes a magic with the header's"},
        {"huge", "too large to count"},
    };
    for (const Case& c : cases) {
        for (bool create : {true, false}) {
            SCOPED_TRACE(std::string(c.why) + (create ? ", new" : ", append"));
            WriteFile("x.rf", archive);
            EXPECT_FALSE(SaveToRF(c.source, "x.rf", create));
            EXPECT_EQ(ReadFile("x.rf"), archive);
            EXPECT_FALSE(SaveToRF(c.source, "new.rf", create));
            EXPECT_FALSE(fs::exists("new.rf"));
        }
    }
}

TEST_F(Archive, RefusesToStoreAFileIntoItself)
{
    fs::create_directory("d");
    WriteFile("d/a.rf", Entry("old", "kept"));
    fs::create_symlink("d/a.rf", "link.rf");
    fs::create_hard_link("d/a.rf", "hard.rf");
    for (const char* archive : {"d/a.rf", "./d/a.rf", "d/../d/a.rf", "link.rf", "hard.rf"}) {
        for (bool create : {true, false}) {
            SCOPED_TRACE(std::string(archive) + (create ? ", new" : ", append"));
            EXPECT_FALSE(SaveToRF("d/a.rf", archive, create));
            EXPECT_EQ(ReadFile("d/a.rf"), Entry("old", "kept"));
        }
    }
}

TEST_F(Archive, RefusesAnArchivePathThatIsNoRegularFile)
{
    WriteFile("a", "x");
    fs::create_directory("dir.rf");
    EXPECT_FALSE(SaveToRF("a", "dir.rf", true));
    EXPECT_FALSE(SaveToRF("a", "dir.rf", false));
    EXPECT_FALSE(SaveToRF("a", "/dev/null", true));
    EXPECT_TRUE(fs::is_directory("dir.rf"));
    EXPECT_FALSE(SaveToRF("a", "no-such-dir/x.rf", true));
}

// An entry with which the archive would no longer give every member back byte for
// byte is refused, the reason logged, and the archive left as it was.
TEST_F(Archive, RefusesAnEntryThatWouldCorruptTheArchive)
{
    struct Case {
        const char* what;
        std::string archive;  // "" for none: the entry starts a new archive
        std::string name, content;
    } cases[] = {
        {"content holding a whole entry header", "", "n", "a" + Entry("inner", "b")},
        {"the member before ends in the magic and text", Entry("p.txt", "x 10%VLTX% off\n"), "f", "img"},
        {"the member before is just the new member's name", Entry("a", "b"), "b", "x"},
        {"the member before is just a later member's name", Entry("a", "c") + Entry("b", "x"), "c", "y"},
        {"an archive cut short inside a header", Entry("a", "1") + kMagic + "na", "f", "img"},
        {"a file that is no RF archive", "PNG", "f", "img"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.name, c.content);
        if (!c.archive.empty()) WriteFile("x.rf", c.archive);
        EXPECT_FALSE(SaveToRF(c.name, "x.rf", c.archive.empty()));
        EXPECT_EQ(ReadFile("x.rf"), c.archive);
        EXPECT_TRUE(Contains(ReadLog(), "Error storing " + c.name + " in RF x.rf: ")) << ReadLog();
        fs::remove("x.rf");
    }
}

// An append walks again only the end of the archive that its bytes can change, and
// reuses the walk of the last append while the archive stays as that append left it.
// A header far back that the new member's name matches, and a change someone else
// made in between, are found all the same.
TEST_F(Archive, AppendsAreCheckedAgainstTheWholeArchiveAsItIsNow)
{
    const std::string far = RandomBytes(10000, 5);  // longer than any header reaches
    const std::string hidesC = Entry("a", "c") + Entry("b", far);
    WriteFile("x.rf", hidesC);
    for (const char* name : {"c", "d"}) WriteFile(name, name);
    ASSERT_TRUE(SaveToRF("d", "x.rf", false));
    EXPECT_FALSE(SaveToRF("c", "x.rf", false)) << "a's content and the magics round it read as c's header";
    EXPECT_TRUE(Contains(ReadLog(), "Error storing c in RF x.rf: the reader would find the header of c")) << ReadLog();
    EXPECT_EQ(ReadFile("x.rf"), hidesC + Entry("d", "d"));

    // Someone else cuts the archive short inside a header.
    std::ofstream("x.rf", std::ios::binary | std::ios::app) << kMagic + "na";
    EXPECT_FALSE(SaveToRF("d", "x.rf", false));
    EXPECT_EQ(ReadFile("x.rf"), hidesC + Entry("d", "d") + kMagic + "na");
}

// Writes fail once a file would grow past the process's file-size limit (this test
// runs in a process of its own).
class ArchiveWriteFailure : public Archive {
protected:
    void SetUp() override
    {
        std::signal(SIGXFSZ, SIG_IGN);
        WriteFile("big", RandomBytes(20000, 7));
        WriteFile("small", "x");
        WriteFile("x.rf", Entry("old", "kept"));
        rlimit limit = {10000, RLIM_INFINITY};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // The files in the working directory besides the test's own.
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ArchiveWriteFailure, NewArchiveIsNotLeftBehindAndAnOldOneSurvives)
{
    EXPECT_FALSE(SaveToRF("big", "new.rf", true));
    EXPECT_FALSE(SaveToRF("big", "x.rf", true));
    EXPECT_EQ(ReadFile("x.rf"), Entry("old", "kept"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"Log.txt", "big", "small", "x.rf"}));
    EXPECT_TRUE(SaveToRF("small", "x.rf", true)) << "a write within the limit succeeds";
    EXPECT_EQ(ReadFile("x.rf"), Entry("small", "x"));
}

TEST_F(ArchiveWriteFailure, FailedAppendCutsTheArchiveBackToItsEntries)
{
    EXPECT_FALSE(SaveToRF("big", "x.rf", false));
    EXPECT_EQ(ReadFile("x.rf"), Entry("old", "kept"));
    EXPECT_FALSE(SaveToRF("big", "new.rf", false));
    EXPECT_FALSE(fs::exists("new.rf"));
}

// A member larger than the memory the process may have gives no bytes and a log line,
// not an exception (this test runs in a process of its own).
TEST_F(Archive, AMemberLargerThanTheMemoryLeftIsAFailureNotAnException)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under a limit of address space";
#endif
    WriteFile("huge.rf", Entry("huge", ""));
    fs::resize_file("huge.rf", 600u << 20);  // a sparse file: no disk space taken
    rlimit limit = {400u << 20, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    int count = 5;
    EXPECT_EQ(LoadFromRF("huge", "huge.rf", count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Contains(ReadLog(), "Error reading huge from RF huge.rf: out of memory!")) << ReadLog();
}

TEST_F(Archive, RewritingAnArchiveKeepsItsLinkAndPermissions)
{
    WriteFile("real.rf", Entry("old", "x"));
    fs::permissions("real.rf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.rf", "link.rf");
    WriteFile("a", "new");
    ASSERT_TRUE(SaveToRF("a", "link.rf", true));
    EXPECT_TRUE(fs::is_symlink("link.rf"));
    EXPECT_EQ(ReadFile("real.rf"), Entry("a", "new"));
    EXPECT_EQ(fs::status("real.rf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
