// SPDX-License-Identifier: Zlib
// Declarations shared between the engine's own source files; not installed. The
// engine's state (state.h), the platform list (platform.h) and the renderer backends
// (backend.h) have headers of their own; this one gathers the rest by concern.
#ifndef VELTRIX_INTERNAL_H
#define VELTRIX_INTERNAL_H

#include <veltrix/veltrix.h>

#include "backend.h"
#include "platform.h"
#include "state.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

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

// A new Texture, Sound or Music naming file in archive, loaded by load(resource).
// Without the memory for the object itself there is none to give: null, after
// outOfMemory(), which logs the error line; a load that runs out of memory later
// leaves the object empty, as any failed load does.
template <typename Resource, typename Load, typename OutOfMemory>
Resource* NewLoadedResource(const std::string& file, const std::string& archive, Load load,
                            OutOfMemory outOfMemory)
{
    Resource* resource = nullptr;
    try {
        resource = new Resource;
        resource->file = file;
        resource->archive = archive;
        load(*resource);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    return resource;
}

// Whether a list of names separated by spaces, as OpenGL and GLX give their extensions,
// holds name (null: an empty list).
inline bool ListHoldsName(const char* list, const char* name)
{
    std::string padded = std::string(" ") + (list ? list : "") + " ";
    return padded.find(std::string(" ") + name + " ") != std::string::npos;
}

//----------------------------------------------------------------------------------
// Measuring pictures before they are decoded (picture_size.cpp)
//----------------------------------------------------------------------------------

// The longest side of a picture the engine loads. An engine of a few hundred pixels
// a side never needs more, and a larger picture would cost its decoder minutes and
// gigabytes of memory (at most 8192 x 8192, 256 MiB of pixels).
const long long kLargestPictureSide = 8192;
// Whether the picture in count bytes of a picture file, or in a file, may be decoded:
// it is a PNG, JPEG, GIF or BMP (the formats the engine reads), its header is whole and
// sound, and it is at most kLargestPictureSide a side (and a file can be read).
bool PictureAllowed(const void* bytes, size_t count);
bool PictureFileAllowed(const std::string& file);

//----------------------------------------------------------------------------------
// Drawing (draw.cpp)
//----------------------------------------------------------------------------------

// Whether an image centred on (x, y) is drawn at all: a window exists and the point
// lies in it, or (edgeIncluded) on its right or bottom edge.
bool DrawableAt(int x, int y, bool edgeIncluded);

//----------------------------------------------------------------------------------
// OpenGL contexts and texture names (opengl_textures.cpp)
//----------------------------------------------------------------------------------

// True while an SDL window with an OpenGL context exists.
bool OpenGLContextExists();
// Records that texture's gl_texture was made in the context current now.
void NoteGlNameMade(Texture* texture);
// Deletes texture's GL name if the context that made it is still current; in any
// case texture holds no GL name afterwards.
void ReleaseGlName(Texture* texture);
// Sets the OpenGL state for 2D drawing with a logical size w x h. False on a GL error.
bool SetGlProjection(int w, int h);

//----------------------------------------------------------------------------------
// The window and its size (window.cpp)
//----------------------------------------------------------------------------------

// Opens the window for the engine's renderer at the player's size, as Init does and as
// the comfort keys do when they resize it: the old context's names are given up first,
// since a new video mode may come with a new context. False when SDL refuses the mode.
bool OpenEngineWindow(Engine& engine);
// Opens a video mode for the renderer (rendererFlags: SDL_OPENGL or 0) at the player's
// size. Returns the surface the renderer draws on (see RenderBackend::FitToWindow), or
// null when SDL refuses the mode.
SDL_Surface* OpenVideoMode(Engine& engine, Uint32 rendererFlags);
// Maps a window position to the application's own size.
void MapToApplication(int& x, int& y);
// Turns the window comforts on, the windowed size startScale times the application's,
// and applies it at once when a window is open.
void TurnOnWindowComforts(Engine& engine, int startScale);
// Alt+Enter: fullscreen at the desktop's size, or back to the window.
void ToggleFullscreen(Engine& engine);
// Alt+Plus (+1) and Alt+Minus (-1): the window one whole multiple larger or smaller.
void StepWindowScale(Engine& engine, int step);

//----------------------------------------------------------------------------------
// Magnifying a frame onto a larger window: what changed (changed_rows.cpp), the
// software picture (software_magnifier.cpp), the OpenGL texture (gl_magnifier.cpp)
//----------------------------------------------------------------------------------

// The rectangles of a picture (rows of width pixels of bytes each, pitch apart) that
// differ from the rows shown last, which are brought up to date; the whole picture
// when none were shown yet.
std::vector<SDL_Rect> TakeChangedRects(const Uint8* pixels, int pitch, int width, int height, int bytes);
// Forgets the rows shown: the next frame is magnified whole.
void ForgetShownRows();

// The surface the software renderer draws on in the window video: the window itself
// at the application's size, else a picture of that size magnified onto it.
SDL_Surface* FitSoftwarePicture(const Engine& engine, SDL_Surface* video);
// Whether the application draws into the software picture, not the window.
bool SoftwarePictureInUse(const Engine& engine);
// Magnifies what changed in the software picture onto the window and shows it.
void ShowMagnifiedSoftware(const Engine& engine);
void FreeSoftwarePicture();

// Gets a new OpenGL window ready: at the application's size it is drawn into as ever;
// larger, the frame goes to a texture at 1x that is magnified onto the window.
void StartGlWindow(const Engine& engine);
// Whether the frame is drawn into the magnifier's texture (made in the context now current).
bool GlPictureLives();
void ReleaseGlPicture();
// Draws the frame magnified into the window's back buffer, takes any screenshot asked
// for, shows the window and points the drawing back at the 1x frame.
void PresentMagnifiedGl(const Engine& engine);
// Clears the OpenGL frame for the next one: the window's part the application draws in.
void ClearOpenGLFrame(const Engine& engine);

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
// Player comforts: the keys that drive them (comforts.cpp), gamepads (gamepad.cpp),
// screenshots (screenshot.cpp). Until Engine::EnableComforts each of these does
// exactly what the plain engine does.
//----------------------------------------------------------------------------------

// Acts on the event the frame took and on its key code: comfort keys become no event
// and no key, gamepad events a key press and its code (or no event), and mouse events
// carry the application's coordinates.
void TakeComfortEvent(Engine& engine, int& key);

// Turns gamepads on, with the keys the first pad's buttons give.
void SetPadButtons(std::vector<PadButton> buttons);
// Opens the first gamepad, if gamepads are on and one is plugged in.
void OpenFirstPad();
// Whether event comes from a gamepad; if so, key is the key code it gives (0: none).
bool PadEventToKey(const SDL_Event& event, int& key);

// Makes the next frame shown save the window's picture as a new PNG file.
void AskForScreenshot();
// Saves the window's picture, read back from the backend, if a screenshot was asked for.
void TakeAskedScreenshot(const RenderBackend& backend);

//----------------------------------------------------------------------------------
// Renderer chooser (chooser.cpp)
//----------------------------------------------------------------------------------

// Opens the chooser's small software window on `engine` and waits until the user
// presses O (OpenGL) or S (Software) or closes it (Software). Leaves the engine
// reset, with SDL still started. Nothing when the chooser's window cannot be opened.
std::optional<Renderer> RunRendererChooser(Engine& engine);

//----------------------------------------------------------------------------------
// Sound (sound.cpp)
//----------------------------------------------------------------------------------

// Opens the audio device, when the program has asked for it, and loads every sound;
// Engine::Init calls it once SDL runs. A device that would not open stays shut.
void ResumeAudio();
// Releases every sound's samples and closes the device, keeping the program's wish for
// audio; Engine::Quit calls it before SDL shuts down.
void SuspendAudio();
// Takes the player's mute key, and music key, out of the frame's event and key code,
// and mutes or unmutes.
void TakeSoundEvent(Engine& engine, int& key);
// The encoded bytes of a sound or music file, or of an archive member when archive is
// not empty, read whole when there are at most kLargestSoundFile of them; false, with
// the reason as SDL's error, otherwise.
bool ReadAudioBytes(const std::string& file, const std::string& archive, std::vector<char>& bytes);

// Music (music.cpp). Opens every piece's stream once audio is open, and starts again
// the looped piece the program plays.
void OpenMusicStreams();
// Stops the music and closes every piece's stream, before audio closes.
void CloseMusicStreams();
// Stops or starts the program's piece as the player's mute and music keys now say.
void FollowMusicSilence();

// The largest sound file the engine reads; a larger one is refused before it is read.
// The game's own sounds are a few tens of kilobytes, a minute of CD sound 10 MiB.
const long long kLargestSoundFile = 16 << 20;
// Why count bytes of a sound file are no sound the engine plays (wav_header.cpp): not a
// PCM WAV file of 8 or 16 bits, mono or stereo, 8 to 96 kHz, up to a minute long, whose
// chunks all lie within the bytes. Empty when they are one.
std::string WhyNotPlayableWav(const void* bytes, size_t count);

#endif
