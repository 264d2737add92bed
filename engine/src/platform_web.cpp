// SPDX-License-Identifier: Zlib
// The engine's platform functions in the browser (Emscripten): stb_image decodes
// images and WebGL takes them as textures; software pictures are neither scaled nor
// turned, there being no SDL_gfx; the browser's key repeat is filtered out; waiting
// hands the page back to the browser (ASYNCIFY), which shows the frame meanwhile.
#include "internal.h"

#include <GL/gl.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <unordered_set>

// Emscripten's SDL has the SDL 1.2 call but its headers do not declare it.
extern "C" Uint8* SDL_GetKeyState(int* count);

const bool kFrameShownWhileWaiting = true;

unsigned char* DecodeImageFile(const std::string& file, int& width, int& height, int& channels)
{
    return stbi_load(file.c_str(), &width, &height, &channels, 0);
}

unsigned char* DecodeImageBytes(const void* bytes, int count, int& width, int& height, int& channels)
{
    return stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), count, &width, &height, &channels, 0);
}

void FreeDecodedImage(unsigned char* pixels)
{
    stbi_image_free(pixels);
}

namespace {

GLenum PixelFormat(int channels)
{
    switch (channels) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    default: return GL_RGBA;
    }
}

}  // namespace

unsigned int MakeGlTexture(const unsigned char* pixels, int width, int height, int channels)
{
    if (channels < 1 || channels > 4) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of 1- and 3-channel images are not padded
    const GLenum format = PixelFormat(channels);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // WebGL 1 draws a texture whose sides are not powers of two only when it is
    // clamped to its edges and has no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

SDL_Surface* ScaleAndTurn(SDL_Surface*, float, float, float)
{
    return nullptr;
}

// The browser's events come one at a time as the page hands them over: nothing to set up.
void StartTakingEvents() {}

// The browser repeats a held key as further key-down events, where SDL 1.2 programs
// expect one press until the key is let go.
void TakeEvent(SDL_Event& event)
{
    std::unordered_set<int>& held_keys = Internals().input.heldKeys;
    event.type = 0;
    SDL_PollEvent(&event);
    if (event.type == SDL_KEYDOWN && !held_keys.insert(event.key.keysym.sym).second)
        event.type = 0;  // a repeat: this frame takes no event
    else if (event.type == SDL_KEYUP)
        held_keys.erase(event.key.keysym.sym);
}

Uint8* KeyStates()
{
    return SDL_GetKeyState(nullptr);
}

void WaitMillis(int milliseconds)
{
    emscripten_sleep(milliseconds > 0 ? milliseconds : 0);
}

// A canvas is shown whole after every frame.
bool CanShowGlWindowKeepingBackBuffer()
{
    return false;
}

bool ShowGlWindowKeepingBackBuffer(int, int)
{
    return false;
}

// Emscripten's mixer resumes its audio context at the person's first key, click or
// touch; the page is given the context, to show whether sound runs.
void AfterAudioOpened()
{
    EM_ASM({ Module['audioContext'] = SDL.audioContext; });
}

// The page counts the sounds started, which says that the game plays them even while
// the browser keeps them silent.
void AfterSoundStarted()
{
    EM_ASM({ Module['soundsStarted'] = (Module['soundsStarted'] || 0) + 1; });
}

// Emscripten's mixer hands the bytes to the browser, which decodes Ogg Vorbis itself.
Mix_Music* OpenOggMusic(SDL_RWops* source)
{
    return Mix_LoadMUS_RW(source);
}

// The page counts the pieces of music started, as it counts the sounds.
void AfterMusicStarted()
{
    EM_ASM({ Module['musicStarted'] = (Module['musicStarted'] || 0) + 1; });
}
