// SPDX-License-Identifier: Zlib
#include "wayland_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// The account that runs sway when the tests themselves run as root.
constexpr const char* kUnprivilegedUser = "nobody";

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double Now()
{
    using namespace std::chrono;
    // A steady clock, so deadlines hold when the system's time is changed. The value means
    // something only in differences.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The first file in folder whose name starts with prefix and does not end in suffix.
std::string FileStartingWith(const std::string& folder, const std::string& prefix, const std::string& not_suffix)
{
    // With an error code, a folder that cannot be opened yields no entries instead of an
    // exception, and the result is "".
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The length is checked first, since the subtraction would wrap round for a name shorter
        // than the suffix. With prefix "wayland-" and suffix ".lock", "wayland-1" is taken and
        // "wayland-1.lock" passed over.
        const bool suffixed = name.size() >= not_suffix.size() &&
                              name.compare(name.size() - not_suffix.size(), not_suffix.size(), not_suffix) == 0;
        if (name.rfind(prefix, 0) == 0 && !suffixed) return name;
    }
    return "";
}

// sway's settings: no X server, the output's size, floating windows without borders.
void WriteConfig(const std::string& path, int width, int height)
{
    // The unnamed stream closes at the end of the statement, so the file is complete before sway
    // is started.
    std::ofstream(path) << "xwayland disable\n"
                        << "output HEADLESS-1 resolution " << width << "x" << height << " position 0 0\n"
                        << "default_border none\n"
                        << "default_floating_border none\n"
                        << "for_window [title=\".*\"] floating enable\n";
}

}  // namespace

std::string WaylandSession::MissingTools()
{
    std::string missing;
    // Asks the shell for each tool and joins the names not found with spaces, as in "grim wtype";
    // "" means that all are there.
    for (const char* tool : {"sway", "swaymsg", "grim", "wtype", "python3"})
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            missing += std::string(missing.empty() ? "" : " ") + tool;
    return missing;
}

// Prepares a folder, starts sway without a screen and waits until it answers. display_ is set only
// at that point, so it remains empty on each early return.
WaylandSession::WaylandSession(int width, int height)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/veltrix-wayland.XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    runtime_ = folder_ + "/runtime";
    const bool root = geteuid() == 0;
    chmod(folder, 0755);  // the compositor's user reads its settings here
    mkdir(runtime_.c_str(), 0700);
    // The folder is open to its owner alone, so it must be handed to the user that sway will run
    // as.
    if (root && std::system(("chown " + std::string(kUnprivilegedUser) + " " + runtime_).c_str()) != 0) return;
    const std::string config = folder_ + "/sway.config";
    WriteConfig(config, width, height);

    compositor_ = fork();
    if (compositor_ == 0) {
        // The child and the parent both set the group, so it exists whichever of them runs first,
        // and the destructor can signal the whole group.
        setpgid(0, 0);
        const int log = open((folder_ + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        const std::string runtimeVariable = "XDG_RUNTIME_DIR=" + runtime_;
        const std::string home = "HOME=" + runtime_;
        std::vector<const char*> argv;
        // As root, runuser comes in front to change the user; env -i then starts sway with just
        // the variables listed. The strings behind the pointers have to live until execvp.
        if (root) argv = {"runuser", "-u", kUnprivilegedUser, "--"};
        for (const char* word : {"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", runtimeVariable.c_str(), home.c_str(),
                                 "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1", "sway",
                                 "-c", config.c_str()})
            argv.push_back(word);
        argv.push_back(nullptr);
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (compositor_ < 0) return;
    setpgid(compositor_, compositor_);
    // Up when both its Wayland socket and its control socket are there.
    for (const double deadline = Now() + 20; Now() < deadline; Pause(0.05)) {
        const std::string socket = FileStartingWith(runtime_, "wayland-", ".lock");
        // The sockets can appear before sway answers, so a real request has to succeed as well.
        // swaymsg finds its socket through SWAYSOCK, so display_ may still be empty here.
        if (!socket.empty() && !FileStartingWith(runtime_, "sway-ipc.", ".lock").empty() &&
            Run("swaymsg -t get_outputs >/dev/null 2>&1 && echo up") == "up\n") {
            display_ = socket;
            break;
        }
        // sway has already ended, so waiting longer is pointless. It has been reaped too, and -1
        // keeps the destructor from signalling a process id that may be in use again.
        if (waitpid(compositor_, nullptr, WNOHANG) == compositor_) {
            compositor_ = -1;
            break;
        }
    }
    if (display_.empty()) {
        std::fprintf(stderr, "sway did not start; its log: %s/sway.log\n", folder_.c_str());
        return;
    }
    HoldAKeyboard();
}

void WaylandSession::HoldAKeyboard()
{
    // wtype makes a virtual keyboard that lasts as long as its process. Left sleeping, it keeps a
    // keyboard on the seat between the short runs of Type, until the destructor kills it.
    keyboard_ = fork();
    if (keyboard_ == 0) {
        std::vector<std::string> words = {"env", "-u", "DISPLAY"};
        for (const std::string& variable : ClientEnvironment()) words.push_back(variable);
        for (const char* word : {"wtype", "-s", "86400000"}) words.push_back(word);
        std::vector<char*> argv;
        // The pointers are taken once words is complete, because adding to the vector may move its
        // strings.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The seat has a keyboard once sway lists one.
    for (const double deadline = Now() + 10; Now() < deadline; Pause(0.05))
        if (Run("swaymsg -t get_seats").find("\"capabilities\": 0") == std::string::npos) return;
}

WaylandSession::~WaylandSession()
{
    if (keyboard_ > 0) {
        kill(keyboard_, SIGKILL);
        waitpid(keyboard_, nullptr, 0);
    }
    if (compositor_ > 0) {
        // The negative id reaches the whole group, so sway is signalled also when runuser stands
        // in front of it.
        kill(-compositor_, SIGTERM);
        for (const double deadline = Now() + 5; Now() < deadline; Pause(0.05))
            if (waitpid(compositor_, nullptr, WNOHANG) == compositor_) compositor_ = -1;
        if (compositor_ > 0) {
            // Still there after the grace period; SIGKILL cannot be caught or ignored, so the wait
            // that follows comes to an end.
            kill(-compositor_, SIGKILL);
            waitpid(compositor_, nullptr, 0);
        }
    }
    std::error_code error;
    // The folder of a session that did not start is kept, because the message on standard error
    // points to the log in it.
    if (!folder_.empty() && Started()) fs::remove_all(folder_, error);
}

std::vector<std::string> WaylandSession::ClientEnvironment() const
{
    // The control socket is looked up at each call, so the constructor can use this while sway is
    // still starting.
    return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + display_,
            "SWAYSOCK=" + runtime_ + "/" + FileStartingWith(runtime_, "sway-ipc.", ".lock")};
}

std::string WaylandSession::Run(const std::string& command) const
{
    std::string line = "env -u DISPLAY";
    for (const std::string& variable : ClientEnvironment()) line += " '" + variable + "'";
    // The command stands between single quotes, so it must not hold one itself; double quotes are
    // fine.
    FILE* pipe = popen((line + " sh -c '" + command + "'").c_str(), "r");
    if (!pipe) return "";
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // The exit status is dropped: callers that need to know of success add an echo to the command
    // and look for its word in the output.
    pclose(pipe);
    return output;
}

Rect WaylandSession::WindowRect(const std::string& caption) const
{
    // The tree holds every window; the one titled caption, in output pixels.
    const std::string find =
        "import json, sys\n"
        "def walk(n):\n"
        "    if n.get(\"name\") == sys.argv[1]:\n"
        "        r = n[\"rect\"]; print(r[\"x\"], r[\"y\"], r[\"width\"], r[\"height\"]); sys.exit()\n"
        "    for c in n.get(\"nodes\", []) + n.get(\"floating_nodes\", []): walk(c)\n"
        "walk(json.load(sys.stdin))\n";
    const std::string script = folder_ + "/find_window.py";
    // Written and closed before Run starts python3, which reads it by its path.
    std::ofstream(script) << find;
    std::istringstream words(Run("swaymsg -t get_tree | python3 " + script + " \"" + caption + "\""));
    Rect rect;
    // Without a matching window the script prints nothing, and rect keeps the values it was made
    // with.
    words >> rect.x >> rect.y >> rect.width >> rect.height;
    return rect;
}

Rect WaylandSession::WaitForWindow(const std::string& caption, int width, int height, double seconds) const
{
    Rect rect;
    for (const double deadline = Now() + seconds; Now() < deadline; Pause(0.1)) {
        // Looks for the size as well as the caption, since a window may be listed before it has
        // its final size. After the deadline the last rectangle seen is returned, so the caller
        // has to check it.
        rect = WindowRect(caption);
        if (rect.width == width && rect.height == height) return rect;
    }
    return rect;
}

bool WaylandSession::Type(const std::string& wtypeArgs) const
{
    const bool typed = Run("wtype " + wtypeArgs + " && echo typed") == "typed\n";
    Pause(0.15);  // longer than a frame: one key a frame reaches the game
    return typed;
}

RgbaImage WaylandSession::Screenshot(const Rect& area) const
{
    const std::string file = folder_ + "/grim.png";
    // Removes the previous picture, so that a failed grim cannot pass it off as the new one.
    std::remove(file.c_str());
    std::ostringstream geometry;
    // grim takes the area as "x,y widthxheight", for instance "10,20 640x480"; the space is why it
    // is quoted below.
    geometry << area.x << "," << area.y << " " << area.width << "x" << area.height;
    Run("grim -g \"" + geometry.str() + "\" " + file);
    RgbaImage picture;
    ReadPng(file, picture);
    return picture;
}

}  // namespace testing_support
