// Textures and the registry of every live texture, which lets the engine reload
// all images when the renderer changes.
#include "internal.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

std::vector<Texture*> Texture::reload_wsk;
Texture* last_used_texture = nullptr;
unsigned gl_context_generation = 0;

namespace {

// The context generation in which each texture's GL name was made. Kept beside the
// textures because their fields are part of the library's binary interface.
std::unordered_map<const Texture*, unsigned> gl_name_generation;

}  // namespace

bool OpenGLContextExists()
{
    SDL_Surface* video = SDL_GetVideoSurface();
    return video && (video->flags & SDL_OPENGL);
}

void NoteGlNameMade(Texture* texture)
{
    gl_name_generation[texture] = gl_context_generation;
}

void ReleaseGlName(Texture* texture)
{
    auto made = gl_name_generation.find(texture);
    if (made == gl_name_generation.end()) {
        texture->gl_texture = 0;
        return;
    }
    bool ours = made->second == gl_context_generation && OpenGLContextExists();
    if (ours && texture->gl_texture != 0) {
        GLuint name = texture->gl_texture;
        glDeleteTextures(1, &name);
    }
    gl_name_generation.erase(made);
    texture->gl_texture = 0;
}

Texture::Texture() : width(0), height(0), surface(nullptr), gl_texture(0)
{
    reload_wsk.push_back(this);
}

Texture::~Texture()
{
    // A texture made later at this address must not pass for the one still bound.
    if (last_used_texture == this) last_used_texture = nullptr;
    if (surface) SDL_FreeSurface(surface);
    ReleaseGlName(this);
    auto entry = std::find(reload_wsk.begin(), reload_wsk.end(), this);
    if (entry != reload_wsk.end()) reload_wsk.erase(entry);
}

bool Texture::IsOk()
{
    return (gl_texture != 0 || surface != nullptr) && width != 0 && height != 0;
}

void Texture::Reload()
{
    if (!engineP) return;
    // Every GL name is about to change, so the one bound last is no longer known.
    last_used_texture = nullptr;
    LogLine("Reloading %d textures!\n", static_cast<int>(reload_wsk.size()));
    // The loop reads the length anew each time: the temporary texture of each step
    // joins the registry behind the others and leaves it again before the next.
    for (size_t i = 0; i < reload_wsk.size(); ++i) {
        Texture* texture = reload_wsk[i];
        if (texture->surface) SDL_FreeSurface(texture->surface);
        texture->surface = nullptr;
        ReleaseGlName(texture);

        Texture* fresh = LoadIMG(texture->file, texture->archive);
        texture->surface = fresh->surface;
        texture->gl_texture = fresh->gl_texture;
        texture->width = fresh->width;
        texture->height = fresh->height;
        if (texture->gl_texture != 0) NoteGlNameMade(texture);

        fresh->surface = nullptr;
        fresh->gl_texture = 0;
        delete fresh;
    }
}
