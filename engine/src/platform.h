// SPDX-License-Identifier: Zlib
// What a platform gives the engine: the one list that each platform file implements,
// platform_native.cpp on the desktop and platform_web.cpp in the browser. The build
// picks the file with the CMake variable VELTRIX_PLATFORM. A platform that cannot do
// something says so through the result its function gives; features it lacks are
// switched off where the feature lives, not here.
#ifndef VELTRIX_PLATFORM_H
#define VELTRIX_PLATFORM_H

#include <SDL.h>

#include <string>

//----------------------------------------------------------------------------------
// Images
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

//----------------------------------------------------------------------------------
// Input
//----------------------------------------------------------------------------------

// Gets SDL's events ready for TakeEvent; called after every start of SDL.
void StartTakingEvents();
// Takes one input event from SDL into event; leaves its type 0 when there is none.
void TakeEvent(SDL_Event& event);
// SDL's key-state array, indexed by SDLK_ names.
Uint8* KeyStates();

//----------------------------------------------------------------------------------
// Time
//----------------------------------------------------------------------------------

// Sleeps milliseconds (none for 0 or less). In a browser every call hands the page back
// to it for a moment, which is when it shows the frame.
void WaitMillis(int milliseconds);
// True where the OpenGL frame is shown while the program waits rather than at the buffer
// swap (a browser): the screen is then cleared after the frame's wait, not before it.
extern const bool kFrameShownWhileWaiting;

//----------------------------------------------------------------------------------
// Showing an OpenGL window
//----------------------------------------------------------------------------------

// Whether the OpenGL window is better shown without a buffer swap, its back buffer kept
// as it is (where OpenGL draws on the CPU and only changed parts need drawing again).
// ShowGlWindowKeepingBackBuffer does so for a window that
// CanShowGlWindowKeepingBackBuffer said yes for; false when it cannot.
bool CanShowGlWindowKeepingBackBuffer();
bool ShowGlWindowKeepingBackBuffer(int width, int height);

//----------------------------------------------------------------------------------
// Sound
//----------------------------------------------------------------------------------

// Called once the audio device is open. A browser plays no sound before the person
// has pressed a key or clicked: the web platform starts its audio then.
void AfterAudioOpened();
// Called after each sound that starts to play; the web platform counts them for the
// page.
void AfterSoundStarted();
// SDL_mixer's stream of the Ogg Vorbis music that source reads, which stays the
// caller's to close after the stream; null, with the reason as SDL_mixer's error, when
// it is none. The desktop's mixer is told the format, so that it never tries the
// bytes as another one; the browser's decodes what it is given.
struct _Mix_Music* OpenOggMusic(SDL_RWops* source);
// Called after each piece of music that starts to play; the web platform counts them
// for the page.
void AfterMusicStarted();

#endif
