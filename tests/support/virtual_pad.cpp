// SPDX-License-Identifier: Zlib
// A gamepad for a machine that has none, preloaded (LD_PRELOAD) into an SDL 1.2
// program that runs on sdl12-compat: when the program starts SDL's joystick part,
// a virtual pad is attached through SDL2 underneath, so that the program sees a pad
// as real as any (SDL_NumJoysticks 1, its axis, hat and button events). The test
// moves it by writing lines to a named pipe:
//   plug            attach the pad now (with VIRTUAL_PAD_PLUGGED=0 it is not there at start)
//   axis N VALUE    axis N (0 and 1 the left stick) to VALUE, -32768..32767
//   hat N VALUE     hat N to VALUE (SDL_HAT_UP 1, RIGHT 2, DOWN 4, LEFT 8, 0 centred)
//   button N 0|1    button N let go or held
// Environment: VIRTUAL_PAD_PIPE names the pipe (none: the pad stands still);
// VIRTUAL_PAD_PLUGGED=0 leaves the pad out until "plug". The classic SDL 1.2 has no
// SDL2 underneath: there the library says so on standard error and does nothing.
#include <SDL2/SDL_joystick.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr Uint32 kInitJoystick = 0x200;  // SDL_INIT_JOYSTICK, the same in SDL 1.2 and SDL2
constexpr int kAxes = 6, kButtons = 11, kHats = 1;

// SDL2's functions, found in the SDL2 that sdl12-compat loaded (the names clash with
// SDL 1.2's, so they are never linked).
struct Sdl2 {
    int (*InitSubSystem)(Uint32) = nullptr;
    Uint32 (*WasInit)(Uint32) = nullptr;
    int (*AttachVirtualEx)(const SDL_VirtualJoystickDesc*) = nullptr;
    SDL_Joystick* (*Open)(int) = nullptr;
    int (*SetAxis)(SDL_Joystick*, int, Sint16) = nullptr;
    int (*SetHat)(SDL_Joystick*, int, Uint8) = nullptr;
    int (*SetButton)(SDL_Joystick*, int, Uint8) = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// SDL2's functions, or null when the program runs on the classic SDL 1.2.
const Sdl2* Sdl2Functions()
{
    static const Sdl2* functions = [] {
        static Sdl2 sdl2;
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (!library || !Find(library, "SDL_InitSubSystem", sdl2.InitSubSystem) ||
            !Find(library, "SDL_WasInit", sdl2.WasInit) ||
            !Find(library, "SDL_JoystickAttachVirtualEx", sdl2.AttachVirtualEx) ||
            !Find(library, "SDL_JoystickOpen", sdl2.Open) ||
            !Find(library, "SDL_JoystickSetVirtualAxis", sdl2.SetAxis) ||
            !Find(library, "SDL_JoystickSetVirtualHat", sdl2.SetHat) ||
            !Find(library, "SDL_JoystickSetVirtualButton", sdl2.SetButton)) {
            std::fprintf(stderr, "virtual pad: no SDL2 with virtual joysticks underneath; no pad\n");
            return static_cast<const Sdl2*>(nullptr);
        }
        return static_cast<const Sdl2*>(&sdl2);
    }();
    return functions;
}

std::mutex padLock;
SDL_Joystick* pad = nullptr;       // the attached pad, opened through SDL2
bool plugged = false;              // "plug" came, or the pad is there from the start

// Attaches and opens the pad in SDL2's joystick part, starting that part first. A
// pad attached before SDL_Quit went with it, so a new start attaches it again.
void AttachPad(const Sdl2& sdl2)
{
    if (pad && sdl2.WasInit(kInitJoystick)) return;
    pad = nullptr;
    if (sdl2.InitSubSystem(kInitJoystick) < 0) return;
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    desc.nhats = kHats;
    desc.name = "Virtual test pad";
    const int index = sdl2.AttachVirtualEx(&desc);
    if (index >= 0) pad = sdl2.Open(index);
    std::fprintf(stderr, "virtual pad: %s\n", pad ? "attached" : "could not be attached");
}

// Carries out one line of the script.
void Obey(const Sdl2& sdl2, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    int number = 0, value = 0;
    words >> command >> number >> value;
    std::lock_guard<std::mutex> hold(padLock);
    if (command == "plug") {
        plugged = true;
        if (sdl2.WasInit(kInitJoystick)) AttachPad(sdl2);
        return;
    }
    if (!pad) return;
    if (command == "axis") sdl2.SetAxis(pad, number, static_cast<Sint16>(value));
    else if (command == "hat") sdl2.SetHat(pad, number, static_cast<Uint8>(value));
    else if (command == "button") sdl2.SetButton(pad, number, static_cast<Uint8>(value));
    else std::fprintf(stderr, "virtual pad: unknown line \"%s\"\n", line.c_str());
}

// Reads the script from the pipe, line by line, for as long as the program runs (and
// again whenever the test opens the pipe anew).
void FollowScript(std::string pipe)
{
    const Sdl2* sdl2 = Sdl2Functions();
    if (!sdl2) return;
    for (;;) {
        std::ifstream script(pipe);
        if (!script) return;
        for (std::string line; std::getline(script, line);) Obey(*sdl2, line);
    }
}

// Before SDL 1.2 starts its joystick part, the pad is attached, so that the program
// counts it among its joysticks; the script is followed from the first start on.
void BeforeJoystickStart(Uint32 flags)
{
    if (!(flags & kInitJoystick)) return;
    const Sdl2* sdl2 = Sdl2Functions();
    if (!sdl2) return;
    {
        std::lock_guard<std::mutex> hold(padLock);
        if (plugged) AttachPad(*sdl2);
    }
    static std::once_flag scriptStarted;
    std::call_once(scriptStarted, [] {
        if (const char* pipe = std::getenv("VIRTUAL_PAD_PIPE")) std::thread(FollowScript, std::string(pipe)).detach();
    });
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

[[gnu::constructor]] void NotePluggedAtStart()
{
    const char* atStart = std::getenv("VIRTUAL_PAD_PLUGGED");
    plugged = !atStart || std::strcmp(atStart, "0") != 0;
}

}  // namespace

// SDL 1.2's two starts, each passed on to the library's own after the pad is attached.
extern "C" int SDL_Init(Uint32 flags)
{
    static const auto init = Next<int (*)(Uint32)>("SDL_Init");
    BeforeJoystickStart(flags);
    return init(flags);
}

extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    static const auto initSubSystem = Next<int (*)(Uint32)>("SDL_InitSubSystem");
    BeforeJoystickStart(flags);
    return initSubSystem(flags);
}
