// SPDX-License-Identifier: Zlib
// Music over SDL_mixer's music stream: one piece at a time, kept as its encoded bytes
// and decoded by the mixer's thread as it plays. It follows the effects' rules: nothing
// without a device, silence with the mute key or VELTRIX_AUDIO=0, and a broken file is
// a line in the log. The program's wish (which piece, looped or not) is kept apart from
// what the mixer plays, so the piece comes back after a mute or a renderer change.
#include "internal.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A looped piece that comes back (music turned on again, audio opened again) rises
// over this long, so it never starts with a click.
constexpr int kComeBackFadeMs = 300;

AudioState& Audio()
{
    return Internals().audio;
}

// Whether music is silenced now, by the mute key or the music key.
bool Silenced()
{
    const AudioState& audio = Audio();
    return audio.muted || audio.musicMuted;
}

// What the mixer is told: MIX_MAX_VOLUME times the music's volume.
int MixerMusicVolume()
{
    return static_cast<int>(Audio().musicVolume * MIX_MAX_VOLUME + 0.5f);
}

// Whether the bytes begin as an Ogg stream does; anything else is not tried at all.
bool LooksLikeOgg(const std::vector<char>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// Opens the music's stream over its bytes while audio is open, with its line in the log.
void OpenStream(Music& music)
{
    if (!Audio().open || music.stream) return;
    bool read = ReadAudioBytes(music.file, music.archive, music.bytes);
    if (read && !LooksLikeOgg(music.bytes)) {
        SDL_SetError("not an Ogg Vorbis file");
        read = false;
    }
    if (read) {
        music.source = SDL_RWFromConstMem(music.bytes.data(), static_cast<int>(music.bytes.size()));
        if (music.source) music.stream = OpenOggMusic(music.source);
    }
    if (music.stream) {
        LogLine("Opening music: %s OK\n", music.file.c_str());
        return;
    }
    LogLine("Error opening music: %s: %s!\n", music.file.c_str(), Mix_GetError());
    if (music.source) SDL_FreeRW(music.source);
    music.source = nullptr;
    std::vector<char>().swap(music.bytes);
}

void CloseStream(Music& music)
{
    if (music.stream) Mix_FreeMusic(music.stream);  // halts it when it is the one playing
    if (music.source) SDL_FreeRW(music.source);
    music.stream = nullptr;
    music.source = nullptr;
    std::vector<char>().swap(music.bytes);
}

// Hands the program's piece to the mixer, when it may be heard now. SDL_mixer 1.2 waits
// inside a fade-in for a fade-out to end, so whatever plays is halted first.
void StartProgramsPiece(int fadeInMs)
{
    AudioState& audio = Audio();
    if (!audio.open || Silenced() || !audio.music || !audio.music->stream) return;
    Mix_HaltMusic();
    Mix_VolumeMusic(MixerMusicVolume());
    const int loops = audio.musicLoops ? -1 : 1;
    const int started = fadeInMs > 0 ? Mix_FadeInMusicPos(audio.music->stream, loops, fadeInMs, 0.0)
                                     : Mix_PlayMusic(audio.music->stream, loops);
    if (started != 0) return;
    AfterMusicStarted();
    // Starting a piece lets the mixer's music go on: a held one waits at its start.
    if (audio.musicHeld) Mix_PauseMusic();
}

}  // namespace

Music::Music() : source(nullptr), stream(nullptr)
{
    Audio().musics.push_back(this);
}

Music::~Music()
{
    AudioState& audio = Audio();
    if (audio.music == this) audio.music = nullptr;
    CloseStream(*this);
    audio.musics.erase(std::remove(audio.musics.begin(), audio.musics.end(), this), audio.musics.end());
}

bool Music::IsOk()
{
    return stream != nullptr;
}

// Null only without the memory for the music object (NewLoadedResource).
Music* LoadMusic(std::string file, std::string archive)
{
    return NewLoadedResource<Music>(file, archive, OpenStream,
                                    [&] { LogLine("Error opening music: %s: out of memory!\n", file.c_str()); });
}

void PlayMusic(Music* music, bool loop, int fadeInMs)
{
    AudioState& audio = Audio();
    if (audio.noDevice) return;
    audio.music = music;
    audio.musicLoops = loop;
    if (!music) {
        StopMusic();
        return;
    }
    StartProgramsPiece(fadeInMs);
    // A piece played once is not kept for later: it is heard now or not at all.
    if (!loop && (Silenced() || !audio.open)) audio.music = nullptr;
}

void StopMusic(int fadeOutMs)
{
    AudioState& audio = Audio();
    audio.music = nullptr;
    if (!audio.open) return;
    if (fadeOutMs > 0)
        Mix_FadeOutMusic(fadeOutMs);
    else
        Mix_HaltMusic();
}

bool MusicPlaying()
{
    const AudioState& audio = Audio();
    return audio.open && !audio.musicHeld && Mix_PlayingMusic() != 0;
}

void PauseMusic(bool paused)
{
    AudioState& audio = Audio();
    if (audio.musicHeld == paused) return;
    audio.musicHeld = paused;
    if (!audio.open) return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void SetMusicVolume(float volume)
{
    AudioState& audio = Audio();
    audio.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // A fade goes on from the new volume: SDL_mixer scales its steps by it.
    if (audio.open) Mix_VolumeMusic(MixerMusicVolume());
}

void SetMusicMuted(bool muted)
{
    AudioState& audio = Audio();
    if (audio.musicMuted == muted) return;
    audio.musicMuted = muted;
    LogLine(muted ? "Music off\n" : "Music on\n");
    FollowMusicSilence();
}

bool MusicMuted()
{
    return Audio().musicMuted;
}

void SetMusicKey(int musicKey)
{
    Audio().musicKey = musicKey;
}

void FollowMusicSilence()
{
    AudioState& audio = Audio();
    if (!audio.open) return;
    if (Silenced()) {
        Mix_HaltMusic();
        if (!audio.musicLoops) audio.music = nullptr;
    } else if (audio.musicLoops && !Mix_PlayingMusic()) {
        StartProgramsPiece(kComeBackFadeMs);
    }
}

void OpenMusicStreams()
{
    AudioState& audio = Audio();
    for (Music* music : audio.musics) OpenStream(*music);
    if (audio.musicLoops) StartProgramsPiece(kComeBackFadeMs);
}

void CloseMusicStreams()
{
    Mix_HaltMusic();
    for (Music* music : Audio().musics) CloseStream(*music);
}
