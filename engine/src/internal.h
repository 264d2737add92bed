// Declarations shared between the engine's own source files; not installed.
#ifndef VELTRIX_INTERNAL_H
#define VELTRIX_INTERNAL_H

#include <veltrix/veltrix.h>

#include <optional>

//----------------------------------------------------------------------------------
// OpenGL contexts and texture names (texture.cpp)
//----------------------------------------------------------------------------------

// Counts the windows Engine::Init has opened. SDL 1.2 makes a new OpenGL context with
// every video mode, so a GL name made under an older count belongs to a context that
// is gone (or not ours) and must not be deleted.
extern unsigned gl_context_generation;

// True while an SDL window with an OpenGL context exists.
bool OpenGLContextExists();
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
// Decodes count bytes of an image file (SOIL) into a new OpenGL texture of the
// current context; sets gl_texture, width and height. False, texture untouched, when
// the bytes do not decode or the texture cannot be made.
bool DecodeOpenGLImage(Texture* texture, const void* bytes, int count);

//----------------------------------------------------------------------------------
// OpenGL drawing (draw.cpp)
//----------------------------------------------------------------------------------

// Makes the next OpenGL Blit load the identity model-view matrix again: called when a
// context is new, when the 2D set-up changes, and at the start of every frame, since
// the application may have changed the matrix between frames.
void ForgetModelViewMatrix();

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
// Renderer chooser (chooser.cpp)
//----------------------------------------------------------------------------------

// Opens the chooser's small software window on `engine` and waits until the user
// presses O (OpenGL) or S (Software) or closes it (Software). Leaves the engine
// reset, with SDL still started. Nothing when the chooser's window cannot be opened.
std::optional<Renderer> RunRendererChooser(Engine& engine);

#endif
