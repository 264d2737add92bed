// SPDX-License-Identifier: Zlib
// Player comforts an application turns on with one call: the keys that drive them
// (Alt+Enter, Alt+Plus, Alt+Minus, F12), gamepad events turned into key presses, and
// mouse events carrying the application's own coordinates.
#include "internal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The window's start scale from VELTRIX_SCALE: 1 (the default), 2 or 3.
int StartScaleFromEnvironment()
{
    const char* value = std::getenv("VELTRIX_SCALE");
    if (!value) return 1;
    std::string scale = value;
    if (scale == "1" || scale == "2" || scale == "3") return scale[0] - '0';
    LogLine("Error: VELTRIX_SCALE=%s is not 1, 2 or 3!\n", value);
    return 1;
}

// Acts on a comfort key; false when the key is not one.
bool ActOnComfortKey(Engine& engine, const SDL_keysym& key)
{
    bool alt = key.mod & KMOD_ALT;
    switch (key.sym) {
    case SDLK_F12:
        AskForScreenshot();
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (alt) ToggleFullscreen(engine);
        return alt;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // the plus key without shift on most layouts
    case SDLK_KP_PLUS:
        if (alt) StepWindowScale(engine, +1);
        return alt;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        if (alt) StepWindowScale(engine, -1);
        return alt;
    default:
        return false;
    }
}

// The SDL key that gives a named code; SDLK_UNKNOWN for the rest.
SDLKey NamedKeySym(int code)
{
    switch (code) {
    case KeyUp: return SDLK_UP;
    case KeyDown: return SDLK_DOWN;
    case KeyLeft: return SDLK_LEFT;
    case KeyRight: return SDLK_RIGHT;
    case KeyReturn: return SDLK_RETURN;
    case KeyBackspace: return SDLK_BACKSPACE;
    default: return SDLK_UNKNOWN;
    }
}

// Makes event a press of the key that gives code.
void MakeKeyPress(SDL_Event& event, int code)
{
    event = SDL_Event();
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = NamedKeySym(code);
    if (event.key.keysym.sym != SDLK_UNKNOWN) return;
    event.key.keysym.sym = code > 0 && code < 128 ? static_cast<SDLKey>(code) : SDLK_UNKNOWN;
    event.key.keysym.unicode = static_cast<Uint16>(code);
}

// A template because SDL builds differ in the type of an event's coordinates.
template <typename Coordinate>
void MapEventPosition(Coordinate& x, Coordinate& y)
{
    int ax = x, ay = y;
    MapToApplication(ax, ay);
    x = static_cast<Coordinate>(ax);
    y = static_cast<Coordinate>(ay);
}

}  // namespace

void Engine::EnableComforts(std::vector<PadButton> buttons)
{
    Internals().comforts.on = true;
    SetPadButtons(std::move(buttons));
    if (initialised) OpenFirstPad();
    TurnOnWindowComforts(*this, StartScaleFromEnvironment());
}

void TakeComfortEvent(Engine& engine, int& key)
{
    if (!Internals().comforts.on) return;
    SDL_Event& event = engine.event;
    int padKey = KeyNone;
    if (PadEventToKey(event, padKey)) {
        // Programs that read the event see the key press the pad gives.
        key = padKey;
        if (key != KeyNone) MakeKeyPress(event, key);
        else event.type = 0;
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        // Comfort keys are keys held with Alt, or F12, which types nothing: they are
        // told by the key itself, not by the character it types.
        if (ActOnComfortKey(engine, event.key.keysym)) event.type = 0, key = KeyNone;
        break;
    case SDL_MOUSEMOTION:
        MapEventPosition(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        MapEventPosition(event.button.x, event.button.y);
        break;
    default:
        break;
    }
}
