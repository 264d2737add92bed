// SPDX-License-Identifier: Zlib
// The first gamepad as a keyboard: its d-pad and left stick give the arrow key codes,
// its buttons the keys the application named. A direction gives one key when it is
// taken, as a held key does; the stick needs a firm push and a clear return (a dead
// zone with hysteresis), so a resting or trembling stick gives nothing.
#include "internal.h"

#include <cstdio>

namespace {

// The stick counts as pushed from this far out, and as back only within this.
const int kPushedFrom = 16384;
const int kBackWithin = 8192;

PadState& Pad()
{
    return Internals().input.pad;
}

// The stick's direction along one axis after it reads value, having been previous.
int StickDirection(int value, int previous)
{
    int sign = value < 0 ? -1 : 1;
    int distance = value < 0 ? -value : value;
    if (distance >= kPushedFrom) return sign;
    if (distance < kBackWithin || sign != previous) return 0;
    return previous;
}

int AxisKey(const SDL_JoyAxisEvent& axis)
{
    if (axis.axis > 1) return 0;  // only the left stick
    int& direction = Pad().stickDirection[axis.axis];
    int now = StickDirection(axis.value, direction);
    bool taken = now != 0 && now != direction;
    direction = now;
    if (!taken) return 0;
    if (axis.axis == 0) return now < 0 ? KeyLeft : KeyRight;
    return now < 0 ? KeyUp : KeyDown;
}

// The first direction the hat has newly taken (a diagonal gives its vertical part).
int HatKey(const SDL_JoyHatEvent& hat)
{
    if (hat.hat != 0) return 0;
    Uint8 taken = hat.value & ~Pad().hatPosition;
    Pad().hatPosition = hat.value;
    if (taken & SDL_HAT_UP) return KeyUp;
    if (taken & SDL_HAT_DOWN) return KeyDown;
    if (taken & SDL_HAT_LEFT) return KeyLeft;
    if (taken & SDL_HAT_RIGHT) return KeyRight;
    return 0;
}

int ButtonKey(const SDL_JoyButtonEvent& button)
{
    for (const PadButton& mapped : Pad().buttons)
        if (mapped.button == button.button) return mapped.key;
    return 0;
}

}  // namespace

void SetPadButtons(std::vector<PadButton> buttons)
{
    Pad().on = true;
    Pad().buttons = std::move(buttons);
}

void OpenFirstPad()
{
    PadState& pad = Pad();
    pad.stickDirection[0] = pad.stickDirection[1] = 0;
    pad.hatPosition = SDL_HAT_CENTERED;
    if (!pad.on || SDL_NumJoysticks() < 1) return;
    SDL_JoystickEventState(SDL_ENABLE);
    if (SDL_JoystickOpened(0) || SDL_JoystickOpen(0)) LogLine("Gamepad %s OK\n", SDL_JoystickName(0));
}

bool PadEventToKey(const SDL_Event& event, int& key)
{
    key = 0;
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        if (event.jaxis.which == 0) key = AxisKey(event.jaxis);
        return true;
    case SDL_JOYHATMOTION:
        if (event.jhat.which == 0) key = HatKey(event.jhat);
        return true;
    case SDL_JOYBUTTONDOWN:
        if (event.jbutton.which == 0) key = ButtonKey(event.jbutton);
        return true;
    case SDL_JOYBUTTONUP:
    case SDL_JOYBALLMOTION:
        return true;
    default:
        return false;
    }
}
