// SPDX-License-Identifier: Zlib
#include "game_sounds.h"

#include "game_data.h"
#include "game_music.h"
#include "sound_files.h"

#include <veltrix/veltrix.h>

#include <memory>

namespace {

constexpr size_t kTurnSounds = static_cast<size_t>(TurnEvent::Count);

static_assert(kTurnSoundFiles.size() == kTurnSounds, "a sound for each event of a turn");

// The sounds live as long as the program; the engine releases their samples when it
// shuts down, whichever of the two static objects goes first.
std::unique_ptr<Sound> turnSounds[kTurnSounds];
std::unique_ptr<Sound> exitSound;
std::unique_ptr<Sound> gameOverSound;

void Play(const std::unique_ptr<Sound>& sound)
{
    if (sound) sound->Play();
}

}  // namespace

void OpenGameSounds()
{
    const bool open = OpenAudio(kKeyMute);
    OpenGameMusic();  // the player's volumes count, and are kept, without a device too
    if (!open) return;
    for (size_t event = 0; event < kTurnSounds; ++event)
        turnSounds[event].reset(LoadSound(kTurnSoundFiles[event], ""));
    exitSound.reset(LoadSound(SoundFile::Exit, ""));
    gameOverSound.reset(LoadSound(SoundFile::GameOver, ""));
}

void PlayTurnSounds()
{
    const TurnEvents events = TakeTurnEvents();
    for (size_t event = 0; event < kTurnSounds; ++event)
        if (events.test(event)) Play(turnSounds[event]);
}

void PlayExitSound()
{
    Play(exitSound);
}

void PlayGameOverSound()
{
    Play(gameOverSound);
}
