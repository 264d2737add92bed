// SPDX-License-Identifier: Zlib
// The progress file on disk: what each kind of file gives at start, that nothing a
// player had is lost (a damaged file is set aside, a newer version's left alone), and
// that a write that fails leaves the old file as it was.
#include "player_progress.h"
#include "progress_file.h"

#include "test_support.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testing_support::Contains;
using testing_support::ReadFile;

// What the code under test writes to the log (standard output) while it runs.
template <typename Run>
std::string Logged(Run run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

namespace {

const char* const kGoodText = "krummbolt progress 1\nhighest 4\nlevel 1 time 250 points 7\nlevel 3 time 99 points 0\n";

// A folder of the case's own, holding a progress file of the given text (none when
// text is null).
std::string FolderWith(const std::string& name, const char* text)
{
    fs::remove_all(name);
    fs::create_directory(name);
    if (text) std::ofstream(name + "/progress.txt", std::ios::binary) << text;
    return name + "/progress.txt";
}

TEST(ProgressFile, ReadsBackWhatItWritesAndRefusesAnythingElse)
{
    Progress progress;
    progress.highestLevel = 12;
    progress.best[1] = {250, 7};
    progress.best[11] = {1, 0};
    progress.dailyBest["2026-12-18"] = {1234, 120};
    progress.dailyBest["2027-01-01"] = {5, 0};
    progress.longestRun = 7;
    Progress read;
    ASSERT_EQ(ParseProgress(FormatProgress(progress), read), ProgressText::Read);
    EXPECT_TRUE(read == progress);

    struct Case {
        const char* text;
        ProgressText result;
        int line;
    };
    for (const Case& c : {
             Case{"", ProgressText::Damaged, 1},
             Case{"krummbolt progress 1\nhighest 4", ProgressText::Damaged, 2},  // cut short
             Case{"krummbolt progress 1\nhighest 0\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\nhighest 4x\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\nhighest 99999999999\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\nlevel 1 time 0 points 3\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\nlevel 1 time 5 points -3\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\nlevel 1 time 5 points 3\nlevel 1 time 6 points 3\n",
                  ProgressText::Damaged, 3},
             Case{"krummbolt progress 1\nlevel  1 time 5 points 3\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\ndaily 2026-02-30 time 5 points 3\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\ndaily 2026-1-05 time 5 points 3\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\ndaily 2026-12-18 time 5 points 3\ndaily 2026-12-18 time 9 points 3\n",
                  ProgressText::Damaged, 3},
             Case{"krummbolt progress 1\nendless 0\n", ProgressText::Damaged, 2},
             Case{"krummbolt progress 1\r\nhighest 4\r\n", ProgressText::Damaged, 1},
             Case{"\x89PNG\r\n\x1a\n", ProgressText::Damaged, 1},
             Case{"krummbolt progress 0\n", ProgressText::Damaged, 1},
             Case{"krummbolt progress 2\nhighest 4\nstars 1 3\n", ProgressText::Newer, 1},
             Case{"krummbolt progress 1\n", ProgressText::Read, 0},
         }) {
        SCOPED_TRACE(c.text);
        read.highestLevel = 9;
        int line = 0;
        EXPECT_EQ(ParseProgress(c.text, read, &line), c.result);
        EXPECT_EQ(line, c.line);
        EXPECT_TRUE(read == Progress()) << "only a file read whole gives progress";
    }
}

TEST(ProgressFile, BestTimesAndPointsAreKeptEachOnItsOwn)
{
    Progress progress;
    EXPECT_TRUE(NoteLevelFinished(progress, 2, 500, 10)) << "a first time is the best";
    EXPECT_FALSE(NoteLevelFinished(progress, 2, 600, 30));
    EXPECT_EQ(progress.best[2].frames, 500);
    EXPECT_EQ(progress.best[2].points, 30);
    EXPECT_TRUE(NoteLevelFinished(progress, 2, 400, 1));
    EXPECT_EQ(progress.best[2].frames, 400);
    EXPECT_EQ(progress.best[2].points, 30);
    NoteLevelReached(progress, 3);
    NoteLevelReached(progress, 2);
    EXPECT_EQ(progress.highestLevel, 3) << "a level played again lowers nothing";

    EXPECT_TRUE(NoteDayFinished(progress, "2026-12-18", 300, 5));
    EXPECT_FALSE(NoteDayFinished(progress, "2026-12-18", 301, 9));
    EXPECT_EQ(progress.dailyBest["2026-12-18"].frames, 300);
    EXPECT_EQ(progress.dailyBest["2026-12-18"].points, 9);
    EXPECT_EQ(progress.best.size(), 1u) << "a day's level is none of the shipped ones";
    NoteRunLength(progress, 4);
    NoteRunLength(progress, 2);
    EXPECT_EQ(progress.longestRun, 4);
}

// The running game's progress on disk: the shipped levels count by number, the daily
// level by its day, an endless run by its length, and each leaves the others' lines.
TEST(PlayerProgress, TheDayAndTheEndlessRunCountApartFromTheShippedLevels)
{
    FolderWith("player", kGoodText);
    fs::current_path("player");
    auto finish = [](const ProgressCount& counts, int level, int turns, int score) {
        OpenPlayerProgress(true, counts);
        ReachLevel(level);
        StartLevelClock(0);
        for (int turn = 0; turn < turns; ++turn) CountLevelTurn();
        return FinishLevel(level, score);
    };
    const ProgressCount day{ProgressCount::Kind::Day, "2026-12-18"};
    const ProgressCount run{ProgressCount::Kind::Run, ""};
    EXPECT_FALSE(finish(day, 9, 80, 40).hadBest);
    const FinishedLevel again = finish(day, 9, 70, 10);
    EXPECT_TRUE(again.hadBest && again.newBest);
    EXPECT_EQ(again.best.frames, 70);
    EXPECT_EQ(again.best.points, 40);
    EXPECT_FALSE(finish(run, 6, 10, 0).hadBest) << "an endless run's levels have no bests";
    finish(run, 3, 10, 0);
    fs::current_path("..");
    EXPECT_EQ(ReadFile("player/progress.txt"),
              std::string(kGoodText) + "daily 2026-12-18 time 70 points 40\nendless 6\n")
        << "the highest level and the shipped levels' bests stay as they were";
}

// Every kind of file a player's folder may hold: the game starts with what it can read
// and never loses what was there.
TEST(ProgressFile, EveryFileAtStartGivesProgressAndLosesNothing)
{
    struct Case {
        const char* name;
        const char* text;        // the file's content; null: none
        int highest;             // what the game starts with
        bool mayWrite;
        const char* aside;       // the file it is set aside as, holding text; null: not set aside
        const char* logged;      // a part of the log line; null: none
    };
    for (const Case& c : {
             Case{"missing", nullptr, 1, true, nullptr, nullptr},
             Case{"good", kGoodText, 4, true, nullptr, nullptr},
             Case{"empty", "", 1, true, "progress.txt.damaged", "line 1 is not understood; set aside as"},
             Case{"damaged", "krummbolt progress 1\nhighest 4\nlevel 1 ti", 1, true, "progress.txt.damaged",
                  "line 3 is not understood"},
             Case{"newer", "krummbolt progress 7\nhighest 40\n", 1, false, nullptr, "written by a newer version"},
         }) {
        SCOPED_TRACE(c.name);
        const std::string path = FolderWith(c.name, c.text);
        LoadedProgress loaded;
        const std::string log = Logged([&] { loaded = LoadProgress(path); });
        EXPECT_EQ(loaded.progress.highestLevel, c.highest);
        EXPECT_EQ(loaded.mayWrite, c.mayWrite);
        if (c.aside) {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(ReadFile(std::string(c.name) + "/" + c.aside), c.text);
        } else if (c.text) {
            EXPECT_EQ(ReadFile(path), c.text) << "the file was changed";
        }
        if (c.logged) {
            EXPECT_TRUE(Contains(log, c.logged)) << log;
        } else {
            EXPECT_EQ(log, "");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(c.name), {}), (c.text ? 1 : 0)) << "files came or went";
    }
}

TEST(ProgressFile, ADamagedFileSetAsideTwiceKeepsBoth)
{
    const std::string path = FolderWith("twice", "first");
    Logged([&] { LoadProgress(path); });
    std::ofstream(path) << "second";
    Logged([&] { LoadProgress(path); });
    EXPECT_EQ(ReadFile(path + ".damaged"), "first");
    EXPECT_EQ(ReadFile(path + ".damaged-2"), "second");
}

TEST(ProgressFile, AFolderInItsPlaceIsLeftAloneAndNotWrittenOver)
{
    const std::string path = FolderWith("folder", nullptr);
    fs::create_directory(path);
    LoadedProgress loaded;
    const std::string log = Logged([&] { loaded = LoadProgress(path); });
    EXPECT_EQ(loaded.progress.highestLevel, 1);
    EXPECT_FALSE(loaded.mayWrite);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(Contains(log, "Error reading progress file folder/progress.txt")) << log;
}

// A write that cannot be done whole (here past the file-size limit, which holds for
// root as well, like a full disk) fails, says so, and leaves the old file.
TEST(ProgressFile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string path = FolderWith("limit", kGoodText);
    Progress bigger = LoadProgress(path).progress;
    for (int level = 1; level <= 200; ++level) bigger.best[level] = {1000 + level, level};
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024;  // less than the file, more than the log line
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = true;
    const std::string log = Logged([&] { saved = SaveProgress(path, bigger); });
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path), kGoodText);
    EXPECT_EQ(std::distance(fs::directory_iterator("limit"), {}), 1) << "a temporary file was left";
    EXPECT_TRUE(Contains(log, "Error saving progress file limit/progress.txt: File too large!")) << log;

    EXPECT_TRUE(SaveProgress(path, bigger));
    Progress read;
    EXPECT_EQ(ParseProgress(ReadFile(path), read), ProgressText::Read);
    EXPECT_TRUE(read == bigger);
}

}  // namespace
