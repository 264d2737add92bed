// SPDX-License-Identifier: Zlib
// The installed game as a player starts it: through the command of its desktop entry
// (or of its action that shows a demo), which runs the launcher, which runs the game in
// a play folder of the player's own ($XDG_DATA_HOME/krummbolt) where the shipped assets
// are linked; --help answers without it. The launcher adds missing links and renews
// those of earlier installations; it must leave the player's own files and links there
// alone, change nothing in a folder that is complete, let two starts at once both
// start, and the game must read the player's files in place of the shipped ones.
//
// The build is installed into the test's folder first (the cases may run in one
// process: each works in a folder of its own); with KRUMMBOLT_INSTALLED_PREFIX
// set (to /usr, after installing the packages) the game installed there is tried.
#include "game_harness.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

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
    std::map<std::string, std::vector<std::string>> actions;  // its actions' commands, by their names
    fs::path playDir;                  // the player's folder: $XDG_DATA_HOME/krummbolt
};

// The folder the program started in, taken before the first case leaves it.
const fs::path& StartFolder()
{
    static const fs::path start = fs::current_path();
    return start;
}

Installation Install()
{
    // A folder of the case's own beside the others', also when the cases run in one process.
    const fs::path folder = StartFolder() / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directory(folder);
    fs::current_path(folder);
    const char* given = std::getenv("KRUMMBOLT_INSTALLED_PREFIX");
    const fs::path prefix = given ? fs::path(given) : fs::absolute("prefix");
    if (!given) {
        const std::string install = "cmake --install '" PROJECT_BINARY_DIR "' --prefix '" + prefix.string() + "' >/dev/null";
        EXPECT_EQ(std::system(install.c_str()), 0) << install;
    }
    // A desktop finds the command on the PATH, where Debian has its games folder.
    setenv("PATH", ((prefix / "games").string() + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("XDG_DATA_HOME", fs::absolute("data").c_str(), 1);

    Installation installed{prefix / KRUMMBOLT_DATA_DIR, {}, {}, fs::absolute("data/krummbolt")};
    // Each group's Exec line, by the group's name.
    std::map<std::string, std::vector<std::string>> commands;
    std::istringstream entry(Contents(prefix / KRUMMBOLT_DESKTOP_FILE));
    std::string group;
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind('[', 0) == 0) group = line;
        if (line.rfind("Exec=", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        for (std::string word; words >> word;) commands[group].push_back(word);
    }
    installed.command = commands["[Desktop Entry]"];
    EXPECT_FALSE(installed.command.empty()) << "no Exec line in " << prefix / KRUMMBOLT_DESKTOP_FILE;
    for (const char* action : {"demo", "edit", "daily", "endless"}) {
        installed.actions[action] = commands["[Desktop Action " + std::string(action) + "]"];
        EXPECT_FALSE(installed.actions[action].empty()) << "no action " << action << " in "
                                                        << prefix / KRUMMBOLT_DESKTOP_FILE;
    }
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
    for (const char* asset : {"font.png", "tlo.png", "burst.wav", "gameover.wav", "lvl1.txt", "lvl2.txt"})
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
    // Their link to a level in another folder named krummbolt, their link to one on a
    // drive not mounted now, and a link left by an earlier installation.
    fs::create_directories("x/krummbolt");
    own.Write("x/krummbolt/lvl2.txt");
    const std::map<std::string, fs::path> links = {
        {"lvl2.txt", fs::absolute("x/krummbolt/lvl2.txt")},
        {"lvl3.txt", "/media/usb/krummbolt/lvl3.txt"},
        {"font.png", "/usr/local/share/krummbolt/font.png"},
    };
    for (const auto& [name, target] : links) fs::create_symlink(target, installed.playDir / name);

    PlayAndClose(installed, own, "players_level");

    EXPECT_FALSE(fs::is_symlink(installed.playDir / "lvl1.txt"));
    EXPECT_EQ(Contents(installed.playDir / "lvl1.txt"), ownBytes);
    EXPECT_EQ(fs::read_symlink(installed.playDir / "lvl2.txt"), links.at("lvl2.txt"));
    EXPECT_EQ(fs::read_symlink(installed.playDir / "lvl3.txt"), links.at("lvl3.txt")) << "a broken link of theirs";
    EXPECT_EQ(fs::read_symlink(installed.playDir / "font.png"), installed.data / "font.png") << "renewed";
    EXPECT_EQ(fs::read_symlink(installed.playDir / "lvl4.txt"), installed.data / "lvl4.txt") << "added";
}

// The desktop entry's action shows a demo, in the window captioned for one; a key ends
// it with exit code 0.
TEST(InstalledGame, TheDesktopActionShowsADemoThatAKeyEnds)
{
    const Installation installed = Install();
    Game game(installed.actions.at("demo"), kDemoCaption);
    ASSERT_TRUE(game.WaitForWindow()) << "no window captioned " << kDemoCaption;
    game.Type("x");
    EXPECT_EQ(game.WaitForExit(kPrompt), 0);
}

// "Today's level" and "Endless run" start the game on a generated level.
TEST(InstalledGame, TheDesktopActionsOfTheGeneratedLevelsStartOnOne)
{
    const Installation installed = Install();
    for (const char* action : {"daily", "endless"}) {
        SCOPED_TRACE(action);
        Game game(installed.actions.at(action));
        ASSERT_TRUE(game.WaitForWindow());
        const fs::path log = installed.playDir / "Log.txt";
        while (Contents(log).find("Generated level 1: seed ") == std::string::npos && game.Age() < 60) Game::Pause(0.2);
        EXPECT_NE(Contents(log).find("Generated level 1: seed "), std::string::npos) << Contents(log);
        EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
    }
}

// --help says what the command takes, without a folder to play in.
TEST(InstalledGame, HelpNamesTheDemoAndMakesNoPlayFolder)
{
    const Installation installed = Install();
    const std::string command = "'" + installed.command.front() + "' --help >help.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(Contents("help.txt").find("--demo"), std::string::npos) << Contents("help.txt");
    EXPECT_NE(Contents("help.txt").find("--play LEVEL"), std::string::npos) << Contents("help.txt");
    EXPECT_NE(Contents("help.txt").find("--level N"), std::string::npos) << Contents("help.txt");
    EXPECT_FALSE(fs::exists(installed.playDir));
}

// The game runs in the play folder, but a level file of --play is named from the folder
// the command starts in.
TEST(InstalledGame, PlayTakesALevelFileNamedFromTheFolderItStartsIn)
{
    const Installation installed = Install();
    Fixture own;
    own.startX = 4;
    own.startY = 3;
    for (int x = 2; x <= 6; ++x) own.Put(x, 2, '5').Put(x, 4, '6');
    fs::create_directories("mine");
    own.Write("mine/level.txt");
    Game game({installed.command.front(), "--play", "mine/level.txt"});
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_LT(ScreenMismatch(game, LevelStart(own), "played_file"), kSameCell);
    EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
}

// Each entry of the folder by name: the identity and time of change of what stands
// there (a link itself, not what it leads to), which a link made again changes.
std::map<std::string, std::tuple<ino_t, time_t, long>> Entries(const fs::path& folder)
{
    std::map<std::string, std::tuple<ino_t, time_t, long>> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info;
        if (lstat(entry.path().c_str(), &info) == 0)
            entries[entry.path().filename()] = {info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
    }
    return entries;
}

// A folder that holds every link already is not written to: nothing in it changes,
// and the game starts in it when it is read-only.
TEST(InstalledGame, ACompleteFolderIsLeftAsItIsAndMayBeReadOnly)
{
    const Installation installed = Install();
    PlayAndClose(installed, Fixture::Read(installed.data / "lvl1.txt"), "first_start");
    fs::remove(installed.playDir / "Log.txt");
    const auto complete = Entries(installed.playDir);
    fs::permissions(installed.playDir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        Game game(installed.command);
        EXPECT_TRUE(game.WaitForWindow());
        EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
    }
    fs::permissions(installed.playDir, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(installed.playDir / "Log.txt");  // written when the user may write there
    EXPECT_EQ(Entries(installed.playDir), complete);
}

// Two starts at once on a new folder both start (the one that links a file second
// finds it linked), again and again.
TEST(InstalledGame, TwoStartsAtOnceBothStart)
{
    const Installation installed = Install();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const fs::path dataHome = fs::absolute("data" + std::to_string(round));
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        Game first(installed.command), second(installed.command);
        EXPECT_TRUE(first.WaitForWindow());
        Game::Pause(1);
        EXPECT_EQ(first.WaitForExit(0), -1) << "the first start ended";
        EXPECT_EQ(second.WaitForExit(0), -1) << "the second start ended";
        for (const auto& shipped : fs::directory_iterator(installed.data))
            EXPECT_EQ(fs::read_symlink(dataHome / "krummbolt" / shipped.path().filename()), shipped.path());
    }
}

// The installed game makes sound with what its package depends on: a bomb laid in the
// player's level is heard in the output of SDL's disk audio driver.
TEST(InstalledGame, PlaysSound)
{
    const Installation installed = Install();
    fs::create_directories(installed.playDir);
    Fixture own;
    own.Write((installed.playDir / "lvl1.txt").string());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", fs::absolute("audio.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "23", 1);  // at a device's pace
    {
        Game game(installed.command);
        ASSERT_TRUE(game.WaitForWindow());
        game.Type("space");
        Game::Pause(0.5);
        EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
    }
    unsetenv("SDL_AUDIODRIVER");
    const std::string output = Contents("audio.raw");
    EXPECT_NE(output.find_first_not_of('\0'), std::string::npos)
        << output.size() << " bytes of silence; the log:\n" << Contents(installed.playDir / "Log.txt");
    EXPECT_EQ(fs::read_symlink(installed.playDir / "bomb.wav"), installed.data / "bomb.wav");
}

// The installed game's music is linked into the player's folder and heard from the
// start, without a key.
TEST(InstalledGame, PlaysMusicWithoutAKey)
{
    const Installation installed = Install();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", fs::absolute("audio.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "23", 1);
    {
        Game game(installed.command);
        ASSERT_TRUE(game.WaitForWindow());
        Game::Pause(1);
        EXPECT_EQ(game.CloseWithAltF4(kPrompt), 0);
    }
    unsetenv("SDL_AUDIODRIVER");
    const std::string output = Contents("audio.raw");
    EXPECT_NE(output.find_first_not_of('\0'), std::string::npos)
        << output.size() << " bytes of silence; the log:\n" << Contents(installed.playDir / "Log.txt");
    for (const char* track : {"music1.ogg", "music2.ogg", "music3.ogg"})
        EXPECT_EQ(fs::read_symlink(installed.playDir / track), installed.data / track);
    EXPECT_NE(Contents(installed.playDir / "Log.txt").find("Opening music: music1.ogg OK"), std::string::npos);
}

// The play folder by the XDG rules: $XDG_DATA_HOME/krummbolt when that is an absolute
// path, else ~/.local/share/krummbolt; with no home either, or a relative one (which
// would put the folder under the current one), the launcher says so.
TEST(InstalledGame, ThePlayFolderFollowsTheXdgRules)
{
    Installation installed = Install();
    const fs::path home = fs::absolute("home");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", "relative", 1);
    installed.playDir = home / ".local/share/krummbolt";
    PlayAndClose(installed, Fixture::Read(installed.data / "lvl1.txt"), "home_folder");
    EXPECT_FALSE(fs::exists("relative"));

    struct Case {
        const char* environment;
        const char* message;
    };
    for (const Case& c : {Case{"-u HOME -u XDG_DATA_HOME", "krummbolt: HOME is not set, so there is no folder to play in"},
                          Case{"-u XDG_DATA_HOME HOME=relative",
                               "krummbolt: HOME is not an absolute path, so there is no folder to play in"}}) {
        SCOPED_TRACE(c.environment);
        std::string command = std::string("env ") + c.environment;
        for (const std::string& word : installed.command) command += " '" + word + "'";
        const int status = std::system((command + " 2>launcher.err").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(Contents("launcher.err").find(c.message), std::string::npos) << Contents("launcher.err");
        EXPECT_FALSE(fs::exists("relative"));
    }
}

}  // namespace
