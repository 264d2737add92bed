// X11's headers, for the tests that find, read and drive windows. X declares a type
// KeyCode, as the engine's header names its key codes: X's is renamed while its
// headers are read, as the tests use no X key codes.
#ifndef VELTRIX_TEST_X11_HEADERS_H
#define VELTRIX_TEST_X11_HEADERS_H

#define KeyCode XKeyCode
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef KeyCode

#endif
