// SPDX-License-Identifier: Zlib
// A headless Wayland desktop for end-to-end tests: sway on wlroots' headless backend
// with the pixman renderer (no GPU, no seat devices), run as an unprivileged user with
// a runtime folder of its own; keys typed with wtype (a virtual keyboard), pictures
// taken with grim. Windows float, as on the desktops of the Raspberry Pi and most others.
#ifndef VELTRIX_TEST_WAYLAND_SESSION_H
#define VELTRIX_TEST_WAYLAND_SESSION_H

#include "png_file.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class WaylandSession {
public:
    // The output is width x height pixels. Started() tells whether it came up.
    WaylandSession(int width, int height);
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // The tools a session needs that are not installed ("" when all are).
    static std::string MissingTools();
    bool Started() const { return !display_.empty(); }
    // What a client needs in its environment, as NAME=VALUE words for env(1).
    std::vector<std::string> ClientEnvironment() const;
    // Where the window titled caption stands on the output (width 0 when there is none).
    Rect WindowRect(const std::string& caption) const;
    // Waits up to seconds for such a window of width x height.
    Rect WaitForWindow(const std::string& caption, int width, int height, double seconds) const;
    // Types with wtype (its arguments: "-k Right", "-M alt -k Return -m alt", "q").
    bool Type(const std::string& wtypeArgs) const;
    // The output's pixels in the rectangle, read with grim (empty when it failed).
    RgbaImage Screenshot(const Rect& area) const;

private:
    // A seat without devices has no keyboard, and a keyboard that comes and goes with
    // each wtype is one that SDL may not have bound yet when its keys arrive: a
    // virtual keyboard of its own stays the whole session.
    void HoldAKeyboard();
    std::string Run(const std::string& command) const;

    std::string folder_, runtime_, display_;
    pid_t compositor_ = -1;
    pid_t keyboard_ = -1;
};

}  // namespace testing_support

#endif
