// Declarations shared between the engine's own source files; not installed.
#ifndef VELTRIX_INTERNAL_H
#define VELTRIX_INTERNAL_H

#include <veltrix/veltrix.h>

#include <cstdio>
#include <optional>
#include <string>

//----------------------------------------------------------------------------------
// The log (log.cpp)
//----------------------------------------------------------------------------------

// Points standard output at a new, empty "Log.txt" and makes it unbuffered. When the
// file cannot be opened, says why on standard error once and points standard output
// at /dev/null instead, so that its descriptor is never left free.
void OpenLog();
// False when "Log.txt" could not be opened and the engine's lines go nowhere.
bool LogWritten();
// Writes one of the engine's lines, formatted as by printf, to the log.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes ready text to the log at once, in as few pieces as the system allows.
void LogBlock(const char* text, size_t size);

//----------------------------------------------------------------------------------
// Files the engine reads (files.cpp)
//----------------------------------------------------------------------------------

// Whether path names a regular file (following symbolic links). Asked before opening
// a file to read: opening a named pipe waits for a writer, and a device such as
// /dev/zero never ends.
bool IsRegularFile(const std::string& path);
// Opens path for reading in binary mode when it names a regular file; null otherwise.
std::FILE* OpenRegularFile(const std::string& path);

//----------------------------------------------------------------------------------
// OpenGL contexts and texture names (texture.cpp)
//----------------------------------------------------------------------------------

// Counts the windows Engine::Init has opened. SDL 1.2 makes a new OpenGL context with
// every video mode, so a GL name made under an older count belongs to a context that
// is gone (or not ours) and must not be deleted.
extern unsigned gl_context_generation;

// True while an SDL window with an OpenGL context exists.
bool OpenGLContextExists();
// Whether a list of names separated by spaces, as OpenGL and GLX give their extensions,
// holds name (null: an empty list).
inline bool ListHoldsName(const char* list, const char* name)
{
    std::string padded = std::string(" ") + (list ? list : "") + " ";
    return padded.find(std::string(" ") + name + " ") != std::string::npos;
}
// Records that texture's gl_texture was made in the context current now.
void NoteGlNameMade(Texture* texture);
// Deletes texture's GL name if the context that made it is still current; in any
// case texture holds no GL name afterwards.
void ReleaseGlName(Texture* texture);

//----------------------------------------------------------------------------------
// Decoding images held in memory (image.cpp), for archive members
//----------------------------------------------------------------------------------

// Decodes count bytes of an image file (SDL_image) into texture's surface, converted
// to the display format with alpha; sets width and height. False, texture untouched,
// when the bytes do not decode or no video mode exists to convert for.
bool DecodeSoftwareImage(Texture* texture, const void* bytes, int count);
// Decodes count bytes of an image file (the platform's decoder) into a new OpenGL
// texture of the current context; sets gl_texture, width and height. False, texture
// untouched, when the bytes do not decode or the texture cannot be made.
bool DecodeOpenGLImage(Texture* texture, const void* bytes, int count);

//----------------------------------------------------------------------------------
// Platform seams (platform_native.cpp natively, platform_web.cpp in the browser build)
//----------------------------------------------------------------------------------

// Decodes an image file, or count bytes of one, into 8-bit pixels with the channel
// count the image has; null when it does not decode. Release with FreeDecodedImage.
unsigned char* DecodeImageFile(const std::string& file, int& width, int& height, int& channels);
unsigned char* DecodeImageBytes(const void* bytes, int count, int& width, int& height, int& channels);
void FreeDecodedImage(unsigned char* pixels);
// Makes a new OpenGL texture of the current context from decoded pixels and leaves
// it bound; 0 when it cannot be made.
unsigned int MakeGlTexture(const unsigned char* pixels, int width, int height, int channels);

// Scales picture by scale_x, scale_y, then turns it by angle degrees (clockwise on the
// screen for a positive angle): a new surface, or null where that cannot be done.
SDL_Surface* ScaleAndTurn(SDL_Surface* picture, float angle, float scale_x, float scale_y);

// Takes one input event from SDL into event; leaves its type 0 when there is none.
void TakeEvent(SDL_Event& event);
// SDL's key-state array, indexed by SDLK_ names.
Uint8* KeyStates();

// Sleeps milliseconds (none for 0 or less). In a browser every call hands the page back
// to it for a moment, which is when it shows the frame.
void WaitMillis(int milliseconds);
// Whether the OpenGL window is better shown without a buffer swap, its back buffer kept
// as it is (GLX_MESA_copy_sub_buffer, where OpenGL draws on the CPU and only changed
// parts need drawing again). ShowGlWindowKeepingBackBuffer does so for a window that
// CanShowGlWindowKeepingBackBuffer said yes for; false when it cannot.
bool CanShowGlWindowKeepingBackBuffer();
bool ShowGlWindowKeepingBackBuffer(int width, int height);
// True where the OpenGL frame is shown while the program waits rather than at the buffer
// swap (a browser): the screen is then cleared after the frame's wait, not before it.
extern const bool kFrameShownWhileWaiting;

//----------------------------------------------------------------------------------
// Drawing text mode's glyphs (draw.cpp)
//----------------------------------------------------------------------------------

// The glyphs of one drawing of the text buffer, which the engine alone draws: nothing
// can move the model-view matrix or bind another texture between them, so in OpenGL a
// run of plain glyphs loads the identity once and sends all its quads between one
// glBegin and glEnd: one batch for the driver (a browser's GL emulation would make a
// draw call of every glBegin). Make one per drawing and End it before any other GL
// call: it must not outlive a call back into the application.
class GlyphRun {
public:
    // Draws one font cell exactly as the rectangle Blit with the same arguments.
    void Draw(Texture* font, int x, int y, int src_x, int src_y, int src_w, int src_h, float angle,
              float scale_x, float scale_y);
    // Ends the open batch of quads, if any.
    void End();
    ~GlyphRun() { End(); }

private:
    bool identityLoaded_ = false;  // this run's last draw left the identity matrix loaded
    bool quadsOpen_ = false;       // inside glBegin(GL_QUADS), the font bound
};

//----------------------------------------------------------------------------------
// Frame timing across a restart of SDL (frame.cpp)
//----------------------------------------------------------------------------------

// Called by Engine::Quit just before SDL_Quit.
void NoteSdlShutdown();
// Called by Engine::Init just after SDL_Init. The classic SDL 1.2 keeps its tick count
// running across SDL_Quit and SDL_Init; sdl12-compat (SDL2) starts it from 0 again.
// After such a restart the timing globals are moved onto the new count, so the frame
// time and the frame-rate period go on as if the count had kept running.
void CarryTimingOverSdlRestart();

//----------------------------------------------------------------------------------
// Player comforts: the window's size and presentation (presentation.cpp), gamepads
// (gamepad.cpp), screenshots (screenshot.cpp), and the keys that drive them
// (comforts.cpp). Until Engine::EnableComforts each of these does exactly what the
// plain engine does.
//----------------------------------------------------------------------------------

// Opens Init's video mode (rendererFlags: SDL_OPENGL or 0) at the player's size.
// Returns the surface the software renderer draws into (the window's own at 1x, else
// a picture of the application's size that is magnified onto the window), the video
// surface in OpenGL, or null when SDL refuses the mode.
SDL_Surface* OpenVideoMode(Engine& engine, Uint32 rendererFlags);
// Shows the finished frame (SDL_Flip or the buffer swap), magnifying it first when
// the window is larger than the application, and saves a screenshot if one was asked.
void PresentFrame(Engine& engine);
// Clears the OpenGL frame for the next one: the window's part the application draws in.
void ClearOpenGLFrame(const Engine& engine);
// Maps a window position to the application's own size.
void MapToApplication(int& x, int& y);
// Acts on the event the frame took: comfort keys become no event, gamepad events a
// key press (or no event), and mouse events carry the application's coordinates.
void TakeComfortEvent(Engine& engine);

// Turns the window comforts on, the windowed size startScale times the application's,
// and applies it at once when a window is open.
void TurnOnWindowComforts(Engine& engine, int startScale);
// Alt+Enter: fullscreen at the desktop's size, or back to the window.
void ToggleFullscreen(Engine& engine);
// Alt+Plus (+1) and Alt+Minus (-1): the window one whole multiple larger or smaller.
void StepWindowScale(Engine& engine, int step);

// Turns gamepads on, with the keys the first pad's buttons give.
void SetPadButtons(std::vector<PadButton> buttons);
// Opens the first gamepad, if gamepads are on and one is plugged in.
void OpenFirstPad();
// Whether event comes from a gamepad; if so, key is the key code it gives (0: none).
bool PadEventToKey(const SDL_Event& event, int& key);

// Makes the next PresentFrame save the window's picture as a new PNG file.
void AskForScreenshot();
// Saves the window's picture if a screenshot was asked for: from window (software),
// or from the OpenGL back buffer when window is null.
void TakeAskedScreenshot(SDL_Surface* window);

//----------------------------------------------------------------------------------
// Renderer chooser (chooser.cpp)
//----------------------------------------------------------------------------------

// Opens the chooser's small software window on `engine` and waits until the user
// presses O (OpenGL) or S (Software) or closes it (Software). Leaves the engine
// reset, with SDL still started. Nothing when the chooser's window cannot be opened.
std::optional<Renderer> RunRendererChooser(Engine& engine);

#endif
