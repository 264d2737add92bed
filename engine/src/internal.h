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
// Drawing text mode's glyphs (draw.cpp)
//----------------------------------------------------------------------------------

// The glyphs of one drawing of the text buffer, which the engine alone draws: nothing
// can move the model-view matrix between them, so in OpenGL a run of plain glyphs
// loads the identity once and reaches the GL driver as one batch. Make one per
// drawing: it must not outlive a call back into the application.
class GlyphRun {
public:
    // Draws one font cell exactly as the rectangle Blit with the same arguments.
    void Draw(Texture* font, int x, int y, int src_x, int src_y, int src_w, int src_h, float angle,
              float scale_x, float scale_y);

private:
    bool identityLoaded_ = false;  // this run's last draw left the identity matrix loaded
};

//----------------------------------------------------------------------------------
// Renderer chooser (chooser.cpp)
//----------------------------------------------------------------------------------

// Opens the chooser's small software window on `engine` and waits until the user
// presses O (OpenGL) or S (Software) or closes it (Software). Leaves the engine
// reset, with SDL still started. Nothing when the chooser's window cannot be opened.
std::optional<Renderer> RunRendererChooser(Engine& engine);

#endif
