// SPDX-License-Identifier: Zlib
// Everything the engine holds beyond the public Engine object, in one structure grouped
// by concern. The Engine's own fields are part of the library's binary interface and
// cannot grow, so the rest lives here, reached through Internals(): one place to see
// what the engine keeps, and no engine state hidden in the files that use it.
#ifndef VELTRIX_STATE_H
#define VELTRIX_STATE_H

#include <veltrix/veltrix.h>

#include "archive_format.h"

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class RenderBackend;

// The window's size as the player chose it, and where the application's picture lies
// in it (window.cpp).
struct WindowState {
    bool comfortsOn = false;  // the player's window sizes are on
    int scale = 1;            // windowed size as a whole multiple, 1 to 3
    bool fullscreen = false;
    int desktopWidth = 0;     // the desktop's size, learnt before the first video mode
    int desktopHeight = 0;
    // The application's picture lies in the window magnified factor times, its
    // top-left corner at (left, top).
    int factor = 1;
    int left = 0;
    int top = 0;
    bool magnified = false;   // the window is not the application's size
};

// The software renderer's picture of the application's size, magnified onto the
// window when that is larger (software_magnifier.cpp).
struct SoftwareMagnifier {
    SDL_Surface* picture = nullptr;  // owned
    SDL_Surface* window = nullptr;   // the video surface it is magnified onto
    bool barsShown = false;          // the whole window has been shown since the mode was set
};

// The OpenGL extension calls that draw into a texture (framebuffer objects).
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC generate = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC check = nullptr;
};

// The OpenGL renderer's texture the frame is drawn into at 1x, magnified onto a larger
// window (gl_magnifier.cpp).
struct GlMagnifier {
    GLuint texture = 0;
    GLuint framebuffer = 0;   // draws into texture; 0 without framebuffer objects
    unsigned generation = 0;  // the context texture and framebuffer belong to
    int textureWidth = 0;     // power-of-two sides, which every OpenGL takes
    int textureHeight = 0;
    bool partial = false;     // only changed parts are drawn, the back buffer kept
    bool swapped = false;     // the window has had a buffer swap since its mode was set
    FramebufferCalls calls;
    std::vector<Uint8> rows;  // the frame read back, to find what changed
};

// A batch of text mode's glyphs being sent to OpenGL (opengl_backend.cpp).
struct GlyphBatch {
    bool identityLoaded = false;  // the last draw left the identity matrix loaded
    bool quadsOpen = false;       // inside glBegin(GL_QUADS), the font bound
};

// How frames reach the window (the renderer backends and the magnifiers).
struct PresentationState {
    const RenderBackend* backend = nullptr;  // the renderer's backend, picked by Engine::Init
    // The frame's rows as last magnified into the window, either renderer; empty:
    // none are there yet (changed_rows.cpp).
    std::vector<Uint8> shownRows;
    SoftwareMagnifier software;
    GlMagnifier gl;
    GlyphBatch glyphs;
};

// The first gamepad (gamepad.cpp).
struct PadState {
    bool on = false;
    std::vector<PadButton> buttons;  // the keys its buttons give
    int stickDirection[2] = {0, 0};  // -1, 0 or 1 along the left stick's x and y axes
    Uint8 hatPosition = SDL_HAT_CENTERED;
};

// Motion held out of SDL's queue (platform_native.cpp): the latest event of the mouse
// and of each joystick axis and ball not yet delivered, in the order they first moved.
// SDL may post events, and so hold motion, on a thread of its own: lock first.
struct HeldMotion {
    std::mutex lock;
    std::array<SDL_Event, 64> latest;
    size_t count = 0;
};

// Input beyond the event of the frame.
struct InputState {
    int frameKey = KeyNone;  // the key code of the frame's event, as Engine::KeyPressed gives it
    HeldMotion motion;
    PadState pad;
    // Keys down now, by SDLK_ code, where the platform repeats held keys as further
    // presses (platform_web.cpp).
    std::unordered_set<int> heldKeys;
};

// SDL's tick count and the steady clock's time when SDL was last shut down (frame.cpp).
struct SdlShutdown {
    Uint32 ticks;
    std::chrono::steady_clock::time_point at;
};

struct TimeState {
    std::optional<SdlShutdown> lastShutdown;  // empty while SDL runs as started
};

// OpenGL texture names and the contexts they belong to (opengl_textures.cpp).
struct TextureState {
    // Counts the windows opened. SDL 1.2 makes a new OpenGL context with every video
    // mode, so a GL name made under an older count belongs to a context that is gone
    // (or not ours) and must not be deleted.
    unsigned contextGeneration = 0;
    // The generation in which each texture's GL name was made; kept beside the
    // textures, whose fields are part of the library's binary interface.
    std::unordered_map<const Texture*, unsigned> glNameGeneration;
};

struct LogState {
    bool discarded = false;  // "Log.txt" could not be opened: the lines go nowhere
};

// The player comforts' keys (comforts.cpp) and screenshots (screenshot.cpp).
struct ComfortState {
    bool on = false;
    bool screenshotAsked = false;  // the next frame shown is saved as a picture
};

// The archive writer (archive.cpp, archive_format.cpp).
struct ArchiveState {
    std::string lastError;  // why the last SaveToRF refused; empty after one that stored
    rf::KeptSurvey kept;    // the survey of the archive last appended to
};

// Sound effects (sound.cpp). The program's wish for audio outlives the SDL that
// Engine::Quit shuts down: the next Engine::Init opens the device again.
struct AudioState {
    bool wanted = false;     // the program called OpenAudio
    bool open = false;       // the mixer is open now
    bool noDevice = false;   // the device would not open: every call does nothing
    bool muted = false;
    int muteKey = KeyNone;
    float volume = 1.0f;     // the program's volume
    std::vector<Sound*> sounds;  // every live sound, in order of construction
    std::vector<Music*> musics;  // every live piece of music, in order of construction
    Music* music = nullptr;      // the piece the program asked to play; null: none
    bool musicLoops = false;     // whether that piece plays over and over
    bool musicMuted = false;     // the music alone is off
    bool musicHeld = false;      // the music stands where it is (PauseMusic)
    int musicKey = KeyNone;
    float musicVolume = 1.0f;
};

struct EngineState {
    WindowState window;
    PresentationState presentation;
    InputState input;
    TimeState time;
    TextureState textures;
    LogState log;
    ComfortState comforts;
    ArchiveState archive;
    AudioState audio;
};

// The engine's state for the process. It lives as long as the process: textures and
// engines held as static objects may be destroyed in any order and still find it.
EngineState& Internals();

#endif
