// SPDX-License-Identifier: Zlib
// Opens a software window with the installed engine, runs one frame and checks
// the engine's log.
#include <veltrix/veltrix.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

int main()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    bool ok;
    {
        Engine engine;
        ok = engine.Init(64, 48, 32, 0, Renderer::Software) && engine.Update();
    }
    std::ifstream log("Log.txt");
    std::stringstream text;
    text << log.rdbuf();
    bool logged = text.str().rfind(Veltrix_VERSION + "\n\n", 0) == 0 &&
                  text.str().find("Creating SOFTWARE window OK") != std::string::npos;
    std::fprintf(stderr, "consumer: window %s, log %s\n", ok ? "ok" : "failed", logged ? "ok" : "wrong");
    return ok && logged ? 0 : 1;
}
