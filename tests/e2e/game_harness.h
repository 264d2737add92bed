// Running the real krummbolt program under X for end-to-end tests: staging its files,
// typing keys with xdotool (through the XTEST extension), taking screenshots of its
// window, and composing the picture the screen should show from font.png's cells.
#ifndef KRUMMBOLT_TESTS_GAME_HARNESS_H
#define KRUMMBOLT_TESTS_GAME_HARNESS_H

#include "png_file.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// Copies the built font.png and tlo.png into the current folder (the test's own).
void StageFont();
void StageBackground();
// Writes a level file of 16 rows of 32 cell characters and a start-square line.
void WriteLevel(const std::string& name, const std::vector<std::string>& rows, const std::string& start);

// The staged pictures.
RgbaImage FontImage();
RgbaImage BackgroundImage();

// A game program, started in the current folder in a process group of its own.
class Game {
public:
    // The built krummbolt.
    Game();
    // Any command line that shows the game's window: the program and its arguments,
    // looked up on PATH ({"valgrind", ..., program}, {"sh", "-c", "a launcher"}).
    explicit Game(const std::vector<std::string>& command);
    ~Game();  // kills whatever the command started if it is still running
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Waits (up to seconds) for the game's 640 x 480 window, wherever it stands, and
    // gives it the keyboard focus and the pointer, so that typed keys reach it. False
    // when no window appeared.
    bool WaitForWindow(double seconds = 20);
    // Types keys, xdotool names separated by spaces ("Right space q"), one at a time
    // with a pause longer than a frame between them.
    void Type(const std::string& keys);
    // Holds left Alt and F4 until the program ends (up to seconds: the engine reads
    // held keys once a frame, and frames may be slow), then lets both go. The exit
    // code, or -1 when the program is still running.
    int CloseWithAltF4(double seconds);
    // Sleeps for the given seconds.
    static void Pause(double seconds);
    // The window's 640 x 480 pixels as they are on the screen now.
    RgbaImage Screenshot();
    // Waits up to seconds for the program to end: its exit code, or -1 when it is
    // still running (or was ended by a signal).
    int WaitForExit(double seconds);
    // Seconds since the program was started.
    double Age() const;

private:
    pid_t pid_ = -1;
    unsigned long window_ = 0;
    double startedAt_ = 0;
};

// The text the board display streams for a board whose cells are given as the
// characters they are drawn with (" " floor, "R" wall, "S" crate, "\\" player...).
std::string BoardText(const std::vector<std::string>& glyphRows, int lives, int score);
// A word as the game's label printer streams it: a space, then the letters moved onto
// the font's letter glyphs.
std::string Label(const std::string& word);
// A number as the game's number printer streams it.
std::string Number(int value);

// The screen that text drawn in 16 x 16 cells from the top-left corner over the
// background should give: every byte but the line feed takes one cell and shows the
// font's glyph for it (nothing for cells outside the font image).
// Without the background the text stands on the black of a cleared screen.
RgbaImage ComposeScreen(const std::string& text, bool withBackground = true);

// Mean difference per colour channel (0..255) between two pictures in the text cell at
// column, row.
double CellDifference(const RgbaImage& a, const RgbaImage& b, int column, int row);
// The largest cell difference over rows first..last of the 40-column grid.
double WorstCellDifference(const RgbaImage& a, const RgbaImage& b, int firstRow, int lastRow);

// Saves a picture under name in the folder named by KRUMMBOLT_SCREENSHOTS, when set,
// and in the current folder (kept when the test fails).
void Keep(const RgbaImage& image, const std::string& name);

}  // namespace e2e

#endif
