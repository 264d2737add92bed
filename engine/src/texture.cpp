// SPDX-License-Identifier: Zlib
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
    ReleaseTextureImages(this);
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
    // Log contract: old programs and tests count the textures a renderer change reloads.
    LogLine("Reloading %d textures!\n", static_cast<int>(reload_wsk.size()));
    // The loop reads the length anew each time: the temporary texture of each step
    // joins the registry behind the others and leaves it again before the next.
    for (size_t i = 0; i < reload_wsk.size(); ++i) {
        Texture* texture = reload_wsk[i];
        ReleaseTextureImages(texture);

        Texture* fresh = LoadIMG(texture->file, texture->archive);
        if (!fresh) continue;  // no memory for it: the texture stays empty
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
