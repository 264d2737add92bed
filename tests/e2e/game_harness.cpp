#include "game_harness.h"

#include "test_support.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace e2e {

using testing_support::Xdotool;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCell = 16;
const char* const kCaption = "Krummbolt v1,41";

double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A picture from the current folder, else the one the build staged.
RgbaImage Picture(const std::string& name)
{
    RgbaImage image;
    if (!ReadPng(name, image)) ReadPng(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name, image);
    return image;
}

void Copy(const std::string& name)
{
    std::filesystem::copy_file(std::string(KRUMMBOLT_STAGE_DIR) + "/" + name, name,
                               std::filesystem::copy_options::overwrite_existing);
}

// The channel shift of a colour mask (0xff0000 gives 16).
int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

}  // namespace

void StageFont() { Copy("font.png"); }
void StageBackground() { Copy("tlo.png"); }

void WriteLevel(const std::string& name, const std::vector<std::string>& rows, const std::string& start)
{
    std::ofstream out(name, std::ios::binary);
    for (const std::string& row : rows) out << row << '\n';
    out << start << '\n';
}

RgbaImage FontImage() { return Picture("font.png"); }
RgbaImage BackgroundImage() { return Picture("tlo.png"); }

Game::Game() : Game(std::vector<std::string>{KRUMMBOLT_PROGRAM}) {}

Game::Game(const std::vector<std::string>& command)
{
    startedAt_ = Now();
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);  // a launcher's children go with it when the test ends
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid_ > 0) setpgid(pid_, pid_);  // whichever of the two runs first
}

Game::~Game()
{
    if (WaitForExit(0) == -1 && pid_ > 0) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Game::WaitForWindow(double seconds)
{
    const double deadline = Now() + seconds;
    while (!(window_ = testing_support::FindTopLevelWindow(kCaption, kWidth, kHeight)) && Now() < deadline) Pause(0.1);
    return window_ && testing_support::GiveKeyboard(window_);
}

void Game::Type(const std::string& keys)
{
    Xdotool("key --delay 150 " + keys);
    Pause(0.15);
}

int Game::CloseWithAltF4(double seconds)
{
    Xdotool("keydown Alt_L keydown F4");
    const int exitCode = WaitForExit(seconds);
    Xdotool("keyup F4 keyup Alt_L");
    return exitCode;
}

void Game::Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

RgbaImage Game::Screenshot()
{
    RgbaImage picture(kWidth, kHeight);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return picture;
    XImage* image = XGetImage(display, window_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image) {
        const int rs = ShiftOf(image->red_mask), gs = ShiftOf(image->green_mask), bs = ShiftOf(image->blue_mask);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                picture.Set(x, y, (p & image->red_mask) >> rs, (p & image->green_mask) >> gs,
                            (p & image->blue_mask) >> bs);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

int Game::WaitForExit(double seconds)
{
    if (pid_ <= 0) return -1;
    const double deadline = Now() + seconds;
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        Pause(0.02);
    } while (Now() < deadline);
    return -1;
}

double Game::Age() const { return Now() - startedAt_; }

std::string Label(const std::string& word)
{
    std::string shifted = word;
    for (char& c : shifted) c = static_cast<char>(c - 32);
    return " " + shifted;
}

std::string Number(int value)
{
    std::string digits = std::to_string(value);
    for (char& c : digits) c = static_cast<char>(c + 14);
    return " " + digits;
}

std::string BoardText(const std::vector<std::string>& glyphRows, int lives, int score)
{
    const std::string frame(34, 'R');
    std::string text = "\n\t" + frame + "\n";
    for (const std::string& row : glyphRows) text += "\tR" + row + "R\n";
    text += "\t" + frame + "\n\t" + Label("ZYCIA") + " ";
    for (int i = 0; i < lives; ++i) text += "e";
    return text + Label("PUNKTY") + Number(score) + "\n";
}

RgbaImage ComposeScreen(const std::string& text, bool withBackground)
{
    RgbaImage screen = BackgroundImage();
    if (!withBackground) screen = RgbaImage(kWidth, kHeight);
    const RgbaImage font = FontImage();
    const int perRow = font.width / kCell;
    int column = 0, row = 0;
    for (char c : text) {
        if (c == '\n') {
            column = 0;
            ++row;
            continue;
        }
        const int k = static_cast<signed char>(c) - 32;
        if (k >= 0 && k < perRow * (font.height / kCell)) {
            const int sx = (k % perRow) * kCell, sy = (k / perRow) * kCell;
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    const std::uint8_t* f = font.At(sx + x, sy + y);
                    const int px = column * kCell + x, py = row * kCell + y;
                    if (px >= screen.width || py >= screen.height) continue;
                    std::uint8_t* s = screen.At(px, py);
                    for (int i = 0; i < 3; ++i) s[i] = static_cast<std::uint8_t>((f[i] * f[3] + s[i] * (255 - f[3])) / 255);
                }
            }
        }
        ++column;
    }
    return screen;
}

double CellDifference(const RgbaImage& a, const RgbaImage& b, int column, int row)
{
    long total = 0;
    for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
        for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
            for (int i = 0; i < 3; ++i) total += std::abs(a.At(x, y)[i] - b.At(x, y)[i]);
        }
    }
    return static_cast<double>(total) / (kCell * kCell * 3);
}

double WorstCellDifference(const RgbaImage& a, const RgbaImage& b, int firstRow, int lastRow)
{
    double worst = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < kWidth / kCell; ++column) worst = std::max(worst, CellDifference(a, b, column, row));
    }
    return worst;
}

void Keep(const RgbaImage& image, const std::string& name)
{
    WritePng(name, image);
    if (const char* folder = std::getenv("KRUMMBOLT_SCREENSHOTS")) WritePng(std::string(folder) + "/" + name, image);
}

}  // namespace e2e
