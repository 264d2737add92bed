// The installed game as a player starts it: through the command of its desktop entry,
// which runs the launcher, which runs the game in a play folder of the player's own
// ($XDG_DATA_HOME/krummbolt) where the shipped assets are linked. The launcher must
// leave the player's own files there alone, and the game must read them in place of
// the shipped ones.
//
// The build is installed into the test's folder first (the cases may run in one
// process: each works in a folder of its own); with KRUMMBOLT_INSTALLED_PREFIX
// set (to /usr, after installing the packages) the game installed there is tried.
#include "game_harness.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr double kPrompt = 3.0;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The installed game, seen from a fresh test folder.
struct Installation {
    fs::path data;                     // the shipped pictures and levels
    std::vector<std::string> command;  // the desktop entry's command, split into words
    fs::path playDir;                  // the player's folder: $XDG_DATA_HOME/krummbolt
};

Installation Install()
{
    // A folder of the case's own, also when the cases run in one process.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directory(name);
    fs::current_path(name);
    const char* given = std::getenv("KRUMMBOLT_INSTALLED_PREFIX");
    const fs::path prefix = given ? fs::path(given) : fs::absolute("prefix");
    if (!given) {
        const std::string install = "cmake --install '" PROJECT_BINARY_DIR "' --prefix '" + prefix.string() + "' >/dev/null";
        EXPECT_EQ(std::system(install.c_str()), 0) << install;
    }
    // A desktop finds the command on the PATH, where Debian has its games folder.
    setenv("PATH", ((prefix / "games").string() + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("XDG_DATA_HOME", fs::absolute("data").c_str(), 1);

    Installation installed{prefix / KRUMMBOLT_DATA_DIR, {}, fs::absolute("data/krummbolt")};
    std::istringstream entry(Contents(prefix / KRUMMBOLT_DESKTOP_FILE));
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind("Exec=", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        for (std::string word; words >> word;) installed.command.push_back(word);
    }
    EXPECT_FALSE(installed.command.empty()) << "no Exec line in " << prefix / KRUMMBOLT_DESKTOP_FILE;
    // The screens are composed from the installed pictures.
    for (const char* picture : {"font.png", "tlo.png"})
        fs::copy_file(installed.data / picture, picture, fs::copy_options::overwrite_existing);
    return installed;
}

// The screen of a level just started: its board with three lives and no points.
RgbaImage LevelStart(const Fixture& level)
{
    return ComposeScreen(BoardText(level.Drawn(level.startX, level.startY), 3, 0));
}

// Plays from the desktop entry until the window shows the level, then closes it with
// left Alt+F4, which ends the game with exit code 0.
void PlayAndClose(const Installation& installed, const Fixture& expected, const std::string& name)
{
    Game game(installed.command);
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_LT(ScreenMismatch(game, LevelStart(expected), name), kSameCell);
    EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
    EXPECT_NE(Contents(installed.playDir / "Log.txt").find("Engine shutdown!"), std::string::npos)
        << "the log is written in the play folder";
}

TEST(InstalledGame, StartsFromItsDesktopEntryOnLevelOneAndClosesOnAltF4)
{
    const Installation installed = Install();
    PlayAndClose(installed, Fixture::Read(installed.data / "lvl1.txt"), "level_one");
    for (const char* asset : {"font.png", "tlo.png", "lvl1.txt", "lvl2.txt"})
        EXPECT_EQ(fs::read_symlink(installed.playDir / asset), installed.data / asset) << asset;
}

TEST(InstalledGame, APlayersOwnFilesSurviveAStartAndTheirLevelIsPlayed)
{
    const Installation installed = Install();
    fs::create_directories(installed.playDir);
    // The player's level 1: a box of crates round the start.
    Fixture own;
    own.startX = 10;
    own.startY = 8;
    for (int x = 8; x <= 12; ++x) own.Put(x, 6, '6').Put(x, 10, '6');
    own.Write((installed.playDir / "lvl1.txt").string());
    const std::string ownBytes = Contents(installed.playDir / "lvl1.txt");
    // Their link to a level kept elsewhere, and a link left by an installation that
    // has since moved away.
    own.Write("elsewhere.txt");
    fs::create_symlink(fs::absolute("elsewhere.txt"), installed.playDir / "lvl2.txt");
    fs::create_symlink("/gone/share/games/krummbolt/font.png", installed.playDir / "font.png");

    PlayAndClose(installed, own, "players_level");

    EXPECT_FALSE(fs::is_symlink(installed.playDir / "lvl1.txt"));
    EXPECT_EQ(Contents(installed.playDir / "lvl1.txt"), ownBytes);
    EXPECT_EQ(fs::read_symlink(installed.playDir / "lvl2.txt"), fs::absolute("elsewhere.txt"));
    EXPECT_EQ(fs::read_symlink(installed.playDir / "font.png"), installed.data / "font.png");
    EXPECT_EQ(fs::read_symlink(installed.playDir / "lvl3.txt"), installed.data / "lvl3.txt");
}

}  // namespace
