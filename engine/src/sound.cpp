// SPDX-License-Identifier: Zlib
// Sound effects over SDL_mixer. A program asks for audio once (OpenAudio); the device
// opens while SDL runs, that is from Engine::Init to Engine::Quit, and every sound is
// loaded again each time it opens, as textures are for a new renderer. Without a
// device the module stays off and every call returns at once.
#include "internal.h"

#include <SDL_mixer.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// 44.1 kHz in buffers of 1,024 frames: a sound reaches the output within two buffers
// (46 ms) of its Play, the most a player does not hear as lag.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
// Sounds that can play at once: a burst, the crates it breaks and an enemy it kills,
// with room for the next bursts of a chain.
constexpr int kMixingChannels = 16;

AudioState& Audio()
{
    return Internals().audio;
}

// The reason for a sound file over kLargestSoundFile bytes.
const char* const kTooLarge = "over 16 MiB, more than a sound may be";

// A sound file's bytes, read whole when it is a regular file of at most
// kLargestSoundFile bytes (a larger one is not read); false, with the reason as SDL's
// error, otherwise.
bool ReadSoundFile(const std::string& path, std::vector<char>& bytes)
{
    rf::File file(OpenRegularFile(path));
    struct stat status;
    if (!file || fstat(fileno(file.get()), &status) != 0) {
        SDL_SetError("no such file");
        return false;
    }
    // One byte more than its size tells a file that grew since, maybe past the limit.
    if (status.st_size <= kLargestSoundFile) {
        bytes.resize(static_cast<size_t>(status.st_size) + 1);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    }
    if (status.st_size > kLargestSoundFile || static_cast<long long>(bytes.size()) > kLargestSoundFile) {
        SDL_SetError("%s", kTooLarge);
        return false;
    }
    return true;
}

// The mixer's samples of a sound file's bytes, once they are a sound the engine plays;
// null, with the reason as SDL's error, when they are not.
Mix_Chunk* DecodeChecked(const char* bytes, size_t count)
{
    const std::string why = WhyNotPlayableWav(bytes, count);
    if (!why.empty()) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    // SDL_mixer converts the samples into a buffer of its own, so the bytes may go.
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(count)), 1);
}

// A sound's samples from its file or archive member; null, with the reason as SDL's
// error, when there are none.
Mix_Chunk* DecodeSound(const Sound& sound)
{
    std::vector<char> bytes;
    return ReadAudioBytes(sound.file, sound.archive, bytes) ? DecodeChecked(bytes.data(), bytes.size()) : nullptr;
}

// Loads a sound's samples while audio is open, with its line in the log.
void LoadSamples(Sound& sound)
{
    if (!Audio().open || sound.samples) return;
    sound.samples = DecodeSound(sound);
    if (sound.samples)
        LogLine("Opening sound: %s OK\n", sound.file.c_str());
    else
        LogLine("Error opening sound: %s: %s!\n", sound.file.c_str(), Mix_GetError());
}

void ReleaseSamples(Sound& sound)
{
    if (sound.samples) Mix_FreeChunk(sound.samples);  // stops the channels that play it
    sound.samples = nullptr;
}

// The other case of a letter; any other code as it is.
int OtherCase(int key)
{
    if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    return key;
}

// Whether a key press of key, with the modifiers mod, is the player's key playerKey:
// the character it names, or the other case of it where Caps Lock made the difference.
// (mod is unsigned: Emscripten keeps the modifiers as a 16-bit number, not an SDLMod.)
// (Shift's other case without Caps Lock is another key for the program.)
bool IsPlayersKey(int key, unsigned mod, int playerKey)
{
    if (playerKey == KeyNone) return false;
    return key == playerKey || ((mod & KMOD_CAPS) && OtherCase(key) == playerKey);
}

// The player's start: VELTRIX_AUDIO=0 starts muted, 1 or nothing with sound.
void MuteFromEnvironment()
{
    const char* value = std::getenv("VELTRIX_AUDIO");
    if (!value || std::string(value) == "1") return;
    if (std::string(value) == "0") {
        Audio().muted = true;
        LogLine("Sound off (VELTRIX_AUDIO=0)\n");
        return;
    }
    LogLine("Error: VELTRIX_AUDIO=%s is not 0 or 1!\n", value);
}

// Opens the mixer on SDL's audio, which may not have started with SDL. False, with the
// reason in the log, when there is no device to open.
bool OpenMixer()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        LogLine("Error opening audio: %s!\n", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) < 0) {
        LogLine("Error opening audio: %s!\n", Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(kMixingChannels);
    LogLine("Opening audio OK\n");
    AfterAudioOpened();
    return true;
}

// A channel that plays nothing now; -1 when every one is busy.
int FreeChannel()
{
    for (int channel = 0; channel < kMixingChannels; ++channel)
        if (!Mix_Playing(channel)) return channel;
    return -1;
}

}  // namespace

bool ReadAudioBytes(const std::string& file, const std::string& archive, std::vector<char>& bytes)
{
    if (archive.empty()) return ReadSoundFile(file, bytes);
    int count = 0;
    std::unique_ptr<char[]> member(rf::LoadMemberUpTo(file, archive, kLargestSoundFile, count));
    if (!member) {
        if (count > kLargestSoundFile)
            SDL_SetError("%s", kTooLarge);
        else
            SDL_SetError("no such member in %s", archive.c_str());
        return false;
    }
    bytes.assign(member.get(), member.get() + count);
    return true;
}

Sound::Sound() : samples(nullptr)
{
    Audio().sounds.push_back(this);
}

Sound::~Sound()
{
    ReleaseSamples(*this);
    std::vector<Sound*>& sounds = Audio().sounds;
    sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
}

bool Sound::IsOk()
{
    return samples != nullptr;
}

void Sound::Play(float volume)
{
    AudioState& audio = Audio();
    if (!audio.open || audio.muted || !samples) return;
    const int channel = FreeChannel();
    if (channel < 0) return;  // a sound lost in a crowd of them is not missed
    const float scaled = std::clamp(volume, 0.0f, 1.0f) * audio.volume;
    Mix_Volume(channel, static_cast<int>(scaled * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(channel, samples, 0) >= 0) AfterSoundStarted();
}

bool OpenAudio(int muteKey)
{
    AudioState& audio = Audio();
    if (audio.noDevice) return false;
    if (!audio.wanted) MuteFromEnvironment();
    audio.wanted = true;
    audio.muteKey = muteKey;
    if (engineP && engineP->initialised) ResumeAudio();
    return !audio.noDevice;
}

void CloseAudio()
{
    SuspendAudio();
    Audio().wanted = false;
}

// Null only without the memory for the sound object (NewLoadedResource).
Sound* LoadSound(std::string file, std::string archive)
{
    return NewLoadedResource<Sound>(file, archive, LoadSamples,
                                    [&] { LogLine("Error opening sound: %s: out of memory!\n", file.c_str()); });
}

void SetAudioMuted(bool muted)
{
    AudioState& audio = Audio();
    if (audio.muted == muted) return;
    audio.muted = muted;
    if (audio.open && muted) Mix_HaltChannel(-1);
    LogLine(muted ? "Sound off\n" : "Sound on\n");
    FollowMusicSilence();
}

bool AudioMuted()
{
    return Audio().muted;
}

void SetAudioVolume(float volume)
{
    Audio().volume = std::clamp(volume, 0.0f, 1.0f);
}

void ResumeAudio()
{
    AudioState& audio = Audio();
    if (!audio.wanted || audio.open || audio.noDevice) return;
    if (!OpenMixer()) {
        audio.noDevice = true;
        return;
    }
    audio.open = true;
    for (Sound* sound : audio.sounds) LoadSamples(*sound);
    OpenMusicStreams();
}

void SuspendAudio()
{
    AudioState& audio = Audio();
    if (!audio.open) return;
    CloseMusicStreams();
    for (Sound* sound : audio.sounds) ReleaseSamples(*sound);
    Mix_CloseAudio();
    audio.open = false;
}

void TakeSoundEvent(Engine& engine, int& key)
{
    const AudioState& audio = Audio();
    if (!audio.open || key == KeyNone) return;
    const unsigned mod = engine.event.key.keysym.mod;
    if (IsPlayersKey(key, mod, audio.muteKey))
        SetAudioMuted(!audio.muted);
    else if (IsPlayersKey(key, mod, audio.musicKey))
        SetMusicMuted(!audio.musicMuted);
    else
        return;
    engine.event.type = 0;
    key = KeyNone;
}
