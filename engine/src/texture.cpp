// Textures and the registry of every live texture, which lets the engine reload
// all images when the renderer changes.
#include "internal.h"

#include <algorithm>

std::vector<Texture*> Texture::reload_wsk;
Texture* last_used_texture = nullptr;

Texture::Texture() : width(0), height(0), surface(nullptr), gl_texture(0)
{
    reload_wsk.push_back(this);
}

Texture::~Texture()
{
    if (surface) SDL_FreeSurface(surface);
    auto entry = std::find(reload_wsk.begin(), reload_wsk.end(), this);
    if (entry != reload_wsk.end()) reload_wsk.erase(entry);
}

bool Texture::IsOk()
{
    return (gl_texture != 0 || surface != nullptr) && width != 0 && height != 0;
}
