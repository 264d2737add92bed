// SPDX-License-Identifier: Zlib
// OpenGL contexts and the texture names made in them: SDL 1.2 makes a new context with
// every video mode, so each name remembers the window it was made for and is deleted
// only while that window's context is current. Also the 2D set-up of a context.
#include "internal.h"

#include <GL/gl.h>

bool OpenGLContextExists()
{
    SDL_Surface* video = SDL_GetVideoSurface();
    return video && (video->flags & SDL_OPENGL);
}

void NoteGlNameMade(Texture* texture)
{
    TextureState& textures = Internals().textures;
    textures.glNameGeneration[texture] = textures.contextGeneration;
}

void ReleaseGlName(Texture* texture)
{
    TextureState& textures = Internals().textures;
    auto made = textures.glNameGeneration.find(texture);
    if (made == textures.glNameGeneration.end()) {
        texture->gl_texture = 0;
        return;
    }
    bool ours = made->second == textures.contextGeneration && OpenGLContextExists();
    if (ours && texture->gl_texture != 0) {
        GLuint name = texture->gl_texture;
        glDeleteTextures(1, &name);
    }
    textures.glNameGeneration.erase(made);
    texture->gl_texture = 0;
}

bool SetGlProjection(int w, int h)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);  // origin at the top-left corner, y growing downwards
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    return glGetError() == GL_NO_ERROR;
}
