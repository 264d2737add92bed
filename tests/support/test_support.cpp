// SPDX-License-Identifier: Zlib
#include "test_support.h"

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

namespace testing_support {

void UseDummyVideo()
{
    // The 1 replaces any value inherited from the environment. SDL reads the variable when its
    // video part starts, so this has to run before Engine::Init.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

void UseX11Video()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // FAIL records the failure and returns from this function alone; the calling test carries on
    // unless it checks for a fatal failure itself.
    if (!std::getenv("DISPLAY")) FAIL() << "no X display: run the tests with the README's test command";
}

namespace {

// The private X server, stopped when the process ends.
struct PrivateServer {
    // Stays -1 until a server has been forked. The destructor must not pass such a value on: kill
    // with -1 signals every process this user may signal, and with 0 the tests' own process group.
    pid_t pid = -1;
    ~PrivateServer()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        // Reaps the server, so that the process does not end before its server has.
        waitpid(pid, nullptr, 0);
    }
};
PrivateServer privateServer;

// Reads the display number the server writes once it is ready ("" after 20 s).
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    // The 20 s apply to each byte, not to the whole number. If the server exits early, the pipe
    // reports its end, read returns 0 and the loop stops at once with what it has.
    pollfd ready = {fd, POLLIN, 0};
    char c;
    while (poll(&ready, 1, 20000) == 1 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number;
}

}  // namespace

// Forks Xvfb with the write end of a pipe, waits for the display number to come back through it,
// then points DISPLAY at that server. Windows opened earlier stay on their old display, so call it
// before opening one.
void UsePrivateDisplay(int width, int height)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The server inherits the descriptor across exec under the same number, so the number can be
    // handed over as an argument.
    std::string fd = std::to_string(fds[1]);
    // A width of 1920 and a height of 1080 give "1920x1080x24", the last part being the colour
    // depth.
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int quiet = open("/dev/null", O_WRONLY);
        // Keeps the server's own messages out of the test's output.
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached when Xvfb cannot be run. _exit skips the destructors of static objects and the
        // flushing of stdio buffers, both of which belong to the parent process.
        _exit(127);
    }
    // The parent's copy of the write end has to go: while it is open, the read end never reports
    // the end of the pipe, and a server that died would be waited for until the timeout.
    close(fds[1]);
    ASSERT_GT(pid, 0);
    // Stored before the wait, so that the server is stopped at exit even when the assertion on its
    // number fails.
    privateServer.pid = pid;
    std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    UseX11Video();
}

void OpenWindow(Engine& engine, Renderer renderer, unsigned videoFlags)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // getenv gives null for an unset variable, and a std::string cannot be built from null, hence
    // the test of driver first.
    bool onX = driver && std::string(driver) == "x11";
    if (renderer == Renderer::OpenGL)
        UseX11Video();
    else if (!onX)
        UseDummyVideo();
    ASSERT_TRUE(engine.Init(640, 480, 32, videoFlags, renderer));
    ASSERT_TRUE(engine.VideoMode(640, 480));
}

std::string RendererName(const testing::TestParamInfo<Renderer>& info)
{
    // GoogleTest accepts only letters, digits and underscores here, so the names hold no spaces or
    // punctuation.
    return info.param == Renderer::Software ? "Software" : "OpenGL";
}

std::string WindowCaption()
{
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    // The pointer stays null when no caption is set, and a std::string must not be built from
    // null.
    return title ? title : "";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // With nothing to read, the insertion merely sets a fail bit on content, so an empty file and
    // one that did not open both end as "".
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line feed adds no empty line, while empty lines in between are kept: "a\n\nb\n"
    // gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void PushKey(SDLKey sym, Uint16 unicode, bool release, SDLMod mod)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.unicode = unicode;
    // The queue takes a copy of the event, so e can be altered below and pushed again as the
    // release, with the same key, modifiers and unicode value.
    SDL_PushEvent(&e);
    if (release) {
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

void PushQuit()
{
    SDL_Event e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb SoftwarePixel(SDL_Surface* screen, int x, int y)
{
    Uint32 raw = GetPixelSoftware(screen, x, y);
    Uint8 r, g, b;
    // The raw value is packed in the surface's own format; SDL_GetRGB spreads each channel to
    // 0..255, which makes it comparable with GlPixel's result.
    SDL_GetRGB(raw, screen->format, &r, &g, &b);
    return {r, g, b};
}

Rgb GlPixel(int x, int y, int windowHeight)
{
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame still being drawn. Both this and the pack alignment are
    // context state and stay set after the call.
    glReadBuffer(GL_BACK);
    // OpenGL counts rows from the bottom: in a window 480 high, y 0 reads row 479 and y 479 reads
    // row 0.
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

Rgb ScreenPixel(int x, int y)
{
    if (engineP->renderer == Renderer::OpenGL) return GlPixel(x, y, engineP->height);
    return SoftwarePixel(engineP->screen, x, y);
}

Region ScreenRegion(int left, int top, int width, int height)
{
    // The pixels are appended row by row, left to right, which is the order Region::At relies on
    // when it computes an index.
    Region region = {left, top, width, height, {}};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) region.pixels.push_back(ScreenPixel(x, y));
    return region;
}

testing::AssertionResult SameRegion(const Region& expected, const Region& actual)
{
    // At does not check its range, so the loops below may run only when both regions cover the
    // same rectangle.
    if (expected.left != actual.left || expected.top != actual.top || expected.width != actual.width ||
        expected.height != actual.height)
        return testing::AssertionFailure() << "regions of different places or sizes";
    int differing = 0;
    testing::Message first;
    for (int y = expected.top; y < expected.top + expected.height; ++y)
        for (int x = expected.left; x < expected.left + expected.width; ++x) {
            if (expected.At(x, y) == actual.At(x, y)) continue;
            // The old count is compared, so the message is written for the first mismatch alone
            // while the count goes on.
            if (differing++ == 0)
                first << "first at (" << x << ", " << y << "): expected " << expected.At(x, y) << ", found "
                      << actual.At(x, y);
        }
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, " << first;
}

testing::AssertionResult ShowsBox(int left, int top, int right, int bottom, Rgb colour)
{
    // The ring adds a pixel on each side: left 10 and right 19 give 12 columns, 9 to 20. The ring
    // is read from the screen too, so the box needs a pixel of room all round.
    Region expected = {left - 1, top - 1, right - left + 3, bottom - top + 3, {}};
    for (int y = top - 1; y <= bottom + 1; ++y)
        for (int x = left - 1; x <= right + 1; ++x) {
            bool inside = x >= left && x <= right && y >= top && y <= bottom;
            expected.pixels.push_back(inside ? colour : Rgb{0, 0, 0});
        }
    return SameRegion(expected, ScreenRegion(expected.left, expected.top, expected.width, expected.height));
}

bool SomeFrameShows(Engine& engine, int x, int y, Rgb colour)
{
    for (int frame = 0; frame < 50; ++frame) {
        engine.Update();
        if (WindowPixel(x, y) == colour) return true;
    }
    return false;
}

namespace {

// Moves a window that grew past the screen's edges to the top-left corner, as a window
// manager would: SDL 2 (under sdl12-compat) keeps a resized window's top-left corner
// where it was, and X reads back only windows wholly on the screen.
void MoveIntoView(Display* display, Window window, int w, int h)
{
    Window root = DefaultRootWindow(display), child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    // A window that ends exactly at the screen's edge counts as inside: x 0 with w 640 fits a
    // screen 640 wide.
    if (x >= 0 && y >= 0 && x + w <= DisplayWidth(display, DefaultScreen(display)) &&
        y + h <= DisplayHeight(display, DefaultScreen(display)))
        return;
    XMoveWindow(display, window, 0, 0);
    // The move may take effect some time after the request, so the position is asked for again
    // every 10 ms, for about a second at most.
    for (int tries = 0; tries < 100 && (x != 0 || y != 0); ++tries) {
        XSync(display, False);
        usleep(10000);
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    }
}

// The rectangle (x, y, w, h) of the engine's window, or the whole window when w is 0.
RgbaImage WindowRegion(int x, int y, int w, int h)
{
    SDL_SysWMinfo info;
    // SDL_GetWMInfo looks at the version the caller was built with and fails unless it is filled
    // in first.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1) return {};
    // SDL's own X connection is used from here to unlock_func, so no path between the two may
    // return early.
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    Window window = info.info.x11.window;
    XSync(display, False);  // everything presented so far has reached the server
    // If the attributes cannot be read, w stays 0, no image is fetched and the result is empty.
    if (w == 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes)) w = attributes.width, h = attributes.height;
        MoveIntoView(display, window, w, h);
    }
    XImage* image = w > 0 ? XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap) : nullptr;
    RgbaImage region;
    if (image) {
        // Shifts the mask down to bit 0, then scales the channel to 0..255. With mask 0xF800 the
        // shift is 11 and the mask becomes 31, so a channel of 31 gives 255 and one of 16 gives
        // 131.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) mask >>= 1, ++shift;
            return static_cast<std::uint8_t>(mask ? (pixel >> shift & mask) * 255 / mask : 0);
        };
        region = RgbaImage(w, h);
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) {
                unsigned long pixel = XGetPixel(image, column, row);
                region.Set(column, row, channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                           channel(pixel, image->blue_mask));
            }
        XDestroyImage(image);
    }
    info.info.x11.unlock_func();
    return region;
}

}  // namespace

Rgb WindowPixel(int x, int y)
{
    RgbaImage pixel = WindowRegion(x, y, 1, 1);
    // No real colour has negative parts, so a failed read matches nothing and SomeFrameShows
    // simply tries the next frame.
    if (pixel.width != 1) return {-1, -1, -1};
    return {pixel.At(0, 0)[0], pixel.At(0, 0)[1], pixel.At(0, 0)[2]};
}

RgbaImage WindowImage()
{
    return WindowRegion(0, 0, 0, 0);
}

bool SomeFrameShowsPicture(Engine& engine, const std::function<void()>& draw, const RgbaImage& picture)
{
    // Lives outside the loop so that the last frame seen can be written out after all tries have
    // failed.
    RgbaImage shown;
    for (int frame = 0; frame < 50; ++frame) {
        // Drawn anew for each try, because Update clears the frame after presenting it.
        draw();
        engine.Update();
        shown = WindowImage();
        if (shown.width == picture.width && shown.height == picture.height && shown.pixels == picture.pixels)
            return true;
    }
    // Kept in the test's folder for a look when the test fails.
    WritePng("shown.png", shown);
    WritePng("expected.png", picture);
    return false;
}

namespace {

// Xlib's own handler ends the process at an error. A window may vanish between two
// requests about it (a program ending, or a library making its window again while the
// tests look for windows); each call then fails by its result, which the callers check.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A connection of its own to the X display, closed when it goes.
class XConnection {
public:
    // Connects to whatever DISPLAY names at that moment, so a server from UsePrivateDisplay is
    // found too. The error handler is the process's and stays in place after the connection
    // closes.
    XConnection() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXError); }
    ~XConnection()
    {
        if (display_) XCloseDisplay(display_);
    }
    // A copy would close the same connection a second time.
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
};

bool Viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // The attributes are filled in only on success, so map_state is looked at after the call's
    // result.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::string NameOf(Display* display, Window window)
{
    char* name = nullptr;
    std::string text;
    // Xlib allocates the name and leaves it to the caller to free; a window without one gives "".
    if (XFetchName(display, window, &name) && name) text = name;
    if (name) XFree(name);
    return text;
}

}  // namespace

// Climbs from parent to parent until the next one up is the root. The id 0 is turned away before
// any request is made.
unsigned long TopLevelOf(unsigned long window)
{
    XConnection x;
    if (!x.get() || !window) return 0;
    Window current = window;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // Fails when the window vanished during the climb, which ends it with 0.
        if (!XQueryTree(x.get(), current, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || parent == 0) return current;
        current = parent;
    }
}

unsigned long FindTopLevelWindow(const std::string& caption, int width, int height)
{
    XConnection x;
    if (!x.get()) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x.get(), DefaultRootWindow(x.get()), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        // A window may be gone since the list was made; its attributes then cannot be read and it
        // is passed over. The caption has to match in full.
        if (XGetWindowAttributes(x.get(), children[i], &a) && a.map_state == IsViewable && a.width == width &&
            a.height == height && NameOf(x.get(), children[i]) == caption)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

bool GiveKeyboard(unsigned long topLevel)
{
    XConnection x;
    if (!x.get()) return false;
    // 100 waits of 50 ms make about 5 s. The wait comes first because X refuses the focus to a
    // window that is not viewable, and IgnoreXError would hide that refusal.
    for (int tries = 0; !Viewable(x.get(), topLevel); ++tries) {
        if (tries == 100) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Key events do not travel above the focus window, so the focus goes to the
    // top-level window, which both libraries ask for keys on.
    XSetInputFocus(x.get(), topLevel, RevertToPointerRoot, CurrentTime);
    XWindowAttributes a;
    XGetWindowAttributes(x.get(), topLevel, &a);
    XWarpPointer(x.get(), None, topLevel, 0, 0, 0, 0, a.width / 2, a.height / 2);
    // Waits until the server has carried out the requests, so that keys sent next over another
    // connection meet the new focus.
    XSync(x.get(), False);
    return true;
}

bool TakeKeyboardAway()
{
    XConnection x;
    if (!x.get()) return false;
    XSetInputFocus(x.get(), None, RevertToNone, CurrentTime);
    XSync(x.get(), False);
    return true;
}

bool Xdotool(const std::string& args)
{
    // args passes through the shell, so its quoting follows the shell's rules.
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

bool CapsLockOn()
{
    XConnection x;
    if (!x.get()) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x0 = 0, y0 = 0;
    unsigned mask = 0;
    XQueryPointer(x.get(), DefaultRootWindow(x.get()), &root, &child, &rootX, &rootY, &x0, &y0, &mask);
    return mask & LockMask;
}

unsigned long EngineXWindow()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Compared with 1 because SDL reports an error as -1, which would count as true.
    return SDL_GetWMInfo(&info) == 1 ? info.info.x11.window : 0;
}

// The connection is opened here, on the test's thread (Xlib's error handler is the
// process's), and used by the moving thread alone.
MovingPointer::MovingPointer(unsigned long window, int perBurst, std::chrono::microseconds every)
{
    Display* display = XOpenDisplay(nullptr);
    XSetErrorHandler(IgnoreXError);
    if (!display) {
        // The object stays usable without a thread: Stop finds nothing to join and Moves stays 0.
        ADD_FAILURE() << "no X display to move the pointer on";
        return;
    }
    // The connection now belongs to Run, which closes it.
    thread_ = std::thread(&MovingPointer::Run, this, display, window, perBurst, every);
}

MovingPointer::~MovingPointer()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the program, so it is joined first.
    Stop();
}

void MovingPointer::Stop()
{
    stop_ = true;
    // A second call finds nothing to join. last_ is not atomic, so it may be read only once this
    // join has returned.
    if (thread_.joinable()) thread_.join();
}

void MovingPointer::Run(void* connection, unsigned long window, int perBurst, std::chrono::microseconds every)
{
    Display* display = static_cast<Display*>(connection);
    auto next = std::chrono::steady_clock::now();
    // next advances by a fixed step from the start time, so the time spent sending a burst does
    // not lengthen the period.
    for (long step = 0; !stop_; next += every) {
        for (int i = 0; i < perBurst; ++i, ++step) {
            // x runs from 10 to 59 and starts over: step 49 gives 59, step 50 gives 10. Successive
            // positions differ, so each warp moves the pointer.
            last_ = PointI(10 + static_cast<int>(step % 50), 20);
            XWarpPointer(display, None, window, 0, 0, 0, 0, last_.x, last_.y);
        }
        XFlush(display);
        moves_ += perBurst;
        std::this_thread::sleep_until(next);
    }
    // Waits for the server to process the last warps, so that after Stop the pointer has really
    // reached last_.
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace testing_support
