// Image loading: files (and, through the decoders below, bytes in memory) made into
// textures for the current renderer, SDL_image in software mode, the platform's
// decoder (SOIL on the desktop) in OpenGL mode.
#include "internal.h"

#include <SDL_image.h>

#include <cstdio>

namespace {

// Converts a decoded surface to the display format with per-pixel alpha and gives it
// to texture. The decoded surface is released in any case. SDL's conversion needs a
// video mode and crashes without one, so there is none then.
bool AdoptSurface(Texture* texture, SDL_Surface* decoded)
{
    if (!decoded) return false;
    SDL_Surface* converted = SDL_GetVideoSurface() ? SDL_DisplayFormatAlpha(decoded) : nullptr;
    SDL_FreeSurface(decoded);
    if (!converted) return false;
    texture->surface = converted;
    texture->width = converted->w;
    texture->height = converted->h;
    return true;
}

// Uploads decoded pixels as a new OpenGL texture and gives it to texture. The pixels
// are released in any case. Width and height are the image's own, whatever resizing
// the upload does.
bool AdoptPixels(Texture* texture, unsigned char* pixels, int width, int height, int channels)
{
    if (!pixels) return false;
    unsigned int name = MakeGlTexture(pixels, width, height, channels);
    FreeDecodedImage(pixels);
    // The new texture is left bound, so the one Blit bound last is bound no more.
    last_used_texture = nullptr;
    if (name == 0) return false;
    texture->gl_texture = name;
    texture->width = width;
    texture->height = height;
    NoteGlNameMade(texture);
    return true;
}

void LogResult(bool loaded, const std::string& file)
{
    if (loaded)
        LogLine("Opening texture: %s OK\n", file.c_str());
    else
        LogLine("Error opening texture: %s!\n", file.c_str());
}

bool LoadSoftwareFile(Texture* texture)
{
    if (!IsRegularFile(texture->file)) return false;
    return AdoptSurface(texture, IMG_Load(texture->file.c_str()));
}

// Decodes the file once, learning its size, then makes the texture from the pixels.
bool LoadOpenGLFile(Texture* texture)
{
    if (!OpenGLContextExists()) return false;  // GL calls without a context crash
    if (!IsRegularFile(texture->file)) return false;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = DecodeImageFile(texture->file, width, height, channels);
    return AdoptPixels(texture, pixels, width, height, channels);
}

// Loads texture's image from the member texture->file of the RF archive
// texture->archive, in either renderer. A member that was delivered but does not
// decode gets no line of its own: the archive reader has logged what it found.
void LoadArchiveMember(Texture* texture)
{
    LogLine("Wczytuje z RF!\n");
    int count = 0;
    char* bytes = LoadFromRF(texture->file, texture->archive, count);
    if (!bytes) {
        // The reader gives no buffer for a missing archive or member or an empty
        // member; printf is never handed the null pointer itself.
        LogLine("Error! SIZE: %d\nDATA: %s\n", count, "(null)");
        return;
    }
    if (engineP->renderer == Renderer::Software)
        DecodeSoftwareImage(texture, bytes, count);
    else
        DecodeOpenGLImage(texture, bytes, count);
    delete[] bytes;
}

}  // namespace

bool DecodeSoftwareImage(Texture* texture, const void* bytes, int count)
{
    if (!bytes || count <= 0) return false;
    return AdoptSurface(texture, IMG_Load_RW(SDL_RWFromConstMem(bytes, count), 1));
}

bool DecodeOpenGLImage(Texture* texture, const void* bytes, int count)
{
    if (!bytes || count <= 0 || !OpenGLContextExists()) return false;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = DecodeImageBytes(bytes, count, width, height, channels);
    return AdoptPixels(texture, pixels, width, height, channels);
}

Texture* LoadIMG(std::string file, std::string archive)
{
    Texture* texture = new Texture;
    texture->file = file;
    texture->archive = archive;
    if (!engineP) return texture;  // the first Engine::Init loads it through Texture::Reload
    if (engineP->renderer != Renderer::Software && engineP->renderer != Renderer::OpenGL)
        return texture;

    if (!archive.empty()) {
        LoadArchiveMember(texture);
        return texture;
    }
    bool loaded = engineP->renderer == Renderer::Software ? LoadSoftwareFile(texture)
                                                          : LoadOpenGLFile(texture);
    LogResult(loaded, file);
    return texture;
}
